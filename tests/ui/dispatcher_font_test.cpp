// SPDX-License-Identifier: GPL-3.0-or-later
// The font functions of the dispatcher (codes 7 to 11), the start-up offer of Font.tmp and
// the font side of disconnect, through the window against the simulated display. The pauses
// are skipped once connected: the order on the wire is the point here, the pacing is
// covered by the transfer's own tests.
#include <QDir>

#include "font/font_file.h"
#include "tests/font/cache_home.h"
#include "tests/support/temp_folder.h"
#include "ui/font_grid.h"
#include "window_fixture.h"

namespace vfd::test {
namespace {

using namespace std::chrono_literals;

// Path of the unsaved-table copy, relative to the test's temporary folder. LeaveWorkingCopy writes
// it and WorkingCopyLeft checks for it, so each test can see whether Set, Export or a declined
// start-up offer deleted it.
constexpr char kWorkingCopy[] = "vfdconfig/Font.tmp";

// Makes every cell tell itself apart: byte 0 of each glyph is the cell's index, so a shifted or
// swapped cell breaks the comparison. Odd indices come out disabled (i % 2 is 1), so index 1 (code
// 0x21) is disabled and index 2 (code 0x22) is enabled.
FontTable Sample() {
  FontTable t;
  for (size_t i = 0; i < t.cells.size(); ++i) {
    t.cells[i].glyph = {static_cast<uint8_t>(i), 0x11, 0x22, 0x33, 0x40};
    t.cells[i].disabled = i % 2;
  }
  return t;
}

// Gives what the simulated display holds once the table is stored. Only enabled cells are marked
// as user glyphs and carry their bitmap. Disabled cells keep whatever a default sim::FontMemory
// has. It seeds the display for Get and is the expected memory after Set.
sim::FontMemory FontOf(const FontTable& t) {
  sim::FontMemory font;
  for (size_t i = 0; i < t.cells.size(); ++i) {
    font.userGlyph[i] = !t.cells[i].disabled;
    if (font.userGlyph[i]) font.glyphs[i] = t.cells[i].glyph;
  }
  return font;
}

class DispatcherFontTest : public WindowFixture {
 protected:
  // Members are built in declaration order, and folder is declared before cache, so folder.path()
  // already exists when cache is made from it.
  DispatcherFontTest() : cache(folder.path()) {}

  void Connect(const sim::DisplayState& state = {}) {
    StartWindow(state);
    ConnectToDisplay();
    // The skip is set only after the connect, so the connect keeps its own pauses and only the
    // later font traffic runs without waiting.
    sleeper.skip = true;
  }
  void LeaveWorkingCopy() {
    // Creates the vfdconfig folder first, so the copy can be written beneath it.
    QDir().mkpath(QString::fromStdString(folder.File("vfdconfig")));
    folder.Write(kWorkingCopy, FormatFontFile(Sample()));
  }
  // An empty read counts as no copy, so an empty file there would also count as deleted.
  bool WorkingCopyLeft() const { return !folder.Read(kWorkingCopy).empty(); }
  // Gives each shown box as Describe text, such as "[Error] ... (0)", so a test can compare the
  // whole sequence of boxes in one check.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> shown;
    for (const ShownBox& b : dialogs.boxes) shown.push_back(Describe(b));
    return shown;
  }

  TempFolder folder;
  CacheHome cache;
};

TEST_F(DispatcherFontTest, GuardsRefuseBeforeAnyTraffic) {
  StartWindow();
  Press(kFuncFontGet);
  Press(kFuncFontSet);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"[Error] Please connect with device first. (0)",
                                               "[Error] Please connect with device first. (0)"}));
  dialogs.Clear();
  ConnectToDisplay();
  sleeper.skip = true;
  // Forces the 7-bit data code after connecting, so the second guard is reached. The table is set
  // to Sample first, so that a Get which did run would show as a changed table.
  StateOf(form->dispatcher()).deviceConfig.dataBitsCode = '7';
  form->dispatcher().EditedFontTable() = Sample();
  Press(kFuncFontGet);
  Press(kFuncFontSet);
  const std::string bit7 = "[Warning] Data Bit is 7bit, Not support user defined font function (0)";
  EXPECT_EQ(Boxes(), (std::vector<std::string>{bit7, bit7}));
  EXPECT_EQ(form->dispatcher().EditedFontTable(), Sample()) << "nothing was read";
  EXPECT_EQ(display->Snapshot().font, sim::FontMemory{}) << "nothing was written";
}

TEST_F(DispatcherFontTest, GetFromDeviceShowsTheDisplaysTable) {
  sim::DisplayState state;
  state.font = FontOf(Sample());
  Connect(state);
  // Marks the table before Get. The later equality with a plain Sample-based table shows that Get
  // replaced every cell, this field included.
  form->dispatcher().EditedFontTable().OfCode(0x41).spare = 9;
  Press(kFuncFontGet);
  EXPECT_TRUE(dialogs.boxes.empty()) << Boxes().front();
  FontTable expected = Sample();
  for (FontCell& cell : expected.cells)
    if (cell.disabled) cell.glyph = {};  // the display never had these glyphs
  EXPECT_EQ(form->dispatcher().EditedFontTable(), expected);
  // Drawn: 0x22 (enabled, byte 0 = 0x02: pixel 6 at x 1, y 1) lit, 0x21 (disabled) grey.
  EXPECT_EQ(form->Grid().Canvas().pixel(2 * 17 + 3 + 2 + 1, 3 + 2 + 1) & 0xFFFFFF, kLitColour);
  EXPECT_EQ(form->Grid().Canvas().pixel(17 + 2 + 1, 2 + 1) & 0xFFFFFF, kDisabledColour);
}

TEST_F(DispatcherFontTest, SetToDeviceAsksWritesSettingsThenFontAndReadsBack) {
  Connect();
  LeaveWorkingCopy();
  form->dispatcher().EditedFontTable() = Sample();

  // The first press is cancelled, so the display's font stays default and the working copy stays.
  dialogs.answers = {kAnswerCancel};
  Press(kFuncFontSet);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "[Warning] This step will clean font table on device, Are you sure to "
                         "do this? (1)"}));
  EXPECT_EQ(display->Snapshot().font, sim::FontMemory{});
  EXPECT_TRUE(WorkingCopyLeft());

  dialogs.Clear();
  // No answer is queued this time, and the question goes through: the font is written and the copy
  // is deleted.
  Press(kFuncFontSet);
  ASSERT_EQ(dialogs.boxes.size(), 1u) << "the question only";
  EXPECT_EQ(display->Snapshot().font, FontOf(Sample()));
  EXPECT_FALSE(WorkingCopyLeft());
  // The settings went first, the font after them, nothing after the font.
  EXPECT_TRUE(display->WaitForEffect(sim::Effect::kSettingStored, 0ms));
  EXPECT_TRUE(display->WaitForEffect(sim::Effect::kFontCellStored, 0ms));
  EXPECT_FALSE(display->WaitForEffect(sim::Effect::kSettingStored, 0ms));
  EXPECT_TRUE(form->Linked());
}

TEST_F(DispatcherFontTest, FailedWriteReportsAndKeepsTheWorkingCopy) {
  Connect();
  // The display refuses the cell for code 0x30. The error box names that character and the
  // display's answer byte, and the copy is kept for a later try.
  display->SetFaults({.font = {.nakCode = 0x30}});
  LeaveWorkingCopy();
  form->dispatcher().EditedFontTable() = Sample();
  Press(kFuncFontSet);
  EXPECT_EQ(Boxes().back(),
            "[Error] Write data fail, Please make sure device cable has correct plug-in.\n"
            "the display refused character 0x30 (answer 0x15) (0)");
  EXPECT_TRUE(WorkingCopyLeft());
  // Cells are indexed from code 0x20, so code 0x30 is index 0x10.
  EXPECT_FALSE(display->Snapshot().font.userGlyph[0x30 - 0x20]);
}

TEST_F(DispatcherFontTest, ExportDeletesTheWorkingCopyOnlyWhenWritten) {
  StartWindow();
  LeaveWorkingCopy();
  form->dispatcher().EditedFontTable() = Sample();
  // A path under a folder that does not exist makes this export fail, and the copy survives.
  dialogs.files = {QString::fromStdString(folder.File("no/such/folder/a.luf"))};
  Press(kFuncFontExport);
  ASSERT_EQ(dialogs.fileAsks.size(), 1u);
  EXPECT_TRUE(dialogs.fileAsks[0].save);
  EXPECT_EQ(dialogs.fileAsks[0].filter, QStringLiteral("luf files (*.luf)|*.luf"));
  EXPECT_EQ(dialogs.fileAsks[0].defaultExt, QStringLiteral("luf"));
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_TRUE(dialogs.boxes[0].text.startsWith(
      QStringLiteral("File can't write, Please check the file is exist!\n")));
  EXPECT_TRUE(WorkingCopyLeft());

  dialogs.files = {QString::fromStdString(folder.File("shop.luf"))};
  Press(kFuncFontExport);
  EXPECT_EQ(folder.Read("shop.luf"), FormatFontFile(Sample()));
  EXPECT_FALSE(WorkingCopyLeft());
  // The boxes were not cleared after the failed export, so a count of one means the successful
  // export added none.
  EXPECT_EQ(dialogs.boxes.size(), 1u) << "no success box";
}

TEST_F(DispatcherFontTest, ImportReplacesTheTableOnlyWithAFileThatLoads) {
  StartWindow();
  form->dispatcher().EditedFontTable() = Sample();
  std::string text = FormatFontFile(FontTable{});
  // Spoils one numeric field so that the load fails. The table in use must then stay as it was.
  text.replace(5, 4, "0xZZ");  // line 1, field 2
  const std::string bad = folder.Write("bad.luf", text);
  dialogs.files = {QString::fromStdString(bad)};
  Press(kFuncFontImport);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("bad.luf: line 1: field 2 \"0xZZ\" is not a number")))
      << dialogs.boxes[0].text.toStdString();
  EXPECT_EQ(form->dispatcher().EditedFontTable(), Sample()) << "the user's characters are kept";

  FontTable other;
  other.OfCode(0x7E).glyph = kFullGlyph;
  other.OfCode(0x7E).disabled = 1;
  dialogs.files = {QString::fromStdString(folder.Write("good.luf", FormatFontFile(other)))};
  Press(kFuncFontImport);
  EXPECT_EQ(form->dispatcher().EditedFontTable(), other);
  EXPECT_EQ(dialogs.boxes.size(), 1u);
  // A null entry is the dialog cancelled: no file is read and the table is unchanged.
  dialogs.files = {std::nullopt};  // cancelled
  Press(kFuncFontImport);
  EXPECT_EQ(form->dispatcher().EditedFontTable(), other);
}

TEST_F(DispatcherFontTest, EraseAsksAndDisconnectClears) {
  Connect();
  form->dispatcher().EditedFontTable() = Sample();
  // The first Erase is cancelled and keeps Sample. The second has no answer queued and resets the
  // table to default.
  dialogs.answers = {kAnswerCancel};
  Press(kFuncFontErase);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "[Warning] Please make sure, this step will earse your data! (1)"}));
  EXPECT_EQ(form->dispatcher().EditedFontTable(), Sample());
  Press(kFuncFontErase);
  EXPECT_EQ(form->dispatcher().EditedFontTable(), FontTable{});

  form->dispatcher().EditedFontTable() = Sample();
  Press(kFuncDisconnect);
  EXPECT_EQ(form->dispatcher().EditedFontTable(), FontTable{});
}

TEST_F(DispatcherFontTest, StartUpOffersTheWorkingCopy) {
  // The copy is written before the window starts, because the offer is made only at start-up.
  LeaveWorkingCopy();
  dialogs.answers = {kAnswerOk};
  StartWindow();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "[Confirm] The last font table not be save, do you want to open it? (1)"}));
  EXPECT_EQ(form->dispatcher().EditedFontTable(), Sample());
  EXPECT_TRUE(WorkingCopyLeft());
  // Closes the first window, so a second one can start in the same test. Accepting the offer keeps
  // the copy, while declining it deletes the copy.
  TearDown();

  dialogs.Clear();
  dialogs.answers = {kAnswerCancel};
  StartWindow();
  EXPECT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(form->dispatcher().EditedFontTable(), FontTable{});
  EXPECT_FALSE(WorkingCopyLeft());
}

}  // namespace
}  // namespace vfd::test
