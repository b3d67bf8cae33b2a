/*
 * Shows the font table as a grid of glyph cells on an off-screen image and lets the user select
 * and change cells. The constructor builds the two label strips, the GridCanvas that shows
 * canvas_, a hidden selection frame and a popup menu. Clicks and keys on the canvas reach
 * SetFocusOnTable and GridKey. These select a cell through SelectCell, then open the glyph editor
 * or the menu. The editor reports each changed pixel back to DrawTable, which repaints one square,
 * updates the shared table and saves the working copy.
 */
#include "ui/font_grid.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>

#include "font/working_copy.h"
#include "platform/debug_trace.h"
#include "ui/glyph_editor.h"
#include "ui/grid_scaling.h"

namespace vfd {
namespace {

// A cell's code is its row digit followed by its column digit. Row 0 holds 0x20..0x2F, and row 3,
// column 10 is 0x5A.
constexpr char kColumnDigits[] = "0123456789ABCDEF";
constexpr char kRowDigits[] = "23456789ABCDEF";
constexpr int kLabelStrip = 16;  // width of the row labels, height of the column labels
constexpr QPoint kColumnLabelAt{3, 0};  // + (17 c, 0) on the column strip
constexpr QPoint kRowLabelAt{2, 3};     // + (0, 23 r) on the row strip
constexpr int kFramePenWidth = 2;
constexpr int kEditorGap = 10;  // the editor sits this far right of and below the window's top

using PressHandler = std::function<void(Qt::MouseButton, int, int)>;
using KeyHandler = std::function<bool(const QKeyEvent&)>;

// A picture that hands its mouse-downs on: the grid image and the selection frame.
class Pressable : public QWidget {
 public:
  // onPress gets the button and the press position in this widget's coordinates.
  Pressable(QWidget* parent, PressHandler onPress) : QWidget(parent), onPress_(std::move(onPress)) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    onPress_(event->button(), at.x(), at.y());
  }

 private:
  PressHandler onPress_;
};

// The grid takes the keyboard focus (Tab, a click) and hands its keys on.
class GridCanvas final : public Pressable {
 public:
  GridCanvas(QWidget* parent, const QImage& canvas, PressHandler onPress, KeyHandler onKey)
      : Pressable(parent, std::move(onPress)), canvas_(canvas), onKey_(std::move(onKey)) {
    // StrongFocus lets the grid take the focus both by Tab and by click.
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // At a whole device pixel ratio the image is drawn as it is. At a fractional one, GridAtScale
    // supplies a version for that ratio.
    const qreal scale = devicePixelRatioF();
    QPainter painter(this);
    if (scale == std::floor(scale)) {
      painter.drawImage(0, 0, canvas_);  // whole multiples keep every line even
    } else {
      painter.drawImage(0, 0, GridAtScale(canvas_, kFontColumns, kCellWidth, kFontRows,
                                          kCellHeight, scale));
    }
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Keys that GridKey does not take go to the normal widget handling.
    if (!onKey_(*event)) Pressable::keyPressEvent(event);
  }

 private:
  // Refers to FontGrid's image, so every paint shows its current content without a copy.
  const QImage& canvas_;
  KeyHandler onKey_;
};

// Blue pen of width 2 in mask mode (the pen's colour and-ed with what lies below), drawn
// inside the frame, clear brush.
class FrameShape final : public Pressable {
 public:
  using Pressable::Pressable;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The pen colour is and-ed with the pixels beneath: over white the frame shows blue, and over
    // the black grid lines it stays black.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.setPen(QPen(Qt::blue, kFramePenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const int inset = kFramePenWidth / 2;
    // Inset by half the pen width (1), the 2-pixel stroke lies wholly inside the widget, which is
    // 2 pixels larger than a cell.
    p.drawRect(QRect(inset, inset, width() - kFramePenWidth, height() - kFramePenWidth));
  }
};

// Enabled cells get the lit or unlit colour. A disabled cell gets kDisabledColour, painted on its
// unlit pixels only.
QRgb PixelColour(const FontCell& cell, int k, bool* paint) {
  const bool lit = PixelLit(cell, k);
  *paint = !(cell.disabled && lit);  // a disabled cell leaves its lit pixels as they are
  if (cell.disabled) return kDisabledColour;
  return lit ? kLitColour : kUnlitColour;
}

}  // namespace

FontGrid::FontGrid(FontTable& table, QWidget* parent)
    : QWidget(parent), table_(table), canvas_(kGridWidth, kGridHeight, QImage::Format_RGB32) {
  setObjectName(QStringLiteral("FontGrid"));
  // The grid has the row label strip on its left and the column label strip below it.
  setFixedSize(kLabelStrip + kGridWidth, kGridHeight + kLabelStrip);
  Image26 = new QLabel(this);
  Image26->setObjectName(QStringLiteral("Image26"));
  Image26->setGeometry(0, 0, kLabelStrip, kGridHeight);
  Image17 = new GridCanvas(
      this, canvas_, [this](Qt::MouseButton b, int x, int y) { SetFocusOnTable(b, x, y); },
      [this](const QKeyEvent& key) { return GridKey(key); });
  Image17->setObjectName(QStringLiteral("Image17"));
  Image17->setGeometry(kLabelStrip, 0, kGridWidth, kGridHeight);
  Image17->setToolTip(QString::fromLatin1(kGridHint));
  Image27 = new QLabel(this);
  Image27->setObjectName(QStringLiteral("Image27"));
  Image27->setGeometry(kLabelStrip, kGridHeight, kGridWidth, kLabelStrip);
  Shape6 = new FrameShape(this, [this](Qt::MouseButton b, int x, int y) {
    Shape6MouseDown(b, x, y);
  });
  Shape6->setObjectName(QStringLiteral("Shape6"));
  // Stays hidden until a cell is selected; GridKey tests isHidden to know whether a selection is
  // showing.
  Shape6->hide();
  BuildMenu();
  DrawLabels();
}

void FontGrid::AttachEditor(TForm2& editor) {
  editor_ = &editor;
  // The editor calls back for each pixel it changes, and DrawTable's result is dropped here.
  editor.SetPixelHandler([this](int column, int row, bool on, int pixelRow, int pixelColumn) {
    DrawTable(column, row, on, pixelRow, pixelColumn);  // a failed save is in the trace
  });
  // Leaving the editor by keyboard brings the keyboard back to the grid.
  editor.SetLeaveHandler([this] {
    // The main window is activated before the canvas takes the focus, so that the keys reach it.
    window()->activateWindow();
    Image17->setFocus(Qt::OtherFocusReason);
  });
}

void FontGrid::BuildMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // PrepareMenu sets this item's text to "Disable" or "Enable" for the selected cell.
  Default1 = PopupMenu1->addAction(QStringLiteral("Disable"), this, &FontGrid::Default1Click);
  Clear1 = PopupMenu1->addAction(QStringLiteral("Clear"), this, &FontGrid::Clear1Click);
  Fill1 = PopupMenu1->addAction(QStringLiteral("Fill"), this, &FontGrid::Fill1Click);
  PopupMenu1->addSeparator();
  // One handler serves both items: "Enable All" passes false and "Disable All" passes true.
  PopupMenu1->addAction(QStringLiteral("Enable All"), this, [this] { EnableAll1Click(false); });
  PopupMenu1->addAction(QStringLiteral("Disable All"), this, [this] { EnableAll1Click(true); });
}

void FontGrid::DrawLabels() {
  QImage rows(kLabelStrip, kGridHeight, QImage::Format_RGB32);
  QImage columns(kGridWidth, kLabelStrip, QImage::Format_RGB32);
  // Both strips are filled with the window background, so only the digits stand out.
  const QColor background = palette().color(QPalette::Window);
  rows.fill(background);
  columns.fill(background);
  QPainter rowPainter(&rows);
  QPainter columnPainter(&columns);
  const QFontMetrics metrics(font());
  for (int i = 0; i < kFontColumns; ++i) {
    // The baseline sits one ascent below the top; column i starts at x 3 + i·kCellWidth.
    const QPoint at = kColumnLabelAt + QPoint(kCellWidth * i, metrics.ascent());
    columnPainter.drawText(at, QString(QLatin1Char(kColumnDigits[i])));
  }
  for (int i = 0; i < kFontRows; ++i) {
    const QPoint at = kRowLabelAt + QPoint(0, kCellHeight * i + metrics.ascent());
    rowPainter.drawText(at, QString(QLatin1Char(kRowDigits[i])));
  }
  // Both painters are ended before their images become pixmaps.
  rowPainter.end();
  columnPainter.end();
  Image26->setPixmap(QPixmap::fromImage(rows));
  Image27->setPixmap(QPixmap::fromImage(columns));
}

void FontGrid::DrawInitTable() {
  canvas_.fill(Qt::white);
  // The loops run to <=, so the closing line on the right and the one at the bottom are drawn as
  // well.
  for (int i = 0; i <= kFontColumns; ++i)
    for (int y = 0; y < kGridHeight; ++y) canvas_.setPixel(kCellWidth * i, y, qRgb(0, 0, 0));
  for (int i = 0; i <= kFontRows; ++i)
    for (int x = 0; x < kGridWidth; ++x) canvas_.setPixel(x, kCellHeight * i, qRgb(0, 0, 0));
  Image17->update();
}

void FontGrid::PaintSquare(int row, int column, int k, QRgb colour) {
  // Pixel k lies at glyph column k % kGlyphWidth and glyph row k / kGlyphWidth. Each is a
  // kPixelSquare square, offset by kCellMargin inside the cell. For example, k = kGlyphWidth + 1
  // is the second square of the second row.
  const int left = kCellWidth * column + kPixelSquare * (k % kGlyphWidth) + kCellMargin;
  const int top = kCellHeight * row + kPixelSquare * (k / kGlyphWidth) + kCellMargin;
  for (int y = top; y < top + kPixelSquare; ++y) {
    auto* line = reinterpret_cast<QRgb*>(canvas_.scanLine(y));
    // The top byte is forced to 0xFF, since RGB32 pixels must be opaque.
    for (int x = left; x < left + kPixelSquare; ++x) line[x] = 0xFF000000u | colour;
  }
}

void FontGrid::PaintCell(int row, int column) {
  const FontCell& cell = table_.At(row, column);
  for (int k = 0; k < kGlyphPixels; ++k) {
    // PixelColour clears paint for the squares that must keep their colour.
    bool paint = true;
    const QRgb colour = PixelColour(cell, k, &paint);
    if (paint) PaintSquare(row, column, k, colour);
  }
}

void FontGrid::DrawFontTable() {
  DebugTrace("DrawFontTable();");
  for (int row = 0; row < kFontRows; ++row)
    for (int column = 0; column < kFontColumns; ++column) PaintCell(row, column);
  // A single repaint request follows the whole pass over the cells.
  Image17->update();
}

ResultCode FontGrid::DrawTable(int column, int row, bool on, int pixelRow, int pixelColumn) {
  // The screen square is painted first, then the table is changed. The working copy is saved last,
  // and its result is returned.
  const int k = PixelIndex(pixelRow, pixelColumn);
  PaintSquare(row, column, k, on ? kLitColour : kUnlitColour);
  Image17->update();
  SetPixel(table_.At(row, column), k, on);
  return SaveFontWorkingCopy(table_);
}

void FontGrid::EarseTable() {
  // The editor is hidden first, so it shows no glyph of the table being cleared.
  HideEditor();
  // The table returns to its default-constructed state, and the canvas to empty cells.
  table_ = FontTable{};
  DrawInitTable();
}

void FontGrid::HideSelection() { Shape6->hide(); }

void FontGrid::HideEditor() {
  if (editor_) editor_->hide();
}

void FontGrid::SetFocusOnTable(Qt::MouseButton button, int x, int y) {
  // The cell size comes from the canvas's present width. With cells 17 pixels wide, x 272 gives
  // column 16, which equals kFontColumns and is rejected below.
  const int column = x / (Image17->width() / kFontColumns);
  const int row = y / (Image17->height() / kFontRows);
  // The closing grid line (x 272, y 322) belongs to no cell.
  if (x < 0 || y < 0 || column >= kFontColumns || row >= kFontRows) return;
  Image17->setFocus(Qt::MouseFocusReason);  // the keys now work the grid, not the last button
  SelectCell(row, column);
  if (button == Qt::LeftButton) {
    ShowEditorForSelection();
  } else {
    PrepareMenu();
    OpenMenuAt(Image17->mapToGlobal(QPoint(x, y)));
  }
  // The second number is 0 for the left button, 1 for the right and 2 for any other; the first is
  // always 0.
  DebugTrace("Click (L:%d):: %d", 0, button == Qt::LeftButton ? 0 : button == Qt::RightButton ? 1 : 2);
}

// The frame over the cell, the editor's title, cell and place.
void FontGrid::SelectCell(int row, int column) {
  selectedRow_ = row;
  selectedColumn_ = column;

  const int half = kFramePenWidth / 2;
  // The frame is moved up and left by 1 and made 2 pixels larger than the cell, so its stroke
  // covers the cell's grid lines.
  Shape6->setGeometry(Image17->x() + kCellWidth * column - half,
                      Image17->y() + kCellHeight * row - half, kCellWidth + kFramePenWidth,
                      kCellHeight + kFramePenWidth);
  Shape6->show();
  Shape6->raise();

  if (editor_) {
    // The title is the cell's code in hex: row 3, column 10 gives "0x5A".
    editor_->SetTitle(QStringLiteral("0x%1%2")
                          .arg(QLatin1Char(kRowDigits[row]))
                          .arg(QLatin1Char(kColumnDigits[column])));
    editor_->currentColumn = column;
    editor_->currentRow = row;
    editor_->InitialFont(Selected());
    const QRect main = window()->geometry();
    // The editor is placed 10 pixels right of the main window's right edge and 10 below its top.
    editor_->move(main.x() + main.width() + kEditorGap, main.y() + kEditorGap);
  }
}

// Arrows move the selection (the first one selects the cell last chosen), Enter or Space
// opens the editor with the keyboard in it, the menu key or Shift+F10 opens the menu.
bool FontGrid::GridKey(const QKeyEvent& key) {
  // Arrows start from the last selected cell, which is kept while the frame is hidden. The clamps
  // stop at the edges, so Up in row 0 stays in row 0.
  int row = selectedRow_, column = selectedColumn_;
  switch (key.key()) {
    case Qt::Key_Left: column = std::max(column - 1, 0); break;
    case Qt::Key_Right: column = std::min(column + 1, kFontColumns - 1); break;
    case Qt::Key_Up: row = std::max(row - 1, 0); break;
    case Qt::Key_Down: row = std::min(row + 1, kFontRows - 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (Shape6->isHidden()) SelectCell(row, column);
      ShowEditorForSelection();
      if (editor_ && editor_->isVisible()) editor_->TakeKeyboard();
      return true;
    case Qt::Key_Menu:
    case Qt::Key_F10:
      // F10 counts only with Shift alone; any other F10 goes to the normal key handling.
      if (key.key() == Qt::Key_F10 && key.modifiers() != Qt::ShiftModifier) return false;
      if (Shape6->isHidden()) SelectCell(row, column);
      PrepareMenu();
      OpenMenuAt(Shape6->mapToGlobal(Shape6->rect().center()));
      return true;
    default:
      return false;
  }
  // Arrows held with any modifier other than the keypad flag are passed on, so keypad arrows still
  // move.
  if (key.modifiers() & ~Qt::KeypadModifier) return false;
  SelectCell(row, column);
  // An open editor closes when the move lands on a disabled cell. On an enabled cell it stays
  // open, and SelectCell has already loaded the new glyph.
  if (editor_ && editor_->isVisible() && Selected().disabled) editor_->hide();
  return true;
}

// A press on the frame acts on the cell already selected, so no new selection is made.
void FontGrid::Shape6MouseDown(Qt::MouseButton button, int x, int y) {
  if (button == Qt::LeftButton) {
    ShowEditorForSelection();
    return;
  }
  PrepareMenu();
  OpenMenuAt(Shape6->mapToGlobal(QPoint(x, y)));
}

void FontGrid::ShowEditorForSelection() {
  if (!editor_) return;
  // A disabled cell never shows the editor; an enabled one shows it with the glyph SelectCell gave
  // it.
  if (Selected().disabled)
    editor_->hide();
  else
    editor_->show();
}

void FontGrid::PrepareMenu() {
  const bool disabled = Selected().disabled != 0;
  Default1->setText(disabled ? QStringLiteral("Enable") : QStringLiteral("Disable"));
  Clear1->setEnabled(!disabled);
  Fill1->setEnabled(!disabled);
  // An editor left open over a cell that is now disabled is closed before the menu shows.
  if (disabled) HideEditor();
}

void FontGrid::OpenMenuAt(const QPoint& global) { PopupMenu1->popup(global); }

void FontGrid::Default1Click() {
  FontCell& cell = Selected();
  // The flag toggles between 0 and 1; the glyph itself is kept.
  cell.disabled = cell.disabled ? 0 : 1;
  if (cell.disabled) HideEditor();
  DrawFontTable();
}

void FontGrid::Clear1Click() {
  // The editor gets the emptied glyph at once, and the whole table is redrawn.
  Selected().glyph = {};
  if (editor_) editor_->InitialFont(Selected());
  DrawFontTable();
}

void FontGrid::Fill1Click() {
  // As with Clear, the editor is refreshed with the full glyph before the redraw.
  Selected().glyph = kFullGlyph;
  if (editor_) editor_->InitialFont(Selected());
  DrawFontTable();
}

void FontGrid::EnableAll1Click(bool disable) {
  // Sets only the flags; every glyph keeps its pixels and shows again once enabled.
  for (FontCell& cell : table_.cells) cell.disabled = disable ? 1 : 0;
  DrawFontTable();
}

}  // namespace vfd
