// TForm2, the glyph editor: a small borderless window beside the main window that shows one
// cell of the font table as 35 clickable pixel pictures (res/Font_Draw.jpg lit,
// res/Font_Empty.jpg unlit). A click toggles a pixel and hands it to the font grid
// (onPixel), which paints it, changes the table and saves Font.tmp. The grid opens, places,
// fills and hides the window; the user drags it by its background or title.
//
// Keyboard: the grid hands the keyboard over (Enter on a cell); arrows move a marked pixel,
// Space toggles it, Enter gives the keyboard back to the grid, Escape closes the editor and
// gives it back.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "font/font_table.h"

class QLabel;

namespace vfd {

class TForm2 final : public QWidget {
 public:
  // (column, row, on, pixel row, pixel column) of the toggled pixel.
  using PixelHandler = std::function<void(int, int, bool, int, int)>;

  explicit TForm2(const QString& resDir, QWidget* parent = nullptr);

  // Loads cell: every picture shows its pixel and its tag follows.
  void InitialFont(const FontCell& cell);
  // Mouse-down on a pixel picture, any button: toggles it and reports it through onPixel.
  void DrawFont(QLabel* sender);

  void SetTitle(const QString& text);
  void SetPixelHandler(PixelHandler handler) { onPixel_ = std::move(handler); }
  // Called when the keyboard leaves the editor (Enter, Escape).
  void SetLeaveHandler(std::function<void()> handler) { onLeave_ = std::move(handler); }
  // Activates the window and puts the keyboard on its marked pixel.
  void TakeKeyboard();

  // The cell being edited; also the grid's selected cell.
  int currentColumn = 0;
  int currentRow = 0;

  // For tests: the picture of pixel k (0..34), its tag (1 lit, 0 unlit), the title.
  QLabel& PixelPicture(int k) const { return *pixelImages_[static_cast<size_t>(k)]; }
  int PixelTag(int k) const;
  const QLabel& Title() const { return *Label1; }
  int MarkedPixel() const { return cursor_; }
  const QWidget& PixelMark() const { return *pixelMark_; }

 protected:
  // FormMouseDown: the left button on the background or the title starts a window drag.
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Shows the lit or unlit picture; false (the picture unchanged) when it cannot be loaded.
  bool ShowPixel(QLabel& picture, bool lit);
  void MarkPixel(int k);

  const QString resDir_;
  QLabel* Label1;
  std::array<QLabel*, kGlyphPixels> pixelImages_{};
  PixelHandler onPixel_;
  std::function<void()> onLeave_;
  QWidget* pixelMark_;  // the frame over the marked pixel, shown while the editor has the keys
  int cursor_ = 0;      // the marked pixel, k = 5 r + c
};

}  // namespace vfd
