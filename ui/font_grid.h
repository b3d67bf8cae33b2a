// The grid of the "User Defined Font" tab: all 224 user-defined characters at once, 14 rows
// of 16 cells of 17 by 23 pixels, with the low hex digit of the code below each column and
// the high digit left of each row. A click selects a cell (the blue frame Shape6) and opens
// it in the glyph editor TForm2 (left button) or the pop-up menu (other buttons). The grid
// takes the keyboard focus: arrows move the selection, Enter opens the editor.
//
// The grid image keeps what was painted on it: a disabled cell paints only its unlit pixels
// (grey), so its lit pixels keep whatever colour the canvas had.
#pragma once

#include <QImage>
#include <QWidget>

#include "device/result_code.h"
#include "font/font_table.h"

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;

namespace vfd {

class TForm2;

// Grid geometry and colours, in grid-image pixels.
inline constexpr int kCellWidth = 17;
inline constexpr int kCellHeight = 23;
inline constexpr int kGridWidth = kCellWidth * kFontColumns + 1;  // 273
inline constexpr int kGridHeight = kCellHeight * kFontRows + 1;   // 323
inline constexpr int kPixelSquare = 3;
inline constexpr int kCellMargin = 2;  // the grid line included
inline constexpr QRgb kLitColour = 0x6C6C6C;
inline constexpr QRgb kUnlitColour = 0xFFFFFF;
inline constexpr QRgb kDisabledColour = 0x9C9C9C;

inline constexpr char kGridHint[] =
    "Right click to setup fonts. Left click to edit fonts. Disable option for using default font.";

class FontGrid final : public QWidget {
 public:
  FontGrid(FontTable& table, QWidget* parent);

  // The editor joins after the main window is made (start-up order); until then clicks only
  // select.
  void AttachEditor(TForm2& editor);

  void DrawInitTable();
  void DrawFontTable();
  // A pixel toggled in the editor: paints it, changes the table, saves Font.tmp; returns the
  // save's result.
  ResultCode DrawTable(int column, int row, bool on, int pixelRow, int pixelColumn);
  // Hides the editor, zeroes the table, draws the empty grid.
  void EarseTable();
  // Hides the selection frame (every dispatcher function, every page change).
  void HideSelection();
  void HideEditor();

  // Mouse-down on the grid image, at x, y in its pixels.
  void SetFocusOnTable(Qt::MouseButton button, int x, int y);
  // Mouse-down on the selection frame, at x, y in its pixels.
  void Shape6MouseDown(Qt::MouseButton button, int x, int y);
  void Default1Click();
  void Clear1Click();
  void Fill1Click();
  void EnableAll1Click(bool disable);

  // For tests and the benchmark.
  const QImage& Canvas() const { return canvas_; }
  QWidget& GridImage() const { return *Image17; }
  const QWidget& SelectionFrame() const { return *Shape6; }
  QMenu& PopupMenu() const { return *PopupMenu1; }
  QAction& DisableAction() const { return *Default1; }
  QAction& ClearAction() const { return *Clear1; }
  QAction& FillAction() const { return *Fill1; }
  int SelectedRow() const { return selectedRow_; }
  int SelectedColumn() const { return selectedColumn_; }

 private:
  void BuildMenu();
  void SelectCell(int row, int column);
  bool GridKey(const QKeyEvent& key);
  void DrawLabels();
  void PaintSquare(int row, int column, int k, QRgb colour);
  void PaintCell(int row, int column);
  void PrepareMenu();
  void ShowEditorForSelection();
  void OpenMenuAt(const QPoint& global);
  FontCell& Selected() { return table_.At(selectedRow_, selectedColumn_); }

  FontTable& table_;
  TForm2* editor_ = nullptr;
  QImage canvas_;
  QWidget* Image17;   // the grid
  QLabel* Image26;    // row labels, left of the grid
  QLabel* Image27;    // column labels, below the grid
  QWidget* Shape6;    // the selection frame
  QMenu* PopupMenu1;
  QAction* Default1;
  QAction* Clear1;
  QAction* Fill1;
  int selectedRow_ = 0;
  int selectedColumn_ = 0;
};

}  // namespace vfd
