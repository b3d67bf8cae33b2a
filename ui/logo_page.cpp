/*
 * Lets the user load a picture file, place and size it over the device's logo frame with the mouse
 * or the arrow keys, and hand the result to the dispatcher to send. SourceImage shows the
 * dispatcher's frame. LogoImage is a scaled label laid over it in the same group box and carries
 * the loaded picture; its offset from SourceImage and its size become the LogoPlacement.
 * eventFilter routes mouse and key events on LogoImage to the move, resize and key handlers, which
 * share the dragging, pressed and inResizeCorner flags. It routes the two skinned buttons through
 * PressButton, which wraps each handler in the dispatcher's BeginAction and EndAction.
 */
#include "ui/logo_page.h"

#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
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
constexpr int kKeyStepLargePx = 10;  // an arrow with Ctrl moves or resizes the picture this far

// Every picture format the toolkit reads here, then all files.
std::string PictureFilter() {
  std::string patterns;
  // Builds semicolon-separated lowercase patterns, with no semicolon before the first, so formats
  // png and bmp give "Pictures|*.png;*.bmp|All files|*".
  for (const QByteArray& format : QImageReader::supportedImageFormats())
    patterns += (patterns.empty() ? "*." : ";*.") + format.toLower().toStdString();
  return "Pictures|" + patterns + "|All files|*";
}

QImage CanvasImage(const LogoCanvas& canvas) {
  // Each canvas entry is written as a QRgb through CanvasIndex, giving an image exactly the
  // frame's size, the same size SourceImage is given.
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
  // LogoImage starts exactly over SourceImage, and both are children of GroupBox9, so Placement's
  // difference of their positions is in frame pixels; scaled contents make a resize stretch the
  // picture rather than crop it.
  LogoImage->setGeometry(SourceImage->geometry());
  LogoImage->setScaledContents(true);
  LogoImage->setMouseTracking(true);  // the corner is found while no button is held
  // Sends its mouse and key events to eventFilter; the label stays hidden until a picture loads.
  LogoImage->installEventFilter(this);
  LogoImage->setFocusPolicy(Qt::StrongFocus);  // placed by the arrow keys as well
  LogoImage->hide();
  ShowCanvas();

  loadButton_ = MakeSkinPair(this, 450, 20, kButtonWidth, kButtonHeight,
                             QStringLiteral("LoadBitmap_cmd"), QStringLiteral("LoadBitmap_lbl"),
                             QStringLiteral("Load Bitmap"));
  sendButton_ = MakeSkinPair(this, 450, 60, kButtonWidth, kButtonHeight,
                             QStringLiteral("SetToDevice_cmd"), QStringLiteral("SetToDevice_lbl"),
                             QStringLiteral("Set to Device"));
  // A filter on both the picture and the caption lets a click on either part reach PressButton.
  for (const SkinPair* button : {&loadButton_, &sendButton_}) {
    button->picture->setPixmap(skins_.button);
    button->picture->installEventFilter(this);
    button->caption->installEventFilter(this);
  }
}

void LogoPage::ShowCanvas() {
  // Rebuilds the pixmap from the dispatcher's current frame, so it must be called again each time
  // the frame changes.
  SourceImage->setPixmap(QPixmap::fromImage(CanvasImage(dispatcher_.LogoFrame())));
}

LogoPlacement LogoPage::Placement() const {
  // LogoImage at (100, 60) over SourceImage at (90, 53), sized 50 x 20, gives {10, 7, 50, 20};
  // offsets go negative when the picture is dragged past the frame's top or left.
  return {LogoImage->x() - SourceImage->x(), LogoImage->y() - SourceImage->y(), LogoImage->width(),
          LogoImage->height()};
}

void LogoPage::LoadBitmap_cmdClick() {
  const std::optional<std::string> file = dispatcher_.view().AskFile(false, PictureFilter(), "");
  // A cancelled file dialog changes nothing.
  if (!file) return;
  std::string why;
  const QImage loaded = ReadPictureImage(*file, why);
  if (loaded.isNull()) {
    dispatcher_.ErrControl(FILE_READ_ERROR, why);  // the page stays as it was
    return;
  }
  // Only after a successful read is the frame whitened and shown; then the picture returns to the
  // frame's own rectangle and is raised above SourceImage so it takes the mouse, and any earlier
  // drag is dropped.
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
  // The placement comes from LogoImage's geometry, read before the label is hidden; after that the
  // page shows SourceImage alone.
  const LogoPlacement placement = Placement();
  LogoImage->hide();
  dispatcher_.SendLogo(picture_, placement);
}

void LogoPage::LogoImageMouseDown(int x, int y) {
  // A press inside the corner starts a resize instead of a move; the press point is the anchor for
  // moves.
  if (!inResizeCorner) dragging = true;
  dragStartX = x;
  dragStartY = y;
  pressed = true;
}

void LogoPage::LogoImageMouseMove(int x, int y) {
  // Moving the label by the pointer's offset brings the pointer back to the press point in label
  // coordinates, so each event adds only new motion: press at (40, 20), move to (43, 18) shifts
  // the picture 3 right and 2 up.
  if (dragging) LogoImage->move(LogoImage->x() + x - dragStartX, LogoImage->y() + y - dragStartY);
  // With no button held, the corner flag is worked out again below; while a button is held it
  // keeps its value, so a resize goes on after the pointer leaves the corner.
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
  // With Ctrl+Shift+Left, a width of 5 becomes max(5 - 10, 1) = 1.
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
  // If the dispatcher refuses to begin, the press is ignored and the skin stays up.
  if (!dispatcher_.BeginAction()) return;
  button.picture->setPixmap(skins_.buttonDown);
  // The handler runs synchronously, so the down skin stays until it returns, and EndAction follows
  // the begun action.
  if (&button == &loadButton_) LoadBitmap_cmdClick();
  else SetToDevice_cmdClick();
  button.picture->setPixmap(skins_.button);
  dispatcher_.EndAction();
}

bool LogoPage::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Every mouse press, move and release on LogoImage is consumed; a key press is consumed only for
  // an arrow key.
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
  // Space, Return and Enter act as a press; other keys break out to the default handling; a
  // release is swallowed because the press has already run the action.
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
