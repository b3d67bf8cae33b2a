#include "ui/logo_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <optional>
#include <string>

#include "ui/picture_file.h"

namespace vfd {

namespace {

constexpr int kResizeCornerPx = 5;  // the 5 x 5 corner at the top left of LogoImage
constexpr int kSmallestLogoPx = 1;  // a picture resized past its far corner keeps one pixel
constexpr int kButtonWidth = 124, kButtonHeight = 30;
constexpr char kBitmapFilter[] = "bmp file|*.bmp";

QImage CanvasImage(const LogoCanvas& canvas) {
  QImage image(kLogoWidth, kLogoHeight, QImage::Format_ARGB32);
  for (int y = 0; y < kLogoHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kLogoWidth; ++x) line[x] = canvas[CanvasIndex(x, y)];
  }
  return image;
}

}  // namespace

LogoPage::LogoPage(QWidget* tab, Dispatcher& dispatcher, const Skins& skins)
    : QWidget(tab), dispatcher_(dispatcher), skins_(skins) {
  setObjectName(QStringLiteral("LogoPage"));
  setGeometry(0, 0, 590, 470);
  GroupBox9 = new QGroupBox(this);
  GroupBox9->setObjectName(QStringLiteral("GroupBox9"));
  GroupBox9->setGeometry(10, 10, 420, 170);
  GroupBox9->setStyleSheet(QStringLiteral("QGroupBox { background: silver; }"));

  SourceImage = new QLabel(GroupBox9);
  SourceImage->setObjectName(QStringLiteral("SourceImage"));
  SourceImage->setGeometry(90, 53, kLogoWidth, kLogoHeight);
  LogoImage = new QLabel(GroupBox9);
  LogoImage->setObjectName(QStringLiteral("LogoImage"));
  LogoImage->setGeometry(SourceImage->geometry());
  LogoImage->setScaledContents(true);
  LogoImage->setMouseTracking(true);  // the corner is found while no button is held
  LogoImage->installEventFilter(this);
  LogoImage->hide();
  ShowCanvas();

  loadButton_ = MakeSkinPair(this, 450, 20, kButtonWidth, kButtonHeight,
                             QStringLiteral("LoadBitmap_cmd"), QStringLiteral("LoadBitmap_lbl"),
                             QStringLiteral("Load Bitmap"));
  sendButton_ = MakeSkinPair(this, 450, 60, kButtonWidth, kButtonHeight,
                             QStringLiteral("SetToDevice_cmd"), QStringLiteral("SetToDevice_lbl"),
                             QStringLiteral("Set to Device"));
  for (const SkinPair* button : {&loadButton_, &sendButton_}) {
    button->picture->setPixmap(skins_.button);
    button->picture->installEventFilter(this);
    button->caption->installEventFilter(this);
  }
}

void LogoPage::ShowCanvas() {
  SourceImage->setPixmap(QPixmap::fromImage(CanvasImage(dispatcher_.LogoFrame())));
}

LogoPlacement LogoPage::Placement() const {
  return {LogoImage->x() - SourceImage->x(), LogoImage->y() - SourceImage->y(), LogoImage->width(),
          LogoImage->height()};
}

void LogoPage::LoadBitmap_cmdClick() {
  const std::optional<std::string> file = dispatcher_.view().AskFile(false, kBitmapFilter, "");
  if (!file) return;
  std::string why;
  const QImage loaded = ReadPictureImage(*file, why);
  if (loaded.isNull()) {
    dispatcher_.ErrControl(FILE_READ_ERROR, why);  // the page stays as it was
    return;
  }
  dispatcher_.ClearLogoFrame();
  ShowCanvas();
  picture_ = PictureOf(loaded);
  LogoImage->clear();
  LogoImage->setGeometry(SourceImage->geometry());
  LogoImage->setPixmap(QPixmap::fromImage(loaded));
  LogoImage->show();
  LogoImage->raise();
  dragging = false;
}

// The dispatcher composes the frame and sends it; the page shows the composed frame while
// the pages go out.
void LogoPage::SetToDevice_cmdClick() {
  const LogoPlacement placement = Placement();
  LogoImage->hide();
  dispatcher_.SendLogo(picture_, placement);
}

void LogoPage::LogoImageMouseDown(int x, int y) {
  if (!inResizeCorner) dragging = true;
  dragStartX = x;
  dragStartY = y;
  pressed = true;
}

void LogoPage::LogoImageMouseMove(int x, int y) {
  if (dragging) LogoImage->move(LogoImage->x() + x - dragStartX, LogoImage->y() + y - dragStartY);
  if (!pressed) {
    LogoImage->unsetCursor();
    inResizeCorner = false;
  }
  if (x < kResizeCornerPx && y < kResizeCornerPx) {
    LogoImage->setCursor(Qt::SizeFDiagCursor);
    inResizeCorner = true;
  } else {
    LogoImage->setCursor(Qt::SizeAllCursor);
  }
  if (inResizeCorner && pressed) {
    // The top-left corner follows the pointer; the picture keeps at least one pixel.
    const int dx = std::min(x, LogoImage->width() - kSmallestLogoPx);
    const int dy = std::min(y, LogoImage->height() - kSmallestLogoPx);
    LogoImage->setGeometry(LogoImage->x() + dx, LogoImage->y() + dy, LogoImage->width() - dx,
                           LogoImage->height() - dy);
  }
}

void LogoPage::LogoImageMouseUp() {
  dragging = false;
  pressed = false;
}

bool LogoPage::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == LogoImage) {
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
        type == QEvent::MouseButtonRelease) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (type == QEvent::MouseButtonPress) LogoImageMouseDown(at.x(), at.y());
      if (type == QEvent::MouseMove) LogoImageMouseMove(at.x(), at.y());
      if (type == QEvent::MouseButtonRelease) LogoImageMouseUp();
      return true;
    }
    return QWidget::eventFilter(watched, event);
  }
  for (SkinPair* button : {&loadButton_, &sendButton_}) {
    if (!button->Owns(watched)) continue;
    if (type == QEvent::MouseButtonPress) {
      // Pressed like every skinned button; the window's other buttons wait meanwhile.
      if (!dispatcher_.BeginAction()) return true;
      button->picture->setPixmap(skins_.buttonDown);
      if (button == &loadButton_) LoadBitmap_cmdClick();
      else SetToDevice_cmdClick();
      button->picture->setPixmap(skins_.button);
      dispatcher_.EndAction();
      return true;
    }
    if (type == QEvent::MouseButtonRelease) return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vfd
