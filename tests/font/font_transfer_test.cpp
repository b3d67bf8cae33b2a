// SPDX-License-Identifier: GPL-3.0-or-later
// The font transfer on the wire: the real serial layer against the simulated display on a
// pseudo-terminal. The pauses are recorded instead of waited out, so each test reads as the
// pacing it sends; the reads still wait for the display through the line's time-outs.
#include "font/font_transfer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "device/scan.h"
#include "platform/posix_link_port.h"
#include "sim/pty_display.h"

namespace vfd {
namespace {

// Records the pauses; sleeps them only while waitOut is set (the connect, which must find
// a late display at its real pace).
class RecordingSleeper final : public Sleeper {
 public:
  // The pause is slept only while `waitOut` is set, and recorded either way.
  void SleepMs(int ms) override {
    if (waitOut) real_.SleepMs(ms);
    pauses.push_back(ms);
  }
  std::vector<int> pauses;
  bool waitOut = false;

 private:
  SystemSleeper real_;
};

// Keeps every progress step as percent and text, in order.
class RecordingProgress final : public ProgressSink {
 public:
  void ShowProgress(int percent, const std::string& text) override { steps.push_back({percent, text}); }
  std::vector<std::pair<int, std::string>> steps;
};

// A display font where every code has its own glyph and every third code its built-in one.
sim::FontMemory PatternedFont() {
  // The fifth glyph byte is i & 0xE1, so its low bit can be set; the flag comes from `userGlyph`
  // alone, not from that bit.
  sim::FontMemory font;
  for (size_t i = 0; i < sim::kFontCodes; ++i) {
    font.glyphs[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(0xFF - i),
                      static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i ^ 0xA5),
                      static_cast<uint8_t>(i & 0xE1)};
    font.userGlyph[i] = i % 3 != 0;
  }
  return font;
}

// The table the program should hold for font.
FontTable TableOf(const sim::FontMemory& font) {
  // A code without its own glyph becomes a disabled cell; the glyph is copied unchanged either
  // way.
  FontTable t;
  for (size_t i = 0; i < sim::kFontCodes; ++i) {
    t.cells[i].glyph = font.glyphs[i];
    t.cells[i].disabled = font.userGlyph[i] ? 0 : 1;
  }
  return t;
}

std::vector<int> Repeat(std::vector<int> unit, int times) {
  std::vector<int> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), unit.begin(), unit.end());
  return all;
}

class FontTransferTest : public ::testing::Test {
 protected:
  // The connect waits out its real pauses so a late display is found; the progress sink is
  // attached after it and the pauses cleared, so each test sees only the transfer's own pacing.
  void ConnectTo(const sim::FontMemory& font, const sim::FontFaults& faults = {},
                 const sim::PtyDisplayOptions& wire = {}) {
    sim::DisplayState state;
    state.font = font;
    display = std::make_unique<sim::PtyDisplay>(state, wire, sim::Faults{.font = faults});
    std::string error;
    ASSERT_TRUE(display->Start(&error)) << error;
    sleeper.waitOut = true;
    ASSERT_EQ(Connect(link, display->PortName(), config), SUCCESS);
    sleeper.waitOut = false;
    link.progress = &progress;
    sleeper.pauses.clear();
  }

  std::vector<int> ProgressValues(const std::string& text) const {
    std::vector<int> values;
    for (const auto& [percent, t] : progress.steps)
      if (t == text) values.push_back(percent);
    return values;
  }

  PosixLinkPort port;
  RecordingSleeper sleeper;
  RecordingProgress progress;
  DeviceLink link{port, sleeper};
  DeviceConfig config{};
  std::unique_ptr<sim::PtyDisplay> display;
};

// A read gives one "Reading..." step per cell, rising to 90, and ends with "Refresh..." at 100.
TEST_F(FontTransferTest, WholeReadGivesTheDisplaysTable) {
  ConnectTo(PatternedFont());
  FontTable table;
  ASSERT_EQ(ReadFontFromDevice(link, table), SUCCESS);
  EXPECT_EQ(table, TableOf(PatternedFont()));

  const std::vector<int> reading = ProgressValues("Reading...");
  ASSERT_EQ(reading.size(), 224u);
  EXPECT_EQ(std::vector<int>(reading.begin(), reading.begin() + 6),
            (std::vector<int>{0, 0, 1, 1, 2, 2}));
  EXPECT_EQ(reading.back(), 90);
  EXPECT_TRUE(std::is_sorted(reading.begin(), reading.end()));
  EXPECT_EQ(progress.steps.back(), (std::pair<int, std::string>{100, "Refresh..."}));
  // The request, a pause after each record, the flags request and its pause.
  std::vector<int> pauses{100};
  const std::vector<int> records = Repeat({50}, 224);
  pauses.insert(pauses.end(), records.begin(), records.end());
  pauses.insert(pauses.end(), {100, 50});
  EXPECT_EQ(sleeper.pauses, pauses);
}

// The pauses are not waited out here, so every answer comes after its read began: a display
// that answers 150 ms late, or in two halves 150 ms apart, must still give the same table.
TEST_F(FontTransferTest, LateOrSplitAnswersAreReadWhole) {
  // With wire pacing, every answer comes 150 ms late.
  ConnectTo(PatternedFont(), {}, {.wirePace = true, .latencyMs = 150});
  FontTable late;
  ASSERT_EQ(ReadFontFromDevice(link, late), SUCCESS);
  EXPECT_EQ(late, TableOf(PatternedFont()));
  // Closing before `ConnectTo` lets the second display be connected on the same link.
  link.Close();

  ConnectTo(PatternedFont());
  display->SetFaults({.splitAnswers = true});
  FontTable split;
  ASSERT_EQ(ReadFontFromDevice(link, split), SUCCESS);
  EXPECT_EQ(split, TableOf(PatternedFont()));
  // The write after the split read must also complete: the last cell, index 223, is then defined
  // on the display.
  ASSERT_EQ(WriteFontToDevice(link, FontTable{}), SUCCESS);
  EXPECT_TRUE(display->Snapshot().font.userGlyph[223]);
}

// A fresh table defines all 224 cells as blank glyphs: 100 ms then 10 ms per cell, "Writing..."
// from 0 to 89, then "Done" at 100.
TEST_F(FontTransferTest, WritesAFreshTableAsDefinedBlankCharacters) {
  sim::FontMemory old = PatternedFont();
  ConnectTo(old);
  ASSERT_EQ(WriteFontToDevice(link, FontTable{}), SUCCESS);
  sim::FontMemory expected;
  expected.userGlyph.fill(true);
  EXPECT_EQ(display->Snapshot().font, expected);
  EXPECT_EQ(sleeper.pauses, Repeat({100, 10}, 224));
  const std::vector<int> writing = ProgressValues("Writing...");
  ASSERT_EQ(writing.size(), 224u);
  EXPECT_EQ(writing.front(), 0);
  EXPECT_EQ(writing.back(), 89);
  EXPECT_EQ(progress.steps.back(), (std::pair<int, std::string>{100, "Done"}));
}

// Every cell is disabled, so the display turns off every user glyph yet keeps its old glyph bytes,
// and the table passed in is not changed.
TEST_F(FontTransferTest, WritesAnAllDisabledTableAsDisableFrames) {
  ConnectTo(PatternedFont());
  FontTable table = TableOf(PatternedFont());
  for (FontCell& cell : table.cells) {
    cell.disabled = 1;
    cell.glyph = {0xFF, 0xFF, 0xFF, 0xFF, 0xE0};  // not sent: the display keeps its glyphs
  }
  const FontTable before = table;
  ASSERT_EQ(WriteFontToDevice(link, table), SUCCESS);
  EXPECT_EQ(table, before);
  sim::FontMemory expected = PatternedFont();
  expected.userGlyph.fill(false);
  EXPECT_EQ(display->Snapshot().font, expected);
}

// The display refuses, or leaves unanswered, code 0x80; the write stops there, and the 96 cells
// before it (0x80 - 0x20) are all that reach the display.
TEST_F(FontTransferTest, WriteStopsAtTheFirstRefusedOrMissingAcknowledgement) {
  struct Case {
    const char* name;
    sim::FontFaults faults;
  };
  for (const Case& c : {Case{"NAK", {.nakCode = 0x80}}, Case{"silence", {.noAckCode = 0x80}}}) {
    ConnectTo(sim::FontMemory{}, c.faults);
    FontTable table = TableOf(PatternedFont());
    EXPECT_EQ(WriteFontToDevice(link, table), DATA_NOT_WRITE) << c.name;
    const sim::FontMemory held = display->Snapshot().font;
    for (size_t i = 0; i < sim::kFontCodes; ++i) {
      const bool sent = i < 0x80 - 0x20;
      // A display that started empty holds a glyph only for the enabled cells it received; sent
      // disabled cells and unsent cells stay blank and not user-defined.
      EXPECT_EQ(held.userGlyph[i], sent && !table.cells[i].disabled) << c.name << " " << i;
      EXPECT_EQ(held.glyphs[i], (sent && !table.cells[i].disabled) ? table.cells[i].glyph : sim::Glyph{})
          << c.name << " " << i;
    }
    // In integer arithmetic 99 × 95 / 246 is 38, the percent shown for cell index 95.
    EXPECT_EQ(ProgressValues("Writing...").back(), 99 * 95 / 246) << "the last acknowledged cell";
    EXPECT_EQ(ProgressValues("Done").size(), 0u);
    link.Close();
    progress.steps.clear();
  }
}

// The extra record from below the table changes neither the table nor the 224 progress steps.
TEST_F(FontTransferTest, RecordBelowTheTableIsSkippedAndNotCounted) {
  ConnectTo(PatternedFont(), {.lowRecord = true});
  FontTable table;
  ASSERT_EQ(ReadFontFromDevice(link, table), SUCCESS);
  EXPECT_EQ(table, TableOf(PatternedFont()));
  EXPECT_EQ(ProgressValues("Reading...").size(), 224u);
  EXPECT_EQ(ProgressValues("Reading...").back(), 90);
}

TEST_F(FontTransferTest, EarlyEndRecordEndsTheGlyphPhase) {
  ConnectTo(PatternedFont(), {.earlyEndAfter = 0x30});
  FontTable table;
  ASSERT_EQ(ReadFontFromDevice(link, table), SUCCESS);
  FontTable expected = TableOf(PatternedFont());
  for (int code = 0x31; code < 0xFF; ++code) expected.OfCode(static_cast<uint8_t>(code)).glyph = {};
  EXPECT_EQ(table, expected);
  EXPECT_EQ(ProgressValues("Reading...").size(), 18u);
}

// A flags answer of 31 bytes or none sets no flag at all, so a fresh table keeps every flag at 0
// rather than taking a partial set.
TEST_F(FontTransferTest, ShortOrMissingFlagsLeaveEveryFlagAsItWas) {
  for (const int flagsBytes : {31, 0}) {
    ConnectTo(PatternedFont(), {.flagsBytes = flagsBytes});
    FontTable table;
    ASSERT_EQ(ReadFontFromDevice(link, table), SUCCESS) << flagsBytes;
    FontTable expected = TableOf(PatternedFont());
    for (FontCell& cell : expected.cells) cell.disabled = 0;
    EXPECT_EQ(table, expected) << flagsBytes;
    link.Close();
  }
}

// A display gone silent after the connect fails the read with DATA_NOT_READ; the flag set
// beforehand survives, and no progress is shown.
TEST_F(FontTransferTest, SilentDisplayFailsTheReadAndKeepsWhatCame) {
  ConnectTo(PatternedFont());
  display->SetFaults({.silent = true});
  FontTable table;
  table.OfCode(0x41).disabled = 1;
  EXPECT_EQ(ReadFontFromDevice(link, table), DATA_NOT_READ);
  FontTable expected;
  expected.OfCode(0x41).disabled = 1;
  EXPECT_EQ(table, expected);
  EXPECT_TRUE(progress.steps.empty());
}

// The link was never connected, so both calls return NOT_CONNECT before any pause, progress step
// or change to the table.
TEST_F(FontTransferTest, WithoutALinkNothingIsSent) {
  FontTable table;
  table.OfCode(0x41).glyph[0] = 1;
  const FontTable before = table;
  EXPECT_EQ(ReadFontFromDevice(link, table), NOT_CONNECT);
  EXPECT_EQ(WriteFontToDevice(link, table), NOT_CONNECT);
  EXPECT_EQ(table, before);
  EXPECT_TRUE(sleeper.pauses.empty());
  EXPECT_TRUE(progress.steps.empty());
}

}  // namespace
}  // namespace vfd
