// The "LOGO Setting" page (TabSheet4): a loaded picture (LogoImage) is moved and sized over the
// 240 x 64 frame (SourceImage), then "Set to Device" composes it into the frame, takes the
// one-bit image and sends it. "Load Bitmap" whitens the frame and starts over.
//
// Mouse on LogoImage, in its own coordinates: a press outside the 5 x 5 corner at its top left
// moves the picture with the pointer; a press inside the corner resizes it while the button is
// held, the top-left corner following the pointer and the bottom-right corner staying.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "logo/logo_compose.h"
#include "logo/logo_upload.h"
#include "ui/skin_button.h"

class QGroupBox;
class QLabel;

namespace vfd {

class LogoPage final : public QWidget {
 public:
  // What the page needs from the window.
  struct Services {
    const Skins& skins;
    // The open dialog for the given filter; nothing when the user cancelled.
    std::function<std::optional<std::string>(const QString& filter)> askFile;
    // Sends the buffer to the connected display; the window processes its messages between
    // pages.
    std::function<LogoUploadResult(const LogoBuffer& buffer)> send;
    // Shows catalogue entry `code` with a detail line.
    std::function<void(int code, const std::string& detail)> report;
    // The window's busy flag: no other button starts while the logo goes out.
    bool& busy;
  };

  LogoPage(QWidget* tab, Services services);

  void LoadBitmap_cmdClick();
  void SetToDevice_cmdClick();
  void LogoImageMouseDown(int x, int y);
  void LogoImageMouseMove(int x, int y);
  void LogoImageMouseUp();

  QLabel* SourceImage = nullptr;
  QLabel* LogoImage = nullptr;
  // The composed frame as SourceImage shows it.
  const LogoCanvas& Canvas() const { return canvas_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowCanvas();
  LogoPlacement Placement() const;

  Services services_;
  QGroupBox* GroupBox9 = nullptr;
  SkinPair loadButton_;
  SkinPair sendButton_;
  LogoCanvas canvas_ = WhiteLogoCanvas();
  LogoPicture picture_;  // the loaded file; empty until one is loaded

  bool dragging = false;
  bool pressed = false;
  bool inResizeCorner = false;
  int dragStartX = 0;
  int dragStartY = 0;
};

}  // namespace vfd
