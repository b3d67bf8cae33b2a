#include "ui/logo_page.h"

#include <QBuffer>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <optional>
#include <string>

#include "logo/logo_upload.h"
#include "platform/whole_file.h"

namespace vfd {

namespace {

constexpr int kResizeCornerPx = 5;  // the 5 x 5 corner at the top left of LogoImage
constexpr int kSmallestLogoPx = 1;  // a picture resized past its far corner keeps one pixel
constexpr int kKeyStepLargePx = 10;  // an arrow with Ctrl moves or resizes the picture this far
constexpr int kButtonWidth = 124, kButtonHeight = 30;
constexpr size_t kMaxPictureFileBytes = 32u << 20;  // far beyond any logo, bounded all the same

// Every picture format the toolkit reads here, then all files.
std::string PictureFilter() {
  std::string patterns;
  for (const QByteArray& format : QImageReader::supportedImageFormats())
    patterns += (patterns.empty() ? "*." : ";*.") + format.toLower().toStdString();
  return "Pictures|" + patterns + "|All files|*";
}

QImage CanvasImage(const LogoCanvas& canvas) {
  QImage image(kLogoWidth, kLogoHeight, QImage::Format_ARGB32);
  for (int y = 0; y < kLogoHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kLogoWidth; ++x) line[x] = canvas[CanvasIndex(x, y)];
  }
  return image;
}

LogoPicture PictureOf(const QImage& loaded) {
  const QImage image = loaded.convertToFormat(QImage::Format_ARGB32);
  LogoPicture picture{image.width(), image.height(), {}};
  picture.pixels.reserve(size_t(image.width()) * size_t(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    picture.pixels.insert(picture.pixels.end(), line, line + image.width());
  }
  return picture;
}

// Any picture Qt reads (.bmp as the dialog offers, .png, .jpg, ...), read whole and bounded
// first, so that a pipe or a huge file cannot stall the window. A null image with `why`
// naming the file when it cannot be read.
QImage ReadPicture(const std::string& path, std::string& why) {
  const WholeFile file = ReadWholeFile(path, kMaxPictureFileBytes);
  if (file.error != WholeFileError::kNone) {
    why = file.why;
    return {};
  }
  QImageReader reader;
  QBuffer bytes;
  bytes.setData(file.bytes.data(), qsizetype(file.bytes.size()));
  reader.setDevice(&bytes);
  const QImage image = reader.read();
  if (image.isNull()) {
    why = "Cannot read the picture " + path + ": " + reader.errorString().toStdString() +
          ". Choose a .bmp, .png or .jpg picture.";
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
  LogoImage->setFocusPolicy(Qt::StrongFocus);  // placed by the arrow keys as well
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

void LogoPage::ShowCanvas() { SourceImage->setPixmap(QPixmap::fromImage(CanvasImage(canvas_))); }

LogoPlacement LogoPage::Placement() const {
  return {LogoImage->x() - SourceImage->x(), LogoImage->y() - SourceImage->y(), LogoImage->width(),
          LogoImage->height()};
}

void LogoPage::LoadBitmap_cmdClick() {
  const std::optional<std::string> file = dispatcher_.view().AskFile(false, PictureFilter(), "");
  if (!file) return;
  std::string why;
  const QImage loaded = ReadPicture(*file, why);
  if (loaded.isNull()) {
    dispatcher_.ErrControl(FILE_READ_ERROR, why);  // the page stays as it was
    return;
  }
  canvas_ = WhiteLogoCanvas();
  ShowCanvas();
  picture_ = PictureOf(loaded);
  LogoImage->clear();
  LogoImage->setGeometry(SourceImage->geometry());
  LogoImage->setPixmap(QPixmap::fromImage(loaded));
  LogoImage->show();
  LogoImage->raise();
  dragging = false;
}

void LogoPage::SetToDevice_cmdClick() {
  ComposeLogo(canvas_, picture_, Placement());
  LogoImage->hide();
  ShowCanvas();
  const LogoBuffer buffer = PackLogo(canvas_);
  const Outcome sent = SendLogoToDevice(dispatcher_.deviceLink, buffer,
                                        [this] { dispatcher_.view().ProcessPendingEvents(); });
  if (!sent.Ok()) dispatcher_.ErrControl(sent);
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

// Arrows move the picture a pixel (ten with Ctrl); with Shift they resize it from its
// bottom-right corner, the top-left corner staying.
bool LogoPage::LogoImageKey(int key, Qt::KeyboardModifiers modifiers) {
  int dx = 0, dy = 0;
  switch (key) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: return false;
  }
  const int step = (modifiers & Qt::ControlModifier) ? kKeyStepLargePx : 1;
  dx *= step;
  dy *= step;
  if (modifiers & Qt::ShiftModifier) {
    LogoImage->resize(std::max(LogoImage->width() + dx, kSmallestLogoPx),
                      std::max(LogoImage->height() + dy, kSmallestLogoPx));
  } else {
    LogoImage->move(LogoImage->x() + dx, LogoImage->y() + dy);
  }
  return true;
}

// Pressed like every skinned button; the window's other buttons wait meanwhile.
void LogoPage::PressButton(const SkinPair& button) {
  if (dispatcher_.busy) return;
  dispatcher_.busy = true;
  button.picture->setPixmap(skins_.buttonDown);
  if (&button == &loadButton_) LoadBitmap_cmdClick();
  else SetToDevice_cmdClick();
  button.picture->setPixmap(skins_.button);
  dispatcher_.busy = false;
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
    if (type == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (LogoImageKey(key->key(), key->modifiers())) return true;
    }
    return QWidget::eventFilter(watched, event);
  }
  for (const SkinPair* button : {&loadButton_, &sendButton_}) {
    if (!button->Owns(watched)) continue;
    if (type == QEvent::MouseButtonPress) {
      PressButton(*button);
      return true;
    }
    if (type == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) break;
      PressButton(*button);
      return true;
    }
    if (type == QEvent::MouseButtonRelease) return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vfd
