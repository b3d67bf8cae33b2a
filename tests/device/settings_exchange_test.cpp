// The settings exchanges on the fake link port: frames, pacing and what reaches the record.
#include "device/settings_exchange.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/command_types.h"
#include "link_fixture.h"
#include "platform/debug_trace.h"

namespace vfd {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using test::FakeDisplay;
using test::FakeLinkPort;
using test::Hex;

// Fixture for the read tests. It supplies the `link`, the fake `port`, `Connected()`,
// `FilledConfig()` and the `commandTypes` sink used below.
class ReadSettingsTest : public test::LinkFixture {};

// There are four queries, each in the same order. The receive buffer is purged, the frame is
// written, the test sleeps 100 ms, then reads with a 500 ms limit. The queries are the variant (1
// byte), the settings (7), the message (20) and the defaults (4). A last lone `0C` byte gets the
// 100 ms pause but no read.
TEST_F(ReadSettingsTest, QueriesInOrderEachPacedBy100Ms) {
  // The default fake display answers every query in full.
  Connected();
  DeviceConfig config{};
  ASSERT_EQ(ReadSettings(link, config), SUCCESS);
  EXPECT_THAT(port.Transcript(),
              ElementsAre("purge rx", "write 02 F4 7E 00 00", "sleep 100", "read 1 within 500",
                          "purge rx", "write 02 F5 00 00 00", "sleep 100", "read 7 within 500",
                          "purge rx", "write 02 F4 04 01 00", "sleep 100", "read 20 within 500",
                          "purge rx", "write 02 F4 05 00 00", "sleep 100", "read 4 within 500",
                          "purge rx", "write 0C", "sleep 100"));
}

// An answer that came in part is followed by a quiet wait before the next query, so that the
// rest of it, arriving late, is discarded and not read as the next answer. A silent display
// costs the answer wait alone: nothing of an answer is on its way.
TEST_F(ReadSettingsTest, OnlyAPartialAnswerIsSettledBeforeTheNextQuery) {
  // Each case scripts the display's answer to the settings query alone.
  struct Case {
    const char* name;
    std::vector<uint8_t> answer;
    // The slice runs from transcript index 4 to 9, just past the four variant-query steps.
    std::vector<std::string> after;  // the transcript from the settings query on
  };
  // A partial answer is 3 bytes where 7 are read. It adds a drain read of up to 64 bytes before
  // the next purge. A silent answer goes straight on to the message query.
  const Case cases[] = {
      {"partial",
       {'8', '1', '0'},
       {"purge rx", "write 02 F5 00 00 00", "sleep 100", "read 7 within 500", "read 64 within 500",
        "purge rx"}},
      {"silent",
       {},
       {"purge rx", "write 02 F5 00 00 00", "sleep 100", "read 7 within 500", "purge rx",
        "write 02 F4 04 01 00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Connected();
    // An empty vector makes the display stay silent, while `nullopt` leaves the fake display's own
    // answer in place.
    port.script = [&c](const std::string&, const std::vector<uint8_t>& frame)
        -> std::optional<std::vector<uint8_t>> {
      if (Hex(frame) == "02 F5 00 00 00") return c.answer;
      return std::nullopt;
    };
    DeviceConfig config{};
    ASSERT_EQ(ReadSettings(link, config), SUCCESS);
    const std::vector<std::string> t = port.Transcript();
    // This guards the slice below, which needs at least ten entries.
    ASSERT_GE(t.size(), 10u);
    EXPECT_THAT(std::vector<std::string>(t.begin() + 4, t.begin() + 10), ElementsAreArray(c.after));
  }
}

TEST_F(ReadSettingsTest, FillsTheRecordFromTheAnswers) {
  FakeDisplay display;
  // The settings answer bytes, in order, are data bits, baud, parity, character set, code page,
  // command type and `_DisInfo`. The asserts below check each one against its field.
  display.settings = {'7', '3', '2', 12, 31, '5', 0};
  Connected(display);
  // The record is pre-filled so that every field the read overwrites shows the change.
  DeviceConfig config = FilledConfig();
  ASSERT_EQ(ReadSettings(link, config), SUCCESS);

  EXPECT_EQ(config.dataBitsCode, '7');
  EXPECT_EQ(config.baudCode, '3');
  EXPECT_EQ(config.parityCode, '2');
  EXPECT_EQ(config.charSet, 12);
  EXPECT_EQ(config.codePage, 31);
  EXPECT_EQ(config.commandType, '5');
  EXPECT_EQ(config._DisInfo, 0);
  // 20 bytes from the display; the last 4 of the field are the program's own.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(config.message), 24),
            "Welcome" + std::string(13, ' ') + "ABCD");
  // This is set only because all 20 message bytes arrived.
  EXPECT_EQ(config.messageComplete, 1);
  // `DL1` and `DL2` come from the defaults answer, not from `FilledConfig`.
  EXPECT_EQ(config.DL1, 7);
  EXPECT_EQ(config.DL2, 9);
  EXPECT_EQ(config.variant, 0);
  // The variant is kept on the link as well as in the record.
  EXPECT_EQ(link.variant, 0);
  // A read with a sink refills exactly one command-type list, here the variant-0 list.
  ASSERT_EQ(commandTypes.lists.size(), 1u);
  EXPECT_EQ(commandTypes.lists[0][0], "0=POS");
}

TEST_F(ReadSettingsTest, Variant1CommandTypeIsShownInItsOwnList) {
  FakeDisplay display;
  display.variant = 1;
  // For variant 1, the reported code `'3'` is stored in the record as `'0'`. The list shown is the
  // variant's own, starting at `"0=DSP800"`.
  display.settings[5] = '3';  // DSP800 as the display reports it
  Connected(display);
  DeviceConfig config{};
  ASSERT_EQ(ReadSettings(link, config), SUCCESS);
  EXPECT_EQ(config.variant, 1);
  EXPECT_EQ(link.variant, 1);
  EXPECT_EQ(config.commandType, '0');
  ASSERT_EQ(commandTypes.lists.size(), 1u);
  EXPECT_EQ(commandTypes.lists[0], CommandTypeEntries(1));
  EXPECT_EQ(commandTypes.lists[0][0], "0=DSP800");
}

// The sink only hears of the read: without it the record and the wire are the same.
TEST_F(ReadSettingsTest, WorksWithoutACommandTypeSink) {
  // Variant 1 is used so that the command-type translation runs on both reads.
  FakeDisplay display;
  display.variant = 1;
  Connected(display);
  DeviceConfig withSink = FilledConfig();
  ASSERT_EQ(ReadSettings(link, withSink), SUCCESS);
  const std::vector<std::string> transcript = port.Transcript();

  // With the sink removed, the second read must match the first byte for byte, both in the record
  // and on the wire.
  link.commandTypes = nullptr;
  port.ClearCalls();
  DeviceConfig withoutSink = FilledConfig();
  ASSERT_EQ(ReadSettings(link, withoutSink), SUCCESS);
  EXPECT_EQ(0, std::memcmp(&withSink, &withoutSink, sizeof withSink));
  EXPECT_EQ(port.Transcript(), transcript);
  EXPECT_EQ(commandTypes.lists.size(), 1u) << "only the read with the sink refilled the list";
}

TEST_F(ReadSettingsTest, SilentDisplayLeavesZerosAndKeepsMessageAndDefaults) {
  Connected();
  // After the connection is made, nothing answers. The read still returns `SUCCESS`.
  port.displays.clear();  // nothing answers any more
  DeviceConfig config = FilledConfig();
  const DeviceConfig before = config;
  ASSERT_EQ(ReadSettings(link, config), SUCCESS);

  // The settings fields and the variant are zeroed when their answers are missing. The message,
  // `DL1`/`DL2` and the firmware text keep their earlier values.
  EXPECT_EQ(config.variant, 0);
  EXPECT_EQ(config.dataBitsCode, 0);
  EXPECT_EQ(config.baudCode, 0);
  EXPECT_EQ(config.parityCode, 0);
  EXPECT_EQ(config.charSet, 0);
  EXPECT_EQ(config.codePage, 0);
  EXPECT_EQ(config.commandType, 0);
  EXPECT_EQ(config._DisInfo, 0);
  EXPECT_EQ(config.messageComplete, 0);
  EXPECT_EQ(0, std::memcmp(config.message, before.message, sizeof config.message));
  EXPECT_EQ(config.DL1, before.DL1);
  EXPECT_EQ(config.DL2, before.DL2);
  EXPECT_EQ(0, std::memcmp(config.firmwareText, before.firmwareText, sizeof config.firmwareText));
}

// Only the 1-byte variant answer arrives. The settings fields must come out zero, not take the
// variant's byte left from that read.
TEST_F(ReadSettingsTest, VariantAnswerDoesNotLeakIntoUnansweredSettings) {
  Connected();
  // The display answers the variant query only.
  port.script = [](const std::string&, const std::vector<uint8_t>& frame)
      -> std::optional<std::vector<uint8_t>> {
    if (Hex(frame) == "02 F4 7E 00 00") return std::vector<uint8_t>{1};
    return std::vector<uint8_t>{};
  };
  DeviceConfig config = FilledConfig();
  ASSERT_EQ(ReadSettings(link, config), SUCCESS);
  EXPECT_EQ(config.variant, 1);
  EXPECT_EQ(config.dataBitsCode, 0);
}

// Short answers are handled field by field.
TEST_F(ReadSettingsTest, ShortAnswersKeepWhatDidNotArrive) {
  Connected();
  // Message cut to 12 bytes, defaults cut to 3.
  port.script = [](const std::string&, const std::vector<uint8_t>& frame)
      -> std::optional<std::vector<uint8_t>> {
    if (Hex(frame) == "02 F4 04 01 00") return std::vector<uint8_t>(12, 'x');
    if (Hex(frame) == "02 F4 05 00 00") return std::vector<uint8_t>{9, 9, 9};
    return std::nullopt;
  };
  DeviceConfig config = FilledConfig();
  const DeviceConfig before = config;
  ASSERT_EQ(ReadSettings(link, config), SUCCESS);
  // Only 12 of the 20 message bytes came, so the message is not marked complete. Those 12
  // overwrite the start of the field, and the remaining 12 keep their old bytes.
  EXPECT_EQ(config.messageComplete, 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(config.message), 24),
            std::string(12, 'x') + std::string(reinterpret_cast<const char*>(before.message) + 12, 12));
  // Three of the four defaults bytes are not enough, so `DL1` and `DL2` both stay unchanged.
  EXPECT_EQ(config.DL1, before.DL1);
  EXPECT_EQ(config.DL2, before.DL2);
  EXPECT_EQ(config.baudCode, '1');  // the settings answer was whole
}

TEST_F(ReadSettingsTest, NoLinkAndDeadLine) {
  // With no `Connected()` call, the read returns `NOT_CONNECT` before touching the port.
  DeviceConfig config = FilledConfig();
  const DeviceConfig before = config;
  EXPECT_EQ(ReadSettings(link, config), NOT_CONNECT);
  EXPECT_TRUE(port.calls().empty());

  Connected();
  // When the first write fails, the read stops with `DATA_NOT_READ`. It happens before any pacing
  // sleep, and the record is left untouched.
  port.writesFail = true;
  EXPECT_EQ(ReadSettings(link, config), DATA_NOT_READ);
  EXPECT_EQ(0, std::memcmp(&config, &before, sizeof config));
  EXPECT_TRUE(port.Sleeps().empty());
}

// Fixture for the write tests. It has the same members as the read fixture.
class WriteSettingsTest : public test::LinkFixture {};

// The write starts with a 200 ms sleep, and each of the eight frames is followed by another. The
// last frame carries the line settings in display codes as data bits, baud, parity. Only after it
// does the port's own side switch, through `apply`.
TEST_F(WriteSettingsTest, EightFramesEachFollowedBy200MsThenTheLineFollows) {
  const LinkHandle h = Connected();
  DeviceConfig config = FilledConfig();
  const DeviceConfig before = config;
  TraceCapture trace;
  ASSERT_EQ(WriteSettings(link, config), SUCCESS);

  EXPECT_THAT(port.Transcript(),
              ElementsAre("sleep 200", "write 02 F4 03 01 00", "sleep 200",
                          // only the first 20 message bytes go out
                          "write 02 05 31 " + Hex(std::vector<uint8_t>(before.message, before.message + 20)) + " 03",
                          "sleep 200", "write 02 05 54 04 03", "sleep 200",  // DL1
                          "write 02 05 55 06 03", "sleep 200",               // DL2
                          "write 02 05 54 1F 03", "sleep 200",               // character set
                          "write 02 05 55 1F 03", "sleep 200",               // code page
                          "write 02 05 43 37 03", "sleep 200",               // command type
                          "write 02 F6 38 32 31", "sleep 200",               // 8 bits, 19200, even
                          "apply 19200,e,8,1"));
  EXPECT_TRUE(trace.Contains("_cmd.cmd[_cmd.Data_Pos]=config->_DisInfo::1"));
  // The link's settings text follows the new line settings, in lowercase parity spelling.
  EXPECT_EQ(link.settingsText, "19200,e,8,1");
  // Writing never changes the record.
  EXPECT_EQ(0, std::memcmp(&config, &before, sizeof config));
  // The same handle stays open: the line is switched in place, not reopened.
  EXPECT_EQ(link.Handle(), h);
  // The display followed to the new line settings, and so did the computer's side.
  EXPECT_EQ(port.displays[kPort].lineSettings, "19200,e,8,1");
  EXPECT_EQ(port.LineOf(h), "19200,e,8,1");
}

TEST_F(WriteSettingsTest, Variant1GetsItsOwnLineCodesAndTheTextStaysPlain) {
  struct Case {
    int32_t variant;
    const char* lineFrame;
  };
  // The same 19200,e,8 record gives a different line frame per variant. For variant 1, baud `'2'`
  // goes out as `'7'` and parity `'1'` as `'3'`.
  for (const Case& c : {Case{0, "02 F6 38 32 31"}, Case{1, "02 F6 38 37 33"}}) {
    FakeDisplay display;
    display.variant = static_cast<uint8_t>(c.variant);
    Connected(display);
    DeviceConfig config = FilledConfig();  // 19200,e,8
    ASSERT_EQ(WriteSettings(link, config), SUCCESS);
    const std::vector<std::vector<uint8_t>> written = port.Written();
    // Eight frames is the full write sequence shown in the test above.
    ASSERT_EQ(written.size(), 8u);
    EXPECT_EQ(Hex(written.back()), c.lineFrame) << "variant " << c.variant;
    EXPECT_EQ(Hex(written[6]), "02 05 43 37 03") << "command type goes out untranslated";
    // The applied text is the plain record settings whatever the variant's wire codes.
    EXPECT_EQ(port.Applied(), std::vector<std::string>{"19200,e,8,1"});

    // Both sides now talk at the new settings: a read-back reaches the display.
    DeviceConfig readBack{};
    // The message comes back complete, so both sides agree on the new line settings.
    ASSERT_EQ(ReadSettings(link, readBack), SUCCESS);
    EXPECT_EQ(readBack.messageComplete, 1) << "variant " << c.variant;
  }
}

TEST_F(WriteSettingsTest, RefusedLineSettingsCloseTheLinkOnce) {
  const LinkHandle h = Connected();
  // The port refuses to apply these settings after the display has already taken them.
  port.refusedSettings = {"19200,e,8,1"};
  DeviceConfig config = FilledConfig();
  const DeviceConfig before = config;
  const Outcome written = WriteSettings(link, config);
  // The detail names the refused settings and asks for a new connection.
  EXPECT_EQ(written, DATA_NOT_WRITE) << "the display took settings this side cannot follow";
  EXPECT_THAT(written.detail, ::testing::HasSubstr("19200,e,8,1"));
  EXPECT_THAT(written.detail, ::testing::HasSubstr("Connect again"));
  // The link is closed exactly once, on the handle that was open, and the record stays unchanged.
  EXPECT_FALSE(link.IsOpen());
  const auto closes = port.CallsOf(FakeLinkPort::Op::kClose);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].handle, h);
  EXPECT_EQ(0, std::memcmp(&config, &before, sizeof config));

  // The closed link reads as `NOT_CONNECT` and is not closed a second time.
  EXPECT_EQ(ReadSettings(link, config), NOT_CONNECT);
  EXPECT_EQ(port.CallsOf(FakeLinkPort::Op::kClose).size(), 1u);
}

TEST_F(WriteSettingsTest, NoLinkAndDeadLine) {
  DeviceConfig config = FilledConfig();
  EXPECT_EQ(WriteSettings(link, config), NOT_CONNECT);
  EXPECT_TRUE(port.calls().empty());

  const LinkHandle h = Connected();
  // A failed write stops the sequence at the first frame. The fake still records that frame.
  // Nothing is applied and the handle stays open.
  port.writesFail = true;
  EXPECT_EQ(WriteSettings(link, config), DATA_NOT_WRITE);
  EXPECT_EQ(port.Written().size(), 1u) << "stops at the first frame that does not go out";
  EXPECT_TRUE(port.Applied().empty()) << "the line keeps its settings";
  EXPECT_EQ(link.Handle(), h);
}

// Fixture for the single-frame commands.
class CommandTest : public test::LinkFixture {};

TEST_F(CommandTest, DemoOnlyForCommandSetsThatHaveOne) {
  struct Case {
    uint8_t variant;
    char commandType;
    ResultCode result;
  };
  // Variant 0 has a demo for command types `'0'`, `'1'`, `'3'` and `'7'`. Variant 1 has one for
  // `'0'`, `'2'` and `'7'`. Any other pair gets `NOT_SUPPORT_FUNC` and writes nothing.
  const Case cases[] = {
      {0, '0', SUCCESS}, {0, '1', SUCCESS}, {0, '3', SUCCESS}, {0, '7', SUCCESS},
      {0, '2', NOT_SUPPORT_FUNC}, {0, '4', NOT_SUPPORT_FUNC}, {0, '6', NOT_SUPPORT_FUNC},
      {1, '0', SUCCESS}, {1, '2', SUCCESS}, {1, '7', SUCCESS},
      {1, '3', NOT_SUPPORT_FUNC}, {1, '4', NOT_SUPPORT_FUNC}, {1, '5', NOT_SUPPORT_FUNC},
      {1, '8', NOT_SUPPORT_FUNC},
  };
  for (const Case& c : cases) {
    // Each case connects afresh, so the transcript holds only that case's demo frame, or nothing.
    Connected();
    DeviceConfig config{};
    config.variant = c.variant;
    config.commandType = c.commandType;
    EXPECT_EQ(RunDemo(link, config), c.result) << int(c.variant) << " " << c.commandType;
    const std::vector<std::string> expected =
        c.result == SUCCESS ? std::vector<std::string>{"write 02 05 44 08 03"} : std::vector<std::string>{};
    EXPECT_EQ(port.Transcript(), expected) << int(c.variant) << " " << c.commandType;
  }
}

// Reset to defaults is one frame, with no pacing sleep and no read.
TEST_F(CommandTest, SetDefaultSendsOneFrame) {
  Connected();
  EXPECT_EQ(SetDefault(link), SUCCESS);
  EXPECT_THAT(port.Transcript(), ElementsAre("write 02 F4 02 00 00"));
}

// Both commands return `NOT_CONNECT` without a link. With a failing write they report
// `UNKNOW_ERROR`.
TEST_F(CommandTest, NoLinkAndFailedWrite) {
  DeviceConfig config{};
  config.commandType = '0';
  EXPECT_EQ(RunDemo(link, config), NOT_CONNECT);
  EXPECT_EQ(SetDefault(link), NOT_CONNECT);
  EXPECT_TRUE(port.calls().empty());

  Connected();
  port.writesFail = true;
  EXPECT_EQ(RunDemo(link, config), UNKNOW_ERROR);
  EXPECT_EQ(SetDefault(link), UNKNOW_ERROR);
}

}  // namespace
}  // namespace vfd
