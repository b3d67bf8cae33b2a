// SPDX-License-Identifier: GPL-3.0-or-later
// The boot loader's requests byte for byte, on the fake link port: headers, pieces, go-ahead
// bytes, draining, the waits before requests, and what each answer makes of the result.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "device/device_link.h"
#include "device/serial_port.h"
#include "fake_link_port.h"
#include "firmware/embed_flash.h"
#include "firmware/enter_isp.h"
#include "firmware/isp_request.h"

namespace vfd {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using test::FakeLinkPort;
using test::Hex;
using Op = FakeLinkPort::Op;
using Answer = std::optional<std::vector<uint8_t>>;

// The single port name the fake offers; both fixtures list it in fake.ports before anything opens
// it.
constexpr const char* kPort = "ttyUSB0";

// What the display answers to one write.
Answer Reply(std::initializer_list<uint8_t> bytes) { return std::vector<uint8_t>(bytes); }
// The byte the boot loader answers with when it is ready for the next piece of a program request.
constexpr uint8_t kGoAhead = 0x5A;

// Turns a request into its 8 wire bytes with HeaderBytes, then into space-separated hex, so whole
// headers compare as one string.
std::string HeaderHex(const IspHeader& h) {
  const IspHeaderBytes b = HeaderBytes(h);
  return Hex({b.begin(), b.end()});
}

// Bytes 2–3 carry the address low byte first (0x1234 becomes 34 12), and bytes 6–7 a count low
// byte first: the 2 ID bytes, the 3 erase status bytes, the 1 byte read at 0xFFFF, or the 0x1000
// bytes to program; erase puts its page count in byte 4.
TEST(IspHeaderTest, RequestsAsSent) {
  EXPECT_EQ(HeaderHex(SyncRequest(kSyncProbe)), "40 F0 00 00 00 00 00 00");
  EXPECT_EQ(HeaderHex(SyncRequest(kSyncIdentity)), "40 F0 01 00 00 00 00 00");
  EXPECT_EQ(HeaderHex(FlashIdRequest()), "C0 F1 00 00 00 00 02 00");
  EXPECT_EQ(HeaderHex(EraseRequest(0x3000, 1)), "C0 F2 00 30 01 00 03 00");
  EXPECT_EQ(HeaderHex(ReadRequest(0xFFFF, 1)), "C0 F3 FF FF 00 00 01 00");
  EXPECT_EQ(HeaderHex(ProgramRequest(0x1234, 0x1000)), "40 F4 34 12 00 00 00 10");
  EXPECT_EQ(HeaderHex(FinalizeRequest()), "40 F9 14 00 00 00 00 00");
}

// A boot loader on the fake port: `answer` decides what each write gets back.
class EmbedFlashTest : public ::testing::Test {
 protected:
  // The port is opened before the script is installed, and the calls are then cleared, so every
  // transcript starts with the request under test; the script hands each written frame to
  // `answer`, which a test may replace at any point.
  EmbedFlashTest() {
    fake.ports = {kPort};
    serial.SetPortName(kPort);
    EXPECT_TRUE(serial.Open());
    fake.script = [this](const std::string&, const std::vector<uint8_t>& frame) -> Answer {
      return answer(frame);
    };
    fake.ClearCalls();
  }

  std::vector<std::string> Transcript() const { return fake.Transcript(); }

  FakeLinkPort fake;
  DeviceLink link{fake, fake.sleeper()};
  SerialPort serial{link};
  TEmbedFlash flash{serial, fake.sleeper()};
  // By default no write gets any reply, as if the line were silent.
  std::function<Answer(const std::vector<uint8_t>&)> answer = [](const auto&) { return Answer{}; };
};

// Every request here begins with a 20 ms sleep, then the 8-byte header, then a read of the
// expected count with up to 2000 ms to arrive.
TEST_F(EmbedFlashTest, FlashIdSetsTheGeometryOfTheOnePart) {
  answer = [](const auto&) { return Reply({0xDA, 0xB6}); };
  ASSERT_TRUE(flash.GetFlashID());
  EXPECT_THAT(Transcript(), ElementsAre("sleep 20", "write C0 F1 00 00 00 00 02 00", "read 2 within 2000"));
  EXPECT_EQ(flash.pageSize, 0x1000u);
  EXPECT_EQ(flash.FlashSize, 0x10000u);
  EXPECT_EQ(flash.userCodeStart, 0x1000u);
  EXPECT_EQ(flash.pagesPerErase, 1);
}

// The wrong ID is still stored and named in the failure text, but FlashSize stays 0; an empty
// reply gives kNoAnswer instead.
TEST_F(EmbedFlashTest, OtherFlashIdFailsButIsKept) {
  answer = [](const auto&) { return Reply({0xDA, 0xB7}); };
  EXPECT_FALSE(flash.GetFlashID());
  EXPECT_EQ(flash.manufacturerId, 0xDA);
  EXPECT_EQ(flash.deviceId, 0xB7);
  EXPECT_EQ(flash.FlashSize, 0u);
  EXPECT_EQ(flash.failure, "answered DA B7, expected DA B6");
  answer = [](const auto&) { return Reply({}); };
  EXPECT_FALSE(flash.GetFlashID());
  EXPECT_EQ(flash.failure, kNoAnswer);
}

// The address is rounded down to its page (0x3456 becomes 0x3000, 0xFFFF becomes 0xF000). Status 0
// passes, and the other two bytes become failAddress high byte first (00 12 34 gives 0x1234). On
// failure errorCode is 9 and failAddress is the page; a 2-byte answer counts as no answer.
TEST_F(EmbedFlashTest, EraseAlignsToThePageAndJudgesTheStatus) {
  struct Case {
    const char* name;
    uint32_t address;
    Answer reply;
    bool ok;
    std::string header;
    uint8_t errorCode;
    uint32_t failAddress;
    const char* failure;  // what a failed erase met; "" after a good one
  };
  const Case cases[] = {
      {"top page", 0xFFFF, Reply({0x00, 0x12, 0x34}), true, "C0 F2 00 F0 01 00 03 00", 0, 0x1234, ""},
      {"first user page", 0x1000, Reply({0x00, 0xAB, 0xCD}), true, "C0 F2 00 10 01 00 03 00", 0, 0xABCD, ""},
      {"refused", 0x3000, Reply({0x02, 0x00, 0x00}), false, "C0 F2 00 30 01 00 03 00", 9, 0x3000,
       "status 2"},
      {"no answer", 0x3456, Reply({}), false, "C0 F2 00 30 01 00 03 00", 9, 0x3000, "no answer"},
      {"short answer", 0x2000, Reply({0x00, 0x00}), false, "C0 F2 00 20 01 00 03 00", 9, 0x2000,
       "no answer"},
  };
  // The geometry from a good flash ID must be set first, since the erase aligns to its page size.
  answer = [](const auto&) { return Reply({0xDA, 0xB6}); };
  ASSERT_TRUE(flash.GetFlashID());
  for (const Case& c : cases) {
    answer = [&](const auto&) { return c.reply; };
    fake.ClearCalls();
    EXPECT_EQ(flash.ErasePages(c.address, 1), c.ok) << c.name;
    const std::vector<std::string> t = Transcript();
    ASSERT_GE(t.size(), 3u) << c.name;
    EXPECT_THAT(std::vector<std::string>(t.begin(), t.begin() + 3),
                ElementsAre("sleep 20", "write " + c.header, "read 3 within 2000"))
        << c.name;
    EXPECT_EQ(flash.errorCode, c.errorCode) << c.name;
    EXPECT_EQ(flash.failAddress, c.failAddress) << c.name;
    EXPECT_EQ(flash.failure, c.failure) << c.name;
    // Cleared between cases so that each case checks only the text its own erase left.
    flash.failure.clear();
  }
}

// 4096 bytes make 512 pieces of 8. The drain (a read of up to 100 bytes) comes right after the
// sleep and before the header, then each piece is preceded by a one-byte read for the go-ahead: 3
// + 1024 entries.
TEST_F(EmbedFlashTest, ProgramSendsEightBytePiecesWithAGoAheadBeforeEachButTheFirst) {
  answer = [](const auto&) { return Reply({kGoAhead}); };  // also after the last piece
  std::vector<uint8_t> data(4096);
  std::iota(data.begin(), data.end(), 0);
  ASSERT_EQ(flash.ProgramFlash(0x1000, 4096, data.data()), 4096u);

  const std::vector<std::string> t = Transcript();
  ASSERT_EQ(t.size(), 3u + 512 * 2);
  EXPECT_EQ(t[0], "sleep 20");
  EXPECT_EQ(t[1], "read 100");  // the drain, before the header
  EXPECT_EQ(t[2], "write 40 F4 00 10 00 00 00 10");
  for (size_t piece = 1; piece <= 512; ++piece) {
    ASSERT_EQ(t[1 + piece * 2], "read 1 within 2000") << piece;
    ASSERT_EQ(t[2 + piece * 2], "write " + Hex({data.begin() + (piece - 1) * 8,
                                                 data.begin() + piece * 8}))
        << piece;
  }
  // The go-ahead left after the last piece is drained by the next program request only.
  fake.ClearCalls();
  // Of the two reads in this one-byte request, the first is the drain, which takes the 5A left
  // over from the last piece of the 4096-byte request; the second waits for the go-ahead before
  // the single piece.
  const uint8_t one = 0x77;
  ASSERT_EQ(flash.ProgramFlash(0x2000, 1, &one), 1u);
  const auto reads = fake.CallsOf(Op::kRead);
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[0].bytes, std::vector<uint8_t>({kGoAhead}));  // the drain took it
}

// Starting at 0xFFF0, only 16 of the 100 bytes fit below 0x10000, so the header's count is 10 00
// and exactly 16 data bytes follow.
TEST_F(EmbedFlashTest, ProgramIsClippedToTheAddressWindow) {
  answer = [](const auto&) { return Reply({kGoAhead}); };
  const std::vector<uint8_t> data(100, 0xEE);
  EXPECT_EQ(flash.ProgramFlash(0xFFF0, 100, data.data()), 16u);
  const auto written = fake.Written();
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(Hex(written[0]), "40 F4 F0 FF 00 00 10 00");
  EXPECT_EQ(written[1].size() + written[2].size(), 16u);
}

// The header and the first two pieces get a go-ahead; the third piece gets none, so the fourth is
// never sent: 8 + 3 × 8 = 32 of the 8 + 64 = 72 bytes went out, and nothing counts as programmed.
TEST_F(EmbedFlashTest, MissingGoAheadFailsTheProgramRequest) {
  int writes = 0;
  answer = [&](const auto&) { return ++writes <= 3 ? Reply({kGoAhead}) : Reply({}); };
  const std::vector<uint8_t> data(64, 0x11);
  EXPECT_EQ(flash.ProgramFlash(0x1000, 64, data.data()), 0u);
  EXPECT_EQ(fake.Written().size(), 4u);  // header and three pieces; no go-ahead for the fourth
  EXPECT_TRUE(flash.goAheadMissing);
  EXPECT_EQ(flash.failure, "no go-ahead after 32 of 72 bytes");
  // A line that takes nothing is no missing go-ahead.
  fake.writesFail = true;
  EXPECT_EQ(flash.ProgramFlash(0x1000, 64, data.data()), 0u);
  EXPECT_FALSE(flash.goAheadMissing);
  EXPECT_EQ(flash.failure, "the line took no more after 0 of 72 bytes");
}

// A read sends no drain after the sleep, and a 3-byte answer to a 4-byte request gives 0, never a
// partial count.
TEST_F(EmbedFlashTest, ReadTakesExactlyTheLengthOrNothing) {
  answer = [](const auto&) { return Reply({1, 2, 3, 4}); };
  std::array<uint8_t, 4> buffer{};
  EXPECT_EQ(flash.ReadFlash(0x1234, 4, buffer.data()), 4u);
  EXPECT_THAT(Transcript(),
              ElementsAre("sleep 20", "write C0 F3 34 12 00 00 04 00", "read 4 within 2000"));
  EXPECT_THAT(buffer, ElementsAre(1, 2, 3, 4));
  // No drain before a read: a byte left on the line would be taken as flash.
  answer = [](const auto&) { return Reply({1, 2, 3}); };
  EXPECT_EQ(flash.ReadFlash(0x1234, 4, buffer.data()), 0u);
}

// The sync probe is sent without the 20 ms sleep and must be answered AA; the 00 answer sets
// kFlashPrepareFailed.
TEST_F(EmbedFlashTest, PrepareActivateAndFinalizeOnTheLine) {
  answer = [](const auto&) { return Reply({0xAA}); };
  EXPECT_TRUE(flash.PrepareForISP());
  EXPECT_THAT(Transcript(), ElementsAre("write 40 F0 00 00 00 00 00 00", "read 1 within 2000"));

  answer = [](const auto&) { return Reply({0x00}); };
  EXPECT_FALSE(flash.PrepareForISP());
  EXPECT_EQ(flash.errorCode, kFlashPrepareFailed);
  EXPECT_EQ(flash.failure, "answered 00");

  // Activation: the marker as a one-byte program request, then read back. The boot loader
  // sends no go-ahead after the last piece: the read-back that follows does not drain.
  uint8_t marker = 0;
  // The one-byte frame is the marker itself and is remembered without a reply, the read request
  // (first byte C0) is answered with that byte, and the program header gets a go-ahead; the
  // expected writes show 55 programmed at 0xFFFF and read back.
  answer = [&](const std::vector<uint8_t>& frame) -> Answer {
    if (frame.size() == 1) {
      marker = frame[0];
      return Reply({});
    }
    if (frame[0] == 0xC0) return Reply({marker});
    return Reply({kGoAhead});
  };
  fake.ClearCalls();
  EXPECT_TRUE(flash.ActivateUserMode());
  EXPECT_EQ(flash.errorCode, kFlashOk);
  EXPECT_THAT(fake.Written(), ElementsAre(std::vector<uint8_t>{0x40, 0xF4, 0xFF, 0xFF, 0, 0, 1, 0},
                                          std::vector<uint8_t>{0x55},
                                          std::vector<uint8_t>{0xC0, 0xF3, 0xFF, 0xFF, 0, 0, 1, 0}));
  // The read-back returning FF instead of the marker fails the activation.
  answer = [](const std::vector<uint8_t>& frame) -> Answer {
    if (frame.size() == 1) return Reply({});
    return frame[0] == 0xC0 ? Reply({0xFF}) : Reply({kGoAhead});
  };
  EXPECT_FALSE(flash.ActivateUserMode());
  EXPECT_EQ(flash.errorCode, kFlashActivateFailed);
  EXPECT_EQ(flash.failure, "read back as FF");

  // Finalize: one drain, 8 bytes, nothing read after them; an earlier code stays.
  answer = [](const auto&) { return Reply({}); };
  fake.ClearCalls();
  EXPECT_TRUE(flash.FinalizeISP());
  EXPECT_THAT(Transcript(), ElementsAre("read 100", "write 40 F9 14 00 00 00 00 00"));
  EXPECT_EQ(flash.errorCode, kFlashActivateFailed);
  fake.writesFail = true;
  // Reset to kFlashOk so the change to kFlashFinalizeFailed is visible.
  flash.errorCode = kFlashOk;
  EXPECT_FALSE(flash.FinalizeISP());
  EXPECT_EQ(flash.errorCode, kFlashFinalizeFailed);
}

// EnterISP on the window's link, as the display in its application answers it.
class EnterIspTest : public ::testing::Test {
 protected:
  // A fake display on kPort, the link opened on it with the given variant, and the calls cleared,
  // so each transcript starts at EnterISP.
  void Connected(uint8_t variant) {
    fake.ports = {kPort};
    fake.displays[kPort] = test::FakeDisplay{};
    ASSERT_TRUE(link.Open(kPort));
    link.variant = variant;
    fake.ClearCalls();
  }

  FakeLinkPort fake;
  DeviceLink link{fake, fake.sleeper()};
};

// Only the first frame differs by variant: 1 sends one form and both 0 and 2 send the other. After
// it the line is purged, set to 9600 with DTR, the boot frame must be answered AA, then the line
// moves to 115200 and the sync probe must also be answered AA; the script answers AA only to
// frames starting 18 or 40.
TEST_F(EnterIspTest, LineFrameThenBootFrameThenSyncAt115200) {
  struct Case {
    uint8_t variant;
    const char* lineFrame;
  };
  for (const Case c : {Case{1, "02 F6 38 30 31"}, Case{0, "02 F6 38 31 30"}, Case{2, "02 F6 38 31 30"}}) {
    Connected(c.variant);
    fake.script = [](const std::string&, const std::vector<uint8_t>& frame) -> Answer {
      if (frame[0] == 0x18 || frame[0] == 0x40) return Reply({0xAA});
      return Reply({});
    };
    ASSERT_EQ(EnterISP(link), SUCCESS) << int(c.variant);
    EXPECT_THAT(fake.Transcript(),
                ElementsAre(std::string("write ") + c.lineFrame, "sleep 100", "purge all",
                            "timeouts 3000/1000/1000/1000/1000", "apply 9600,n,8,1", "dtr",
                            "purge rx", "write 18 CB 66 72 82", "sleep 100", "read 1 within 2000",
                            "apply 115200,n,8,1", "purge rx", "write 40 F0 00 00 00 00 00 00",
                            "sleep 30", "read 1 within 2000"))
        << int(c.variant);
    EXPECT_TRUE(link.IsOpen());
    EXPECT_EQ(fake.LineOf(link.Handle()), "115200,n,8,1");
    link.Close();
  }
}

// A refused switch leaves the link open with one handle, while an unanswered sync closes it with
// none. Once the link is closed, EnterISP returns NOT_CONNECT without writing anything.
TEST_F(EnterIspTest, FailuresCloseTheLinkWhereTheLineIsLost) {
  struct Case {
    const char* name;
    std::function<Answer(const std::vector<uint8_t>&)> answer;
    bool stillOpen;
    const char* reason;
  };
  const Case cases[] = {
      {"no answer to the boot frame", [](const auto&) { return Reply({}); }, true, kSwitchRefused},
      {"boot frame answered wrongly", [](const auto&) { return Reply({0x55}); }, true, kSwitchRefused},
      {"sync unanswered",
       [](const std::vector<uint8_t>& f) { return f[0] == 0x18 ? Reply({0xAA}) : Reply({}); },
       false, "boot loader silent after the switch (no AA to its sync request)"},
  };
  for (const Case& c : cases) {
    Connected(0);
    // Captures the case by reference, so each iteration's script answers with that case's
    // function.
    fake.script = [&](const std::string&, const std::vector<uint8_t>& f) { return c.answer(f); };
    const Outcome entered = EnterISP(link);
    EXPECT_EQ(entered, UNKNOW_ERROR) << c.name;
    EXPECT_EQ(entered.detail, c.reason) << c.name;
    EXPECT_EQ(link.IsOpen(), c.stillOpen) << c.name;
    EXPECT_EQ(fake.OpenHandles(), c.stillOpen ? 1u : 0u) << c.name;
    link.Close();
  }
  fake.ClearCalls();
  EXPECT_EQ(EnterISP(link), NOT_CONNECT);
  EXPECT_TRUE(fake.Written().empty());
}

}  // namespace
}  // namespace vfd
