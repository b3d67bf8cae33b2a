/*
 * Builds the glyph editor window in code: a title, 35 pixel pictures placed by their index,
 * one-pixel black lines, and a frame that marks the keyboard's pixel. Clicks and the Space key
 * both end in DrawFont. DrawFont flips the picture's lit/unlit tag, shows the matching picture,
 * reads the pixel's row and column back from the picture's position and reports them through the
 * pixel handler. The title and the pictures send their presses through eventFilter, and a left
 * press on the title drags the window.
 */
#include "ui/glyph_editor.h"

#include <QDir>
#include <QColor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QWindow>

#include "platform/debug_trace.h"
#include "ui/focus_mark.h"

namespace vfd {
namespace {

constexpr int kClientWidth = 129;
constexpr int kClientHeight = 204;
// Pixel picture n (1..35) shows pixel k = n - 1 at (4 + 24 c, 31 + 24 r), 25 by 25:
// neighbours overlap by one pixel.
constexpr int kPictureLeft = 4;
constexpr int kPictureTop = 31;
constexpr int kPictureStep = 24;
constexpr int kPictureSize = 25;
// DrawFont finds the pixel from the picture's place: row (top - 28) / 24, column left / 24.
constexpr int kRowOrigin = 28;
constexpr char kTagProperty[] = "tag";

constexpr char kLitPicture[] = "Font_Draw.jpg";
constexpr char kUnlitPicture[] = "Font_Empty.jpg";

// The box around the title and the window's outline, one pixel wide.
struct Line {
  int x, y, width, height;
};
constexpr Line kLines[] = {
    {4, 3, 121, 1},    {4, 27, 121, 1},   {124, 3, 1, 25},  {4, 3, 1, 25},
    {0, 0, 1, 203},    {128, -1, 1, 205}, {0, 203, 129, 1}, {1, 0, 129, 1},
};

}  // namespace

TForm2::TForm2(const QString& resDir, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), resDir_(resDir) {
  setObjectName(QStringLiteral("Form2"));
  setFixedSize(kClientWidth, kClientHeight);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont title(QStringLiteral("Arial"));
  title.setPixelSize(16);
  title.setBold(true);
  Label1->setFont(title);
  Label1->move(44, 6);
  Label1->setAttribute(Qt::WA_TranslucentBackground);
  Label1->installEventFilter(this);

  for (int k = 0; k < kGlyphPixels; ++k) {
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image%1").arg(k + 1));
    picture->setGeometry(kPictureLeft + kPictureStep * (k % kGlyphWidth),
                         kPictureTop + kPictureStep * (k / kGlyphWidth), kPictureSize,
                         kPictureSize);
    // Every picture starts with tag 0 (unlit) until InitialFont or a click changes it; DrawFont
    // reads this tag to choose the new state.
    picture->setProperty(kTagProperty, 0);
    picture->installEventFilter(this);
    pixelImages_[static_cast<size_t>(k)] = picture;
  }
  for (const Line& l : kLines) {
    auto* line = new QFrame(this);
    line->setGeometry(l.x, l.y, l.width, l.height);
    line->setStyleSheet(QStringLiteral("background: black;"));
  }
  pixelMark_ = new QFrame(this);
  pixelMark_->setObjectName(QStringLiteral("PixelMark"));
  // The mark ignores the mouse, so a click on the marked pixel still reaches the picture's event
  // filter.
  pixelMark_->setAttribute(Qt::WA_TransparentForMouseEvents);
  pixelMark_->setStyleSheet(QStringLiteral("border: %1px solid %2; background: transparent;")
                                .arg(kFocusMarkWidth)
                                .arg(QColor::fromRgb(kFocusMarkColour).name()));
  pixelMark_->hide();
  // MarkPixel uses pixelMark_, so it must run after the frame is made; the mark stays hidden until
  // the editor gets the focus.
  MarkPixel(0);
  setFocusPolicy(Qt::StrongFocus);
  hide();
}

void TForm2::MarkPixel(int k) {
  cursor_ = k;
  pixelMark_->setGeometry(PixelPicture(k).geometry());
  pixelMark_->raise();
}

void TForm2::TakeKeyboard() {
  activateWindow();
  raise();
  setFocus(Qt::OtherFocusReason);
}

void TForm2::focusInEvent(QFocusEvent* event) {
  pixelMark_->show();
  QWidget::focusInEvent(event);
}

void TForm2::focusOutEvent(QFocusEvent* event) {
  pixelMark_->hide();
  QWidget::focusOutEvent(event);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
  // With k = 5 r + c, pixel 13 is row 2, column 3; the arrow keys stop at the edges and do not
  // wrap.
  const int column = cursor_ % kGlyphWidth, row = cursor_ / kGlyphWidth;
  switch (event->key()) {
    case Qt::Key_Left: if (column > 0) MarkPixel(cursor_ - 1); break;
    case Qt::Key_Right: if (column < kGlyphWidth - 1) MarkPixel(cursor_ + 1); break;
    case Qt::Key_Up: if (row > 0) MarkPixel(cursor_ - kGlyphWidth); break;
    case Qt::Key_Down: if (row < kGlyphHeight - 1) MarkPixel(cursor_ + kGlyphWidth); break;
    case Qt::Key_Space: DrawFont(&PixelPicture(cursor_)); break;
    // Escape hides the window and then, like Enter, calls the leave handler so the grid takes the
    // keyboard back.
    case Qt::Key_Escape:
      hide();
      [[fallthrough]];
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (onLeave_) onLeave_();
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

void TForm2::SetTitle(const QString& text) {
  Label1->setText(text);
  Label1->adjustSize();
}

int TForm2::PixelTag(int k) const { return PixelPicture(k).property(kTagProperty).toInt(); }

bool TForm2::ShowPixel(QLabel& picture, bool lit) {
  const QString path = QDir(resDir_).filePath(QLatin1String(lit ? kLitPicture : kUnlitPicture));
  const QPixmap pixmap(path);
  if (pixmap.isNull()) {
    DebugTrace("Cannot load the pixel picture %s", qPrintable(path));
    return false;
  }
  picture.setPixmap(pixmap);
  // The tag changes only after the picture has loaded, so the tag and the shown picture agree.
  picture.setProperty(kTagProperty, lit ? 1 : 0);
  return true;
}

void TForm2::InitialFont(const FontCell& cell) {
  for (int k = 0; k < kGlyphPixels; ++k) ShowPixel(PixelPicture(k), PixelLit(cell, k));
}

void TForm2::DrawFont(QLabel* sender) {
  // A tag of 0 (unlit) means this press lights the pixel; any other tag clears it.
  const bool lit = sender->property(kTagProperty).toInt() == 0;
  if (!ShowPixel(*sender, lit)) return;  // the pixel, the table and Font.tmp stay as they were
  const int pixelRow = (sender->y() - kRowOrigin) / kPictureStep;
  const int pixelColumn = sender->x() / kPictureStep;
  if (onPixel_) onPixel_(currentColumn, currentRow, lit, pixelRow, pixelColumn);
}

void TForm2::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && windowHandle()) windowHandle()->startSystemMove();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
  // Each button press on a watched child is consumed here by returning true, so the label never
  // handles it itself; other events pass on.
  if (event->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(watched, event);
  auto* press = static_cast<QMouseEvent*>(event);
  if (watched == Label1) {
    // A left press on the title drags the window like one on the background; other buttons on the
    // title do nothing.
    mousePressEvent(press);
  } else {
    // Each other watched object is a pixel picture, so any button toggles a pixel.
    DrawFont(static_cast<QLabel*>(watched));
  }
  return true;
}

}  // namespace vfd
