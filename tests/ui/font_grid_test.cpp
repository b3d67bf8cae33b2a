// SPDX-License-Identifier: GPL-3.0-or-later
// The font grid and the glyph editor on the offscreen platform: the colours of the pixel
// squares, the cell a click selects, the menu, and pixel toggles reaching table and Font.tmp.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <memory>

#include "font/font_file.h"
#include "tests/font/cache_home.h"
#include "tests/support/temp_folder.h"
#include "ui/font_grid.h"
#include "ui/glyph_editor.h"

namespace vfd {
namespace {

// Drives a FontGrid and its TForm2 glyph editor over one FontTable in a shown window, with the
// cache home inside a temporary folder so the editor's working copy Font.tmp can be read back.
// Clicks are bare mouse presses sent to the grid image or to a pixel picture, and results are read
// from the table, the editor's tags and title, the selection frame and the canvas pixels. Cells
// are 17 by 23 canvas pixels, 16 to a row from code 0x20, so 0x41 (offset 33) is row 2, column 1.
constexpr QRgb kBlack = 0x000000;

class FontGridTest : public ::testing::Test {
 protected:
  // folder_ is declared before cache_, so the folder exists when cache_ is built from its path.
  FontGridTest() : cache_(folder_.path()) {
    window_.resize(700, 500);
    grid_ = new FontGrid(table_, &window_);
    editor_ = std::make_unique<TForm2>(QCoreApplication::applicationDirPath() + "/res");
    // Attached before any click, since selecting a cell loads it into the editor and opens it.
    grid_->AttachEditor(*editor_);
    window_.show();
    grid_->DrawInitTable();
  }

  // The colour of pixel k's square in cell (row, column), at the square's middle; the whole
  // square must be of one colour.
  QRgb Square(int row, int column, int k) const {
    // Squares are 3 by 3, five to a glyph row, 2 pixels in from the cell's top-left line: pixel 34
    // of cell (2, 1) spans x 31..33, y 66..68, middle (32, 67).
    const int left = 17 * column + 3 * (k % 5) + 2;
    const int top = 23 * row + 3 * (k / 5) + 2;
    const QImage& canvas = grid_->Canvas();
    // The mask drops alpha so values compare with plain RGB constants.
    const QRgb middle = canvas.pixel(left + 1, top + 1) & 0xFFFFFF;
    for (int y = top; y < top + 3; ++y)
      for (int x = left; x < left + 3; ++x)
        EXPECT_EQ(canvas.pixel(x, y) & 0xFFFFFF, middle) << "square " << k << " at " << x << "," << y;
    return middle;
  }

  static void Press(QWidget* target, Qt::MouseButton button, QPoint at) {
    // Only a press is sent, the button given as both the pressed and the held buttons.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), target->mapToGlobal(QPointF(at)),
                      button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
  }
  void ClickGrid(Qt::MouseButton button, int x, int y) {
    Press(const_cast<QWidget*>(&grid_->GridImage()), button, {x, y});
  }
  void ClickPicture(int number, Qt::MouseButton button = Qt::LeftButton) {
    // Pictures are numbered from 1 here, pixels from 0.
    Press(&editor_->PixelPicture(number - 1), button, {5, 5});
  }

  test::TempFolder folder_;
  test::CacheHome cache_;
  FontTable table_;
  QWidget window_;
  FontGrid* grid_;
  std::unique_ptr<TForm2> editor_;
};

TEST_F(FontGridTest, EmptyGridHasItsLinesAndWhiteCells) {
  const QImage& canvas = grid_->Canvas();
  // 16 cells of 17 and 14 of 23, plus one for each closing line; 136 and 161 are the inner lines
  // at 8 * 17 and 7 * 23.
  ASSERT_EQ(canvas.size(), QSize(273, 323));
  for (int x : {0, 17, 136, 272}) EXPECT_EQ(canvas.pixel(x, 100) & 0xFFFFFF, kBlack) << x;
  for (int y : {0, 23, 161, 322}) EXPECT_EQ(canvas.pixel(100, y) & 0xFFFFFF, kBlack) << y;
  EXPECT_EQ(canvas.pixel(1, 1) & 0xFFFFFF, kUnlitColour);
  EXPECT_EQ(grid_->GridImage().toolTip().toStdString(), kGridHint);
  EXPECT_FALSE(grid_->SelectionFrame().isVisible());
}

TEST_F(FontGridTest, EnabledAndDisabledCellColours) {
  FontCell& a = table_.OfCode(0x41);  // row 2, column 1
  // Pixels pack row by row, eight to a byte from the top bit: pixel 34 is byte 4, mask 0x80 >> 2 =
  // 0x20.
  a.glyph = {0x80, 0, 0, 0, 0x20};    // top left and bottom right
  grid_->DrawFontTable();
  EXPECT_EQ(Square(2, 1, 0), kLitColour);
  EXPECT_EQ(Square(2, 1, 34), kLitColour);
  EXPECT_EQ(Square(2, 1, 1), kUnlitColour);
  // What the grid image shows is the canvas.
  const QImage shown = const_cast<QWidget&>(grid_->GridImage()).grab().toImage();
  // (20, 49) is the middle of pixel 0's square in cell (2, 1), (23, 49) that of pixel 1.
  EXPECT_EQ(shown.pixel(17 + 3, 46 + 3) & 0xFFFFFF, kLitColour);
  EXPECT_EQ(shown.pixel(17 + 6, 46 + 3) & 0xFFFFFF, kUnlitColour);
  // The margin left of the first square and the line are not painted over.
  EXPECT_EQ(grid_->Canvas().pixel(17 + 1, 46 + 3) & 0xFFFFFF, kUnlitColour);
  EXPECT_EQ(grid_->Canvas().pixel(17, 46 + 3) & 0xFFFFFF, kBlack);

  // Disabled after being drawn enabled: the lit squares keep their colour.
  a.disabled = 1;
  // A disabled cell has only its clear-bit squares recoloured; set ones keep what the canvas held.
  grid_->DrawFontTable();
  EXPECT_EQ(Square(2, 1, 0), kLitColour);
  EXPECT_EQ(Square(2, 1, 1), kDisabledColour);
  EXPECT_EQ(Square(2, 1, 33), kDisabledColour);

  // Loaded disabled onto an empty grid: the lit squares stay white.
  const FontTable loaded = table_;
  // EarseTable resets the table itself too, so the copy is put back before drawing.
  grid_->EarseTable();
  EXPECT_EQ(table_, FontTable{});
  table_ = loaded;
  grid_->DrawFontTable();
  EXPECT_EQ(Square(2, 1, 0), kUnlitColour);
  EXPECT_EQ(Square(2, 1, 1), kDisabledColour);
  EXPECT_EQ(Square(0, 0, 1), kUnlitColour) << "other cells are untouched";
}

struct ClickCase {
  QPoint at;
  int row, column;
  const char* title;
};

TEST_F(FontGridTest, ClickSelectsTheCellUnderTheMouse) {
  // The cell is the position divided by 17 or 23, so x 16 is column 0 and x 17 column 1; the title
  // is 0x20 + 16 * row + column, as row 3, column 9 gives 0x59.
  const ClickCase cases[] = {
      {{0, 0}, 0, 0, "0x20"},      {{16, 22}, 0, 0, "0x20"},   {{17, 23}, 1, 1, "0x31"},
      {{271, 0}, 0, 15, "0x2F"},   {{0, 321}, 13, 0, "0xF0"},  {{271, 321}, 13, 15, "0xFF"},
      {{9 * 17 + 5, 3 * 23 + 5}, 3, 9, "0x59"},
  };
  for (const ClickCase& c : cases) {
    ClickGrid(Qt::LeftButton, c.at.x(), c.at.y());
    EXPECT_EQ(editor_->currentRow, c.row) << c.title;
    EXPECT_EQ(editor_->currentColumn, c.column) << c.title;
    EXPECT_EQ(editor_->Title().text().toStdString(), c.title);
    EXPECT_TRUE(editor_->isVisible()) << c.title;
    // The frame lies over the cell, its 2-pixel pen straddling the grid lines.
    EXPECT_TRUE(grid_->SelectionFrame().isVisible());
    // The cell's 17 by 23 grown by one pixel on each side.
    EXPECT_EQ(grid_->SelectionFrame().geometry(),
              QRect(grid_->GridImage().x() + 17 * c.column - 1, 23 * c.row - 1, 19, 25))
        << c.title;
  }
  // The closing grid line is no cell: nothing changes.
  ClickGrid(Qt::LeftButton, 272, 5);
  // x 272 and y 322 lie on the closing lines, so row 3, column 9 stays selected.
  ClickGrid(Qt::RightButton, 5, 322);
  EXPECT_EQ(editor_->Title().text().toStdString(), "0x59");
  EXPECT_EQ(grid_->SelectedRow(), 3);
}

TEST_F(FontGridTest, EditorTogglesPixelsIntoTableGridAndWorkingCopy) {
  ClickGrid(Qt::LeftButton, 17 * 1 + 5, 23 * 2 + 5);  // 0x41
  ClickPicture(1);
  EXPECT_EQ(table_.OfCode(0x41).glyph, (std::array<uint8_t, 5>{0x80, 0, 0, 0, 0}));
  EXPECT_EQ(editor_->PixelTag(0), 1);
  EXPECT_EQ(Square(2, 1, 0), kLitColour);
  // Picture 35 is pixel 34, byte 4's 0x20 bit.
  ClickPicture(35, Qt::RightButton);  // any button toggles
  EXPECT_EQ(table_.OfCode(0x41).glyph, (std::array<uint8_t, 5>{0x80, 0, 0, 0, 0x20}));
  EXPECT_EQ(Square(2, 1, 34), kLitColour);
  // Each toggle rewrites Font.tmp with the whole table.
  EXPECT_EQ(folder_.Read("vfdconfig/Font.tmp"), FormatFontFile(table_));

  ClickPicture(1);
  ClickPicture(35);
  EXPECT_EQ(table_.OfCode(0x41).glyph, (std::array<uint8_t, 5>{}));
  EXPECT_EQ(Square(2, 1, 0), kUnlitColour);
  EXPECT_EQ(Square(2, 1, 34), kUnlitColour);
  EXPECT_EQ(folder_.Read("vfdconfig/Font.tmp"), FormatFontFile(table_));

  // Selecting a cell loads it into the pictures.
  table_.OfCode(0x42).glyph = kFullGlyph;
  ClickGrid(Qt::LeftButton, 17 * 2 + 5, 23 * 2 + 5);
  for (int k = 0; k < kGlyphPixels; ++k) EXPECT_EQ(editor_->PixelTag(k), 1) << k;
}

TEST_F(FontGridTest, PopupMenuActsOnTheSelectedCell) {
  table_.OfCode(0x41).glyph = {1, 2, 3, 4, 0};
  // A right press selects the cell too; the menu's captions and enabled items follow its disabled
  // flag.
  ClickGrid(Qt::RightButton, 17 * 1 + 5, 23 * 2 + 5);
  EXPECT_EQ(grid_->DisableAction().text().toStdString(), "Disable");
  EXPECT_TRUE(grid_->ClearAction().isEnabled());

  // Called directly, on the cell the right press selected; the open editor's tags follow.
  grid_->Fill1Click();
  EXPECT_EQ(table_.OfCode(0x41).glyph, kFullGlyph);
  EXPECT_EQ(editor_->PixelTag(34), 1);
  grid_->Clear1Click();
  EXPECT_EQ(table_.OfCode(0x41).glyph, (std::array<uint8_t, 5>{}));
  EXPECT_EQ(editor_->PixelTag(0), 0);

  ClickGrid(Qt::LeftButton, 17 * 1 + 5, 23 * 2 + 5);
  ASSERT_TRUE(editor_->isVisible());
  // Flips the disabled flag, hiding the editor when it disables.
  grid_->Default1Click();
  EXPECT_EQ(table_.OfCode(0x41).disabled, 1);
  EXPECT_FALSE(editor_->isVisible());
  ClickGrid(Qt::RightButton, 17 * 1 + 5, 23 * 2 + 5);
  EXPECT_EQ(grid_->DisableAction().text().toStdString(), "Enable");
  EXPECT_FALSE(grid_->ClearAction().isEnabled());
  EXPECT_FALSE(grid_->FillAction().isEnabled());
  ClickGrid(Qt::LeftButton, 17 * 1 + 5, 23 * 2 + 5);
  EXPECT_FALSE(editor_->isVisible()) << "a disabled cell is selected but not edited";
  grid_->Default1Click();
  EXPECT_EQ(table_.OfCode(0x41).disabled, 0);

  table_.OfCode(0x50).glyph = {9, 9, 9, 9, 0};
  const FontTable before = table_;
  // true marks every cell disabled and false clears them all, glyphs untouched, so the table ends
  // as before.
  grid_->EnableAll1Click(true);
  for (size_t i = 0; i < table_.cells.size(); ++i) {
    EXPECT_EQ(table_.cells[i].disabled, 1);
    EXPECT_EQ(table_.cells[i].glyph, before.cells[i].glyph);
  }
  grid_->EnableAll1Click(false);
  EXPECT_EQ(table_, before);
  EXPECT_FALSE(folder_.Read("vfdconfig/Font.tmp").size()) << "menu edits do not write Font.tmp";
}

}  // namespace
}  // namespace vfd
