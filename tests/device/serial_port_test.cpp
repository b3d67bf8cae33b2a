// SPDX-License-Identifier: GPL-3.0-or-later
// The programming port object over the fake link port.
#include "device/serial_port.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_link_port.h"
#include "platform/debug_trace.h"

namespace vfd {
namespace {

using ::testing::ElementsAre;
using test::FakeLinkPort;
using test::Hex;
using Op = FakeLinkPort::Op;

// The port the object is pointed at; the fixture lists it first, beside ttyS0, so enumeration has
// two names to return in list order.
constexpr const char* kPort = "ttyUSB0";
// The byte the scripted display sends after each full 8-byte piece; SendInPieces waits for it
// before sending the next piece.
constexpr uint8_t kGoAhead = 0x79;

// The fake port, a DeviceLink over it and a SerialPort built on that link, so the port object and
// the link share one line.
class SerialPortTest : public ::testing::Test {
 protected:
  SerialPortTest() {
    fake.ports = {kPort, "ttyS0"};
    serial.SetPortName(kPort);
  }

  // Open, with the calls of opening forgotten.
  void Opened() {
    ASSERT_TRUE(serial.Open());
    fake.ClearCalls();
  }

  FakeLinkPort fake;
  DeviceLink link{fake, fake.sleeper()};
  // Declared after link: members are built in declaration order, so the link exists when the port
  // object takes it.
  SerialPort serial{link};
};

TEST_F(SerialPortTest, OpenSetsUpTheProgrammingLine) {
  ASSERT_TRUE(serial.Open());
  EXPECT_TRUE(serial.IsOpen());
  // Opening purges twice, around the time-out and line setup, and raises DTR last, leaving the
  // line at 115200,n,8,1.
  EXPECT_THAT(fake.Transcript(),
              ElementsAre("open ttyUSB0", "purge all", "timeouts 3000/1000/1000/1000/1000",
                          "apply 115200,n,8,1", "purge all", "dtr"));
  EXPECT_EQ(fake.LineOf(serial.Handle()), "115200,n,8,1");
}

// A busy port is never opened, so nothing is closed; in the other cases the opened handle is
// closed exactly once. Only the refused line state writes "Com Port Open Fail!!" to the trace.
TEST_F(SerialPortTest, OpenFailuresCloseAndReportFalse) {
  struct Case {
    const char* name;
    std::function<void(FakeLinkPort&)> breakIt;
    size_t closes;
  };
  const Case cases[] = {
      {"port busy", [](FakeLinkPort& p) { p.unopenable = {kPort}; }, 0},
      {"time-outs refused", [](FakeLinkPort& p) { p.setTimeoutsFails = true; }, 1},
      {"line state refused", [](FakeLinkPort& p) { p.refusedSettings = {"115200,n,8,1"}; }, 1},
  };
  for (const Case& c : cases) {
    FakeLinkPort fresh;
    fresh.ports = {kPort};
    c.breakIt(fresh);
    DeviceLink freshLink(fresh, fresh.sleeper());
    SerialPort port(freshLink);
    port.SetPortName(kPort);
    TraceCapture trace;
    EXPECT_FALSE(port.Open()) << c.name;
    EXPECT_FALSE(port.IsOpen()) << c.name;
    EXPECT_EQ(port.Handle(), kInvalidLink) << c.name;
    EXPECT_EQ(fresh.CallsOf(Op::kClose).size(), c.closes) << c.name;
    EXPECT_EQ(fresh.OpenHandles(), 0u) << c.name;
    EXPECT_EQ(trace.Contains("Com Port Open Fail!!"), std::string(c.name) == "line state refused")
        << c.name;
  }
}

// When the link already holds a line, Open takes that handle as it is: no open call, and the line
// keeps its setting.
TEST_F(SerialPortTest, OpenUsesTheLinksOpenLineAsItIs) {
  ASSERT_TRUE(link.Open(kPort));
  const LinkHandle line = link.Handle();
  fake.ClearCalls();
  ASSERT_TRUE(serial.Open());
  EXPECT_EQ(serial.Handle(), line);
  EXPECT_TRUE(fake.CallsOf(Op::kOpen).empty());
  EXPECT_EQ(fake.LineOf(line), "115200,n,8,1");
}

TEST_F(SerialPortTest, CloseClosesTheLinksLineOnce) {
  ASSERT_TRUE(link.Open(kPort));
  const LinkHandle line = link.Handle();
  fake.ClearCalls();
  // The second Close finds no line and closes nothing; closing the port object also leaves the
  // link without a line.
  serial.Close();
  serial.Close();
  EXPECT_FALSE(serial.IsOpen());
  EXPECT_FALSE(link.IsOpen());
  ASSERT_EQ(fake.CallsOf(Op::kClose).size(), 1u);
  EXPECT_EQ(fake.CallsOf(Op::kClose)[0].handle, line);
}

// The window closes the link and opens it again (the firmware update does, at 115200): the
// port object then transfers on the new line, never on the number of the closed one.
TEST_F(SerialPortTest, ALineClosedBehindItsBackIsNeverAddressed) {
  // After the link is closed elsewhere, Write fails before any call reaches the fake; the next
  // Open gets a new handle and writes go to it.
  Opened();
  const LinkHandle first = serial.Handle();
  link.Close();
  const uint8_t frame[] = {0x40};
  EXPECT_FALSE(serial.Write(frame, 1));
  EXPECT_TRUE(fake.CallsOf(Op::kWrite).empty()) << "nothing goes to a closed line";

  ASSERT_TRUE(serial.Open());
  EXPECT_NE(serial.Handle(), first);
  EXPECT_TRUE(serial.Write(frame, 1));
  const auto writes = fake.CallsOf(Op::kWrite);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].handle, serial.Handle());
}

TEST_F(SerialPortTest, EnumerateListsWithoutOpening) {
  Opened();
  // Listing ports records no call on the fake and leaves the open line alone.
  EXPECT_EQ(serial.EnumeratePorts(), (std::vector<std::string>{kPort, "ttyS0"}));
  EXPECT_TRUE(fake.calls().empty());
  EXPECT_TRUE(serial.IsOpen());
}

TEST_F(SerialPortTest, TransfersCarryThe2000MsCap) {
  Opened();
  const uint8_t frame[] = {0x40, 0xF0, 0x00};
  EXPECT_TRUE(serial.Write(frame, sizeof frame));
  fake.QueueInput(serial.Handle(), {1, 2, 3, 4});
  uint8_t buffer[4] = {};
  size_t count = 0;
  EXPECT_TRUE(serial.Read(buffer, 4, &count));
  EXPECT_EQ(count, 4u);
  // Both the write and the read carry a 2000 ms limit.
  for (Op op : {Op::kWrite, Op::kRead}) EXPECT_EQ(fake.CallsOf(op)[0].ms, 2000);
}

TEST_F(SerialPortTest, ReadOfPartialDataFails) {
  Opened();
  fake.QueueInput(serial.Handle(), {1, 2, 3});
  uint8_t buffer[8] = {};
  size_t count = 0;
  // A read that gets fewer bytes than asked fails, yet count and the buffer still hold what came:
  // here 3 of 8.
  EXPECT_FALSE(serial.Read(buffer, 8, &count));
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(Hex({buffer, buffer + 3}), "01 02 03");
}

TEST_F(SerialPortTest, DrainDiscardsUpTo100BytesWithin60Ms) {
  // Drain on a closed port fails. Once open, it makes one read of at most 100 bytes within 60 ms,
  // so of 150 queued bytes only 100 are taken.
  EXPECT_FALSE(serial.Drain());
  Opened();
  fake.QueueInput(serial.Handle(), std::vector<uint8_t>(150, 0xEE));
  EXPECT_TRUE(serial.Drain());
  const auto reads = fake.CallsOf(Op::kRead);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].n, 100u);
  EXPECT_EQ(reads[0].ms, 60);
  EXPECT_EQ(reads[0].bytes.size(), 100u);
}

TEST_F(SerialPortTest, SendInPiecesOf8WithAGoAheadBeforeEachButTheFirst) {
  Opened();
  // The display answers one go-ahead byte after every full piece.
  fake.script = [](const std::string&, const std::vector<uint8_t>& piece)
      -> std::optional<std::vector<uint8_t>> {
    if (piece.size() == 8) return std::vector<uint8_t>{kGoAhead};
    return std::vector<uint8_t>{};
  };
  // 18 bytes go out as pieces of 8, 8 and 2, after a drain read; a go-ahead is read before the
  // second and third pieces only. The count ends at 10 here.
  std::vector<uint8_t> frame(18);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i);
  size_t count = 0;
  ASSERT_EQ(serial.SendInPieces(frame.data(), frame.size(), &count), SerialPort::Pieces::kAllSent);
  EXPECT_EQ(count, 10u);
  EXPECT_THAT(fake.Transcript(),
              ElementsAre("read 100",  // drain
                          "write 00 01 02 03 04 05 06 07", "read 1 within 2000",
                          "write 08 09 0A 0B 0C 0D 0E 0F", "read 1 within 2000", "write 10 11"));
}

TEST_F(SerialPortTest, SendInPiecesStopsWithoutGoAhead) {
  Opened();
  std::vector<uint8_t> frame(18, 0x11);
  size_t count = 99;
  // Without a go-ahead after the first piece, sending stops with the 8-byte header out; fewer than
  // 8 bytes is not sent at all and resets the count to 0.
  EXPECT_EQ(serial.SendInPieces(frame.data(), frame.size(), &count), SerialPort::Pieces::kNoGoAhead);
  EXPECT_EQ(count, 8u) << "the header went out";
  EXPECT_EQ(fake.Written().size(), 1u);

  // Shorter than the header: nothing goes out.
  EXPECT_EQ(serial.SendInPieces(frame.data(), 7, &count), SerialPort::Pieces::kNotSent);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(fake.Written().size(), 1u);
}

TEST_F(SerialPortTest, TransactWantsTheWholeReply) {
  Opened();
  const uint8_t flashId[] = {0x40, 0xF0, 0x02, 0, 0, 0, 0, 0};
  fake.script = [](const std::string&, const std::vector<uint8_t>&)
      -> std::optional<std::vector<uint8_t>> { return std::vector<uint8_t>{0xDA, 0xB6}; };
  uint8_t reply[3] = {};
  size_t count = 99;
  EXPECT_TRUE(serial.Transact(flashId, sizeof flashId, &count, 2, reply));
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(Hex({reply, reply + 2}), "DA B6");

  // Transact succeeds only when the whole requested reply arrives: 2 of 2 passes, while asking 3
  // when the display sends 2 fails with count 0.
  EXPECT_FALSE(serial.Transact(flashId, sizeof flashId, &count, 3, reply));
  EXPECT_EQ(count, 0u);
}

// While closed every transfer fails, the count is reset to 0 and no call reaches the fake.
TEST_F(SerialPortTest, NothingMovesWhileClosed) {
  uint8_t buffer[8] = {};
  size_t count = 5;
  EXPECT_FALSE(serial.Write(buffer, 8));
  EXPECT_FALSE(serial.Read(buffer, 8, &count));
  EXPECT_EQ(serial.SendInPieces(buffer, 8, &count), SerialPort::Pieces::kNotSent);
  EXPECT_FALSE(serial.Transact(buffer, 8, &count, 2, buffer));
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(fake.calls().empty());
}

}  // namespace
}  // namespace vfd
