// The "LOGO Setting" page (TabSheet4): a loaded picture (LogoImage) is moved and sized over the
// 240 x 64 frame (SourceImage), then "Set to Device" composes it into the frame, takes the
// one-bit image and sends it. "Load Bitmap" whitens the frame and starts over.
//
// Mouse on LogoImage, in its own coordinates: a press outside the 5 x 5 corner at its top left
// moves the picture with the pointer; a press inside the corner resizes it while the button is
// held, the top-left corner following the pointer and the bottom-right corner staying. The
// keyboard does the same with the arrows (Shift resizes, Ctrl takes ten pixels a step).
#pragma once

#include <QWidget>

#include "logo/logo_compose.h"
#include "control/dispatcher.h"
#include "ui/skin_button.h"

class QGroupBox;
class QLabel;

namespace vfd {

class LogoPage final : public QWidget {
 public:
  // The buttons run outside the dispatcher's button table: "Set to Device" calls its logo
  // function; both hold busy (no other button starts while the logo goes out).
  LogoPage(QWidget* tab, Dispatcher& dispatcher, const Skins& skins);

  void LoadBitmap_cmdClick();
  void SetToDevice_cmdClick();
  void LogoImageMouseDown(int x, int y);
  void LogoImageMouseMove(int x, int y);
  void LogoImageMouseUp();
  // Arrow keys on LogoImage; false for other keys.
  bool LogoImageKey(int key, Qt::KeyboardModifiers modifiers);

  QLabel* SourceImage = nullptr;
  QLabel* LogoImage = nullptr;
  // The composed frame as SourceImage shows it.
  const LogoCanvas& Canvas() const { return dispatcher_.LogoFrame(); }
  // SourceImage shows the dispatcher's logo frame.
  void ShowCanvas();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  LogoPlacement Placement() const;
  void PressButton(const SkinPair& button);

  Dispatcher& dispatcher_;
  const Skins& skins_;
  QGroupBox* GroupBox9 = nullptr;
  SkinPair loadButton_;
  SkinPair sendButton_;
  LogoPicture picture_;  // the loaded file; empty until one is loaded

  bool dragging = false;
  bool pressed = false;
  bool inResizeCorner = false;
  int dragStartX = 0;
  int dragStartY = 0;
};

}  // namespace vfd
