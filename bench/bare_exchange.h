// The firmware update's traffic with nothing of the program in it: plain descriptor calls on a
// pseudo-terminal at 115200 against the same simulated boot loader, with the same requests,
// waits, drains, go-ahead round trips and bytes as the update of a 64 KiB image. What the
// update takes beyond this is the program's own cost; what this takes beyond the floor is the
// machine's (its wake-up latency).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vfd::bench {

// The update of a 64 KiB image (0x1000 to 0xFFFF), as both the floor and the bare exchange
// count it: the flash ID, an erase of the top page first and of every other page before it is
// programmed, each 4 KiB page programmed in pieces of 8 bytes (a go-ahead byte after every
// piece but the last) and read back whole.
struct UpdateTraffic {
  static constexpr uint32_t kFirstAddress = 0x1000;
  static constexpr uint32_t kChunkBytes = 0x1000;
  static constexpr int kChunks = 15;
  static constexpr int kErases = kChunks;
  static constexpr int kHeaderBytes = 8;
  static constexpr int kPieceBytes = 8;
  static constexpr int kGoAheadsPerProgram = (kHeaderBytes + kChunkBytes) / kPieceBytes - 1;
  static constexpr int kFlashIdAnswerBytes = 2;
  static constexpr int kEraseAnswerBytes = 3;
  // The sync probe answers without a wait; the flash ID, each erase, program and read request
  // wait 20 ms; each program request first drains the input for 60 ms.
  static constexpr int kRequestWaits = 1 + kErases + 2 * kChunks;
  static constexpr int kDrainWaitMs = 60;
  static constexpr int kRoundTrips = 1 + 1 + kErases + kChunks * kGoAheadsPerProgram + kChunks;
  static constexpr double kHostBytes = kHeaderBytes * (1 + 1 + kErases + kChunks) +
                                       kChunks * double(kHeaderBytes + kChunkBytes);
  static constexpr double kAnswerBytes = 1 + kFlashIdAnswerBytes + kErases * kEraseAnswerBytes +
                                         kChunks * (kGoAheadsPerProgram + double(kChunkBytes));
};

// Runs the traffic on the pty slave portName (below /dev) with the image's pages 0x1000 up;
// false, with the reason on stderr, when the line cannot be used or an answer did not come.
bool RunBareUpdate(const std::string& portName, const std::vector<uint8_t>& image);

}  // namespace vfd::bench
