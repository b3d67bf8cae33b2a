// SPDX-License-Identifier: GPL-3.0-or-later
// The display model fed with the program's frames, byte for byte as they go on the wire.
#include "sim/display_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vfd::sim {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The program's frames.
const Bytes kIdentityQuery = {0x02, 0xF5, 0x01, 0x00, 0x00};
// Each query below is five bytes starting with 02, and the model answers it as soon as its fifth
// byte arrives; the tests compare those answers whole.
const Bytes kVariantQuery = {0x02, 0xF4, 0x7E, 0x00, 0x00};
const Bytes kSettingsQuery = {0x02, 0xF5, 0x00, 0x00, 0x00};
const Bytes kMessageQuery = {0x02, 0xF4, 0x04, 0x01, 0x00};
const Bytes kDefaultsQuery = {0x02, 0xF4, 0x05, 0x00, 0x00};
const Bytes kSetDefault = {0x02, 0xF4, 0x02, 0x00, 0x00};
const Bytes kDemo = {0x02, 0x05, 0x44, 0x08, 0x03};
// The enter-boot frame and the two boot requests use the boot loader's eight-byte form starting 40
// F0. The third byte picks sync (00) or identity (01).
const Bytes kEnterBoot = {0x18, 0xCB, 0x66, 0x72, 0x82};
const Bytes kBootSync = {0x40, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const Bytes kBootIdentity = {0x40, 0xF0, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};

// DisplayInfoFrame carries its value in the fourth byte. SettingsFramesAreStoredWithoutAnswer
// sends 0 and reads disInfo back as 0.
Bytes DisplayInfoFrame(uint8_t d) { return {0x02, 0xF4, 0x03, d, 0x00}; }
// Letter frames are 02 05, a letter byte, one value and a closing 03. NoiseIsSkipped shows that
// one ending in another byte is not taken.
Bytes CharacterSetFrame(uint8_t v) { return {0x02, 0x05, 0x54, v, 0x03}; }
Bytes CodePageFrame(uint8_t v) { return {0x02, 0x05, 0x55, v, 0x03}; }
Bytes CommandTypeFrame(char c) { return {0x02, 0x05, 0x43, static_cast<uint8_t>(c), 0x03}; }
// The order is data bits, baud, then parity, each as an ASCII digit. LineFrame('8', '1', '0') is
// the 9600 8N1 of the boot loader test, and '0' for baud gives 4800.
Bytes LineFrame(char d, char b, char p) {
  return {0x02, 0xF6, static_cast<uint8_t>(d), static_cast<uint8_t>(b), static_cast<uint8_t>(p)};
}
// Every caller passes exactly twenty characters, the length the message query gives back.
Bytes MessageFrame(const std::string& text20) {
  return Cat({{0x02, 0x05, 0x31}, Text(text20), {0x03}});
}

// Each reported field gets a distinct value so a swapped field shows up. The settings answer
// '8','2','1',5,7,'4',1 is data bits, baud, parity, charSet, codePage, commandType, disInfo. The
// defaults answer 5,3,7,4 is charSet, dl1, codePage, dl2.
DisplayState SampleState() {
  DisplayState s;
  s.variant = 2;
  s.firmwareText = "VFDSIM V2.15";
  s.settings.baudCode = kBaud19200;
  s.settings.parityCode = kParityEven;
  s.settings.dataBitsCode = kDataBits8;
  s.settings.charSet = 5;
  s.settings.codePage = 7;
  s.settings.dl1 = 3;
  s.settings.dl2 = 4;
  s.settings.commandType = '4';
  s.settings.disInfo = 1;
  const std::string message = "HELLO THERE 12345678";
  std::copy(message.begin(), message.end(), s.settings.message.begin());
  return s;
}

// The name goes into the failure message so a broken case can be told apart in the loop.
struct QueryCase {
  const char* name;
  Bytes request;
  Bytes answer;
};

TEST(DisplayModelTest, AnswersEveryQuery) {
  const QueryCase cases[] = {
      {"identity", kIdentityQuery, Text("PN:VFDSIM V2.15")},
      {"variant", kVariantQuery, {2}},
      {"settings", kSettingsQuery, {'8', '2', '1', 5, 7, '4', 1}},
      {"message", kMessageQuery, Text("HELLO THERE 12345678")},
      {"defaults", kDefaultsQuery, {5, 3, 7, 4}},
  };
  for (const QueryCase& c : cases) {
    // A fresh model per case keeps one query's effects out of the next.
    DisplayModel model(SampleState());
    EXPECT_EQ(model.Feed(c.request).answer, c.answer) << c.name;
  }
}

TEST(DisplayModelTest, IdentityAnswerIsCutAtTwentyBytes) {
  DisplayState s;
  s.firmwareText = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // longer than a state file may hold
  DisplayModel model(s);
  // The 20-byte cap includes the three bytes of "PN:", so only 17 letters of the firmware text, A
  // through Q, fit.
  EXPECT_EQ(model.Feed(kIdentityQuery).answer, Text("PN:ABCDEFGHIJKLMNOPQ"));
}

TEST(DisplayModelTest, SettingsFramesAreStoredWithoutAnswer) {
  DisplayModel model(SampleState());
  // None of these frames or control bytes may answer. Between them, the model counts three clears
  // in State().clears.
  const Bytes frames = Cat({DisplayInfoFrame(0), MessageFrame("  WELCOME TO SHOP   "),
                            CommandTypeFrame('7'), {0x0C}, {0x1F}, {0x04, 0x01, 0x43, 0x31, 0x58, 0x17}});
  const FeedResult result = model.Feed(frames);
  EXPECT_TRUE(result.answer.empty());
  const DisplaySettings& s = model.State().settings;
  EXPECT_EQ(s.disInfo, 0);
  EXPECT_EQ(std::string(s.message.begin(), s.message.end()), "  WELCOME TO SHOP   ");
  EXPECT_EQ(s.commandType, '7');
  EXPECT_EQ(model.State().clears, 3u);
}

// The program writes DL1 then the character set, DL2 then the code page; the read-back must
// give what was written.
TEST(DisplayModelTest, CharacterSetAndCodePageShiftIntoDefaults) {
  DisplayModel model(SampleState());
  // Each character-set frame moves the old charSet into dl1, and each code-page frame moves the
  // old codePage into dl2. So 5 then 9 then 31 leaves dl1 at 9, and 7 then 11 then 31 leaves dl2
  // at 11, giving 31, 9, 31, 11.
  model.Feed(Cat({CharacterSetFrame(9), CodePageFrame(11), CharacterSetFrame(31), CodePageFrame(31)}));
  EXPECT_EQ(model.Feed(kDefaultsQuery).answer, (Bytes{31, 9, 31, 11}));
  const Bytes settings = model.Feed(kSettingsQuery).answer;
  ASSERT_EQ(settings.size(), 7u);
  EXPECT_EQ(settings[3], 31);
  EXPECT_EQ(settings[4], 31);
}

TEST(DisplayModelTest, LineFrameChangesTheListeningSpeed) {
  DisplayModel model(SampleState());
  EXPECT_EQ(model.ListeningBaud(), 19200u);
  // Seven data bits, baud code '3' and parity '2'. The settings answer reports the same three
  // codes, and the only effect is kLineSettingsChanged.
  const FeedResult result = model.Feed(LineFrame('7', '3', '2'));
  EXPECT_TRUE(result.answer.empty());
  EXPECT_EQ(result.effects, std::vector<Effect>{Effect::kLineSettingsChanged});
  EXPECT_EQ(model.ListeningBaud(), 38400u);
  EXPECT_TRUE(model.SevenDataBits());
  EXPECT_EQ(model.Feed(kSettingsQuery).answer, (Bytes{'7', '3', '2', 5, 7, '4', 1}));
}

TEST(DisplayModelTest, LineFrameWithInvalidCodesIsRejected) {
  DisplayModel model(SampleState());
  // '9' is no data-bits code, so these five bytes are not taken as a frame.
  const FeedResult result = model.Feed(Cat({LineFrame('9', '1', '0'), kVariantQuery}));
  // Its bytes are noise (the printable ones reach the screen as text), never settings.
  EXPECT_EQ(result.effects, std::vector<Effect>{Effect::kTextShown});
  EXPECT_EQ(model.ListeningBaud(), 19200u);
  EXPECT_EQ(result.answer, Bytes{2});  // the display stays in step
}

// Variant 1 takes translated line codes and the command type in its list numbering.
TEST(DisplayModelTest, VariantOneTranslationRoundTrip) {
  struct Case {
    char plainBaud, wireBaud, plainParity, wireParity;
  };
  // Each case sends the wire codes in a line frame and expects the plain codes in the settings
  // answer. For example, wire baud '1' reads back as '0' and wire parity '3' as '1'.
  const Case cases[] = {{'0', '1', '0', '1'}, {'1', '0', '1', '3'}, {'2', '7', '2', '5'}, {'3', '6', '0', '1'}};
  for (const Case& c : cases) {
    DisplayState s = SampleState();
    s.variant = 1;
    DisplayModel model(s);
    model.Feed(LineFrame('8', c.wireBaud, c.wireParity));
    const Bytes settings = model.Feed(kSettingsQuery).answer;
    ASSERT_EQ(settings.size(), 7u);
    EXPECT_EQ(settings[1], c.plainBaud) << "wire baud " << c.wireBaud;
    EXPECT_EQ(settings[2], c.plainParity) << "wire parity " << c.wireParity;
  }
  // The program reads the command type back with '0'->'2', '2'->'3', '3'->'0'.
  auto programReads = [](char native) {
    // Codes outside '0', '2' and '3' read back unchanged, so the loop over '0' to '7' passes only
    // if the stored type maps back to the one sent.
    return native == '0' ? '2' : native == '2' ? '3' : native == '3' ? '0' : native;
  };
  for (char sent = '0'; sent <= '7'; ++sent) {
    DisplayState s = SampleState();
    s.variant = 1;
    DisplayModel model(s);
    model.Feed(CommandTypeFrame(sent));
    const Bytes settings = model.Feed(kSettingsQuery).answer;
    ASSERT_EQ(settings.size(), 7u);
    EXPECT_EQ(programReads(static_cast<char>(settings[5])), sent);
  }
}

TEST(DisplayModelTest, OtherVariantsTakePlainCodes) {
  DisplayModel model(SampleState());
  // SampleState is variant 2, so the codes sent are stored and read back exactly as sent.
  model.Feed(Cat({LineFrame('8', '0', '2'), CommandTypeFrame('3')}));
  EXPECT_EQ(model.Feed(kSettingsQuery).answer, (Bytes{'8', '0', '2', 5, 7, '3', 1}));
}

TEST(DisplayModelTest, SetDefaultRestoresTheFactorySettings) {
  DisplayState s = SampleState();
  DisplayModel model(s);
  // The factory block is left at its defaults here, which is why the listening speed drops to
  // 9600.
  const FeedResult result = model.Feed(kSetDefault);
  EXPECT_TRUE(result.answer.empty());
  EXPECT_EQ(model.State().settings, s.factory);
  EXPECT_EQ(model.ListeningBaud(), 9600u);
  EXPECT_EQ(model.State().firmwareText, s.firmwareText);  // identity is not a setting
}

TEST(DisplayModelTest, DemoAndUnusedLettersAreAccepted) {
  DisplayModel model(SampleState());
  const Bytes unused = Cat({{0x02, 0x05, 0x4C, 1, 0x03}, {0x02, 0x05, 0x42, 1, 0x03},
                            {0x02, 0x05, 0x50, 1, 0x03}, {0x02, 0x05, 0x53, 1, 0x03},
                            {0x02, 0x05, 0x44, 1, 0x03}, {0x02, 0x05, 0x56, 1, 0x03},
                            {0x02, 0x05, 0x4D, 1, 0x03}, {0x02, 0xF4, 0x04, 0x00, 0x00},
                            {0x02, 0xF4, 0x07, 0x00, 0x00}, {0x02, 0xF4, 0x08, 1, 2},
                            {0x02, 0xFD, 0x55, 0x01, 0x00}, {0x02, 0xFD, 0x55, 0x03, 9}});
  // These frames take no effect, yet the demo after them runs once and the variant query is still
  // answered. That shows each one was consumed at its right length.
  const FeedResult result = model.Feed(Cat({unused, kDemo, kVariantQuery}));
  EXPECT_EQ(result.answer, Bytes{2});
  EXPECT_EQ(result.effects, std::vector<Effect>{Effect::kDemoRan});
  EXPECT_EQ(model.State().demoRuns, 1u);
  EXPECT_EQ(model.State().settings, SampleState().settings);
}

TEST(DisplayModelTest, FramesSplitAnywhereAreReassembled) {
  const Bytes stream = Cat({kIdentityQuery, MessageFrame("ABCDEFGHIJKLMNOPQRST"), kMessageQuery});
  // Every cut point from 1 to size-1 is tried, so a split lands once inside each header, each body
  // and each closing byte.
  for (size_t cut = 1; cut < stream.size(); ++cut) {
    DisplayModel model(SampleState());
    Bytes answer = model.Feed(stream.data(), cut).answer;
    const Bytes rest = model.Feed(stream.data() + cut, stream.size() - cut).answer;
    answer.insert(answer.end(), rest.begin(), rest.end());
    EXPECT_EQ(answer, Cat({Text("PN:VFDSIM V2.15"), Text("ABCDEFGHIJKLMNOPQRST")})) << "cut at " << cut;
  }
}

TEST(DisplayModelTest, FramesFedByteByByteAnswerOnce) {
  DisplayModel model(SampleState());
  Bytes answer;
  for (uint8_t b : Cat({kVariantQuery, kVariantQuery})) {
    // The answer comes only with the frame's last byte, so two queries fed singly give exactly one
    // 2 each.
    const Bytes part = model.Feed(&b, 1).answer;
    answer.insert(answer.end(), part.begin(), part.end());
  }
  EXPECT_EQ(answer, (Bytes{2, 2}));
}

TEST(DisplayModelTest, NoiseIsSkipped) {
  const Bytes noise[] = {
      {0xFF, 0x00, 0x55},
      {0x02, 0xF5, 0x07},              // a header that turns out wrong
      {0x02, 0x05, 0x54, 0x01, 0x99},  // a letter frame without ETX
      {0x02},
  };
  for (const Bytes& n : noise) {
    DisplayModel model(SampleState());
    // Each noise piece is followed by a valid query that must still be found. The settings must
    // stay as they were, since a wrong header could otherwise be read as a settings frame.
    EXPECT_EQ(model.Feed(Cat({n, kVariantQuery})).answer, Bytes{2});
    EXPECT_EQ(model.State().settings, SampleState().settings);
  }
}

// A message frame cut short swallows the bytes after it until the line falls quiet; then the
// display finds the frame it was sent meanwhile.
TEST(DisplayModelTest, TruncatedFrameResynchronisesAfterTheGap) {
  DisplayModel model(SampleState());
  // The message frame waits for twenty text bytes, so the identity query's five bytes are taken as
  // message text and nothing is answered yet.
  const FeedResult first = model.Feed(Cat({{0x02, 0x05, 0x31, 'A', 'B'}, kIdentityQuery}));
  EXPECT_TRUE(first.answer.empty());
  EXPECT_TRUE(model.HasPartialFrame());
  // When the gap passes, the unfinished frame is dropped and the bytes it held are scanned again,
  // which finds the identity query. The message was never completed, so it keeps its old text.
  EXPECT_EQ(model.FrameGapElapsed().answer, Text("PN:VFDSIM V2.15"));
  EXPECT_FALSE(model.HasPartialFrame());
  EXPECT_EQ(model.State().settings.message, SampleState().settings.message);
}

TEST(DisplayModelTest, Faults) {
  struct Case {
    const char* name;
    Faults faults;
    Bytes request;
    Bytes answer;
  };
  const Case cases[] = {
      {"silent identity", {.silent = true}, kIdentityQuery, {}},
      {"silent variant", {.silent = true}, kVariantQuery, {}},
      {"no PN", {.noPnPrefix = true}, kIdentityQuery, Text("VFDSIM V2.15")},
      {"short defaults", {.shortDefaults = true}, kDefaultsQuery, {5, 3, 7}},
      {"short message", {.shortMessage = true}, kMessageQuery, Text("HELLO THERE ")},
  };
  for (const Case& c : cases) {
    DisplayModel model(SampleState(), c.faults);
    EXPECT_EQ(model.Feed(c.request).answer, c.answer) << c.name;
  }
  // A silent display still takes its settings.
  DisplayModel silent(SampleState(), {.silent = true});
  // A silent display sends no answers but still applies a line frame; baud code '0' makes it
  // listen at 4800.
  silent.Feed(LineFrame('8', '0', '0'));
  EXPECT_EQ(silent.ListeningBaud(), 4800u);
  // A display that ignores the command-type frame keeps its type and still reads the frame
  // off the line: the settings query right after it is answered with the old type.
  DisplayModel stubborn(SampleState(), {.ignoreCommandType = true});
  const FeedResult typed = stubborn.Feed(Cat({CommandTypeFrame('2'), kSettingsQuery}));
  EXPECT_EQ(stubborn.State().settings.commandType, '4');
  EXPECT_TRUE(typed.effects.empty());
  // The unchanged '4' in the answer shows the frame was read off the line whole rather than left
  // to swallow the query after it.
  EXPECT_EQ(typed.answer, (Bytes{'8', '2', '1', 5, 7, '4', 1}));
  // A display unplugged as it moves to new line settings answers before, never after.
  DisplayModel vanishing(SampleState(), {.vanishAfterLineChange = true});
  EXPECT_EQ(vanishing.Feed(kIdentityQuery).answer, Text("PN:VFDSIM V2.15"));
  vanishing.Feed(LineFrame('8', '0', '0'));
  EXPECT_EQ(vanishing.ListeningBaud(), 4800u);
  // After the line change the vanished display answers nothing, even at its new speed.
  EXPECT_TRUE(vanishing.Feed(kIdentityQuery).answer.empty());
}

TEST(DisplayModelTest, SevenDataBitsCompareAndSendSevenBits) {
  DisplayState s = SampleState();
  s.settings.dataBitsCode = kDataBits7;
  // Only the low seven bits go out: 0xC1 & 0x7F is 0x41.
  s.firmwareText = "V\xC1";  // 0xC1 goes out as 0x41
  DisplayModel model(s);
  // The identity query as a 7-bit host puts it on the line: 02 75 01 00 00.
  EXPECT_EQ(model.Feed({0x02, 0x75, 0x01, 0x00, 0x00}).answer, Text("PN:VA"));
  EXPECT_EQ(model.Feed(kIdentityQuery).answer, Text("PN:VA"));
}

TEST(DisplayModelTest, BootLoader) {
  DisplayState s = SampleState();
  s.bootIdentityText = "ISP LOADER 2.0";
  DisplayModel model(s);
  // The program's way in: line frame for 9600 8N1, then the enter-boot frame.
  FeedResult entered = model.Feed(Cat({LineFrame('8', '1', '0'), kEnterBoot}));
  EXPECT_EQ(entered.answer, Bytes{0xAA});
  EXPECT_EQ(entered.effects, (std::vector<Effect>{Effect::kLineSettingsChanged, Effect::kEnteredBootLoader}));
  EXPECT_TRUE(model.State().bootMode);
  EXPECT_EQ(model.ListeningBaud(), 115200u);
  EXPECT_EQ(model.Feed(kBootSync).answer, Bytes{0xAA});
  EXPECT_EQ(model.Feed(kBootIdentity).answer, Text("ISP LOADER 2.0"));
  // Application frames mean nothing to the boot loader.
  EXPECT_TRUE(model.Feed(kIdentityQuery).answer.empty());
}

TEST(DisplayModelTest, ApplicationIgnoresBootRequests) {
  DisplayModel model(SampleState());
  // Boot requests start with 40, not 02, so the application skips them as noise and still answers
  // the variant query after them.
  EXPECT_EQ(model.Feed(Cat({kBootSync, kBootIdentity, kVariantQuery})).answer, Bytes{2});
}

Bytes LogoPage(uint8_t page, const Bytes& columns) {
  // The six header bytes carry the page number (0 to 7) before the columns. Pages are stored 240
  // bytes apart in logo.bytes.
  return Cat({{0x02, 0xFC, 0x01, page, 0x00, 0xF0}, columns});
}

TEST(DisplayModelTest, LogoPageFramesFillTheirPages) {
  DisplayModel model(SampleState());
  Bytes columns(kLogoPageSize);
  for (size_t x = 0; x < columns.size(); ++x) columns[x] = uint8_t(x);
  // Split inside the columns, and followed by a query that must still be answered.
  const Bytes stream = Cat({LogoPage(7, columns), kVariantQuery});
  // These 100 bytes are the 6-byte header and 94 columns, so the page is not complete and no
  // effect is reported.
  const FeedResult first = model.Feed(stream.data(), 100);
  EXPECT_TRUE(first.effects.empty());
  const FeedResult rest = model.Feed(stream.data() + 100, stream.size() - 100);
  EXPECT_EQ(rest.effects, std::vector<Effect>{Effect::kLogoPageStored});
  EXPECT_EQ(rest.answer, Bytes{2});
  EXPECT_TRUE(std::equal(columns.begin(), columns.end(), model.State().logo.bytes.begin() + 7 * 240));
  // Only page 7 is written, so every byte of pages 0 to 6 stays zero.
  EXPECT_TRUE(std::all_of(model.State().logo.bytes.begin(), model.State().logo.bytes.begin() + 7 * 240,
                          [](uint8_t b) { return b == 0; }));
  // Page 7 holds rows 56 to 63, one bit per row. Column 0 holds 0, so row 56 is dark there.
  EXPECT_TRUE(model.State().logo.Dot(239, 63));  // column 239 = 0xEF: bit 7 set
  EXPECT_FALSE(model.State().logo.Dot(0, 56));
  // A page number past 7 is no frame: nothing is stored.
  DisplayModel strict(SampleState());
  strict.Feed(LogoPage(8, Bytes(kLogoPageSize, 0xFF)));
  // The gap flushes anything held from the refused frame, so nothing can be stored late.
  strict.FrameGapElapsed();
  EXPECT_TRUE(strict.State().logo.Blank());
}

TEST(DisplayModelTest, GraphicDisplayShowsTheLogoOnceUploaded) {
  DisplayState graphic = SampleState();
  graphic.firmwareText = "7QXKRT2 V1.0";
  DisplayModel model(graphic);
  model.Feed(Text("till"));
  // With this firmware text the uploaded logo takes over the screen. With SampleState's text the
  // logo is stored but the screen keeps showing text.
  model.Feed(LogoPage(0, Bytes(kLogoPageSize, 0x01)));
  EXPECT_EQ(model.State().screen.shows, DisplayScreen::Shows::kLogo);
  DisplayModel characters(SampleState());
  characters.Feed(Text("till"));
  characters.Feed(LogoPage(0, Bytes(kLogoPageSize, 0x01)));
  EXPECT_EQ(characters.State().screen.shows, DisplayScreen::Shows::kText);
  EXPECT_FALSE(characters.State().logo.Blank());
}

std::string Lines(const DisplayScreen& screen) {
  // Both rows are joined into one string with a bar between them, so each case's expectation shows
  // the whole screen at once.
  return std::string(screen.cells.begin(), screen.cells.begin() + kScreenColumns) + "|" +
         std::string(screen.cells.begin() + kScreenColumns, screen.cells.end());
}

TEST(DisplayModelTest, BytesOutsideFramesAreTextOnTheScreen) {
  struct Case {
    const char* name;
    Bytes written;
    std::string lines;  // upper|lower
  };
  const Case cases[] = {
      {"at the cursor", Text("TOTAL 4.20"), "TOTAL 4.20          |                    "},
      {"CR LF to the lower line", Text("TOTAL\r\nCHANGE 0.80"),
       "TOTAL               |CHANGE 0.80         "},
      {"LF keeps the column", Text("AB\nCD"), "AB                  |  CD                "},
      {"wraps after twenty", Text("ABCDEFGHIJKLMNOPQRSTUV"), "ABCDEFGHIJKLMNOPQRST|UV                  "},
      {"scrolls past the end", Text("1\r\n2\r\n3"), "2                   |3                   "},
      {"a full screen scrolls on the next character",
       Cat({Bytes(40, 'x'), Text("y")}), "xxxxxxxxxxxxxxxxxxxx|y                   "},
      {"0C clears", Cat({Text("OLD"), {0x0C}, Text("NEW")}), "NEW                 |                    "},
      {"other controls ignored", Cat({Text("A"), {0x07, 0x1B}, Text("B")}),
       "AB                  |                    "},
      {"upper codes are characters", Bytes{0xB0, 0xFF}, "\xB0\xFF                  |                    "},
  };
  for (const Case& c : cases) {
    DisplayModel model(SampleState());
    const FeedResult result = model.Feed(c.written);
    EXPECT_EQ(Lines(model.State().screen), c.lines) << c.name;
    EXPECT_EQ(model.State().screen.shows, DisplayScreen::Shows::kText) << c.name;
    EXPECT_NE(std::find(result.effects.begin(), result.effects.end(), Effect::kTextShown),
              result.effects.end()) << c.name;
  }
}

TEST(DisplayModelTest, RestartsShowThePowerUpScreenAgain) {
  DisplayModel model(SampleState());
  model.Feed(Text("SALE"));
  model.Feed(kSetDefault);
  // Set-default and entering the boot loader both restart the display, which puts the screen back
  // to its power-up state.
  EXPECT_EQ(model.State().screen, DisplayScreen{});
  model.Feed(Text("SALE"));
  model.Feed(kEnterBoot);
  EXPECT_EQ(model.State().screen, DisplayScreen{});
  // The boot loader shows nothing of what it is sent.
  model.Feed(Text("SALE"));
  EXPECT_EQ(model.State().screen, DisplayScreen{});
}

}  // namespace
}  // namespace vfd::sim
