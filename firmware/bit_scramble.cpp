// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/bit_scramble.h"

#include <array>

namespace vfd {
namespace {

// Where EncodeBits puts input bit i.
constexpr std::array<int, 8> kEncodedPosition = {7, 3, 2, 6, 5, 4, 1, 0};
constexpr int kProgressEveryBytes = 10;
constexpr float kProgressLead = 0.01f;

using ByteTable = std::array<uint8_t, 256>;

// Built at compile time: encoding moves bit i of the value to bit kEncodedPosition[i], and
// decoding moves bit kEncodedPosition[i] back to bit i, so the two tables undo each other for all
// 256 values.
constexpr ByteTable MakeTable(bool encode) {
  ByteTable table{};
  for (int value = 0; value < 256; ++value) {
    int out = 0;
    for (int bit = 0; bit < 8; ++bit) {
      const int from = encode ? bit : kEncodedPosition[bit];
      const int to = encode ? kEncodedPosition[bit] : bit;
      if (value & (1 << from)) out |= 1 << to;
    }
    table[value] = static_cast<uint8_t>(out);
  }
  return table;
}

constexpr ByteTable kEncode = MakeTable(true);
constexpr ByteTable kDecode = MakeTable(false);

void Scramble(std::span<uint8_t> bytes, const ByteTable& table, const ScrambleProgress& progress) {
  const long double count = static_cast<long double>(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (progress && i % kProgressEveryBytes == 0) {
      // Each call comes before byte i changes, and the +1 keeps the fraction under 1 before the
      // lead is added. With 100 bytes, byte 0 reports 1/101 + 0.01 ≈ 0.020 and byte 90 about
      // 0.911. No call follows the last byte.
      progress(static_cast<float>((i + 1) / (count + 1) + kProgressLead));
    }
    bytes[i] = table[bytes[i]];
  }
}

}  // namespace

uint8_t EncodeByte(uint8_t b) { return kEncode[b]; }
uint8_t DecodeByte(uint8_t b) { return kDecode[b]; }

void EncodeBits(std::span<uint8_t> bytes, const ScrambleProgress& progress) {
  Scramble(bytes, kEncode, progress);
}

void DecodeBits(std::span<uint8_t> bytes, const ScrambleProgress& progress) {
  Scramble(bytes, kDecode, progress);
}

}  // namespace vfd
