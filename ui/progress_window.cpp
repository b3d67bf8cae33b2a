#include "ui/progress_window.h"

#include <QApplication>
#include <QColor>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace vfd {

namespace {

constexpr int kClientWidth = 318, kClientHeight = 65;
constexpr int kBarLeft = 6, kBarTop = 32, kBarWidth = 306, kBarHeight = 25;
constexpr int kBelowMainTopPx = 200, kRightOfMainLeftPx = 120;
const QColor kBarFill(0x32, 0xFF, 0x32);
const QColor kFrameColour(0x40, 0x40, 0x40);  // dark grey: seen on light and dark desktops
constexpr int kFrameWidthPx = 2;

QFont BoldArial(int pointSize) {
  QFont font(QStringLiteral("Arial"), pointSize);
  font.setBold(true);
  return font;
}

// Ends a wait once the window system has exposed the watched window.
class ExposeWatcher final : public QObject {
 public:
  ExposeWatcher(QWindow& window, QEventLoop& loop) : window_(window), loop_(loop) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // The window takes the event after this filter: look once it has.
    if (event->type() == QEvent::Expose)
      QMetaObject::invokeMethod(this, [this] { if (window_.isExposed()) loop_.quit(); },
                                Qt::QueuedConnection);
    return false;
  }

 private:
  QWindow& window_;
  QEventLoop& loop_;
};

}  // namespace

TForm4::TForm4(QWidget& mainWindow)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      mainWindow_(mainWindow),
      bar_(kBarWidth, kBarHeight, QImage::Format_RGB32) {
  setObjectName(QStringLiteral("TForm4"));
  setFixedSize(kClientWidth, kClientHeight);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  Label1 = new QLabel(QStringLiteral("Status"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(BoldArial(10));
  Label1->setGeometry(kBarLeft, 6, kBarWidth, 22);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(kBarLeft, kBarTop, kBarWidth, kBarHeight);

  Label2 = new QLabel(QStringLiteral("0%"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setFont(BoldArial(10));
  Label2->setAttribute(Qt::WA_TranslucentBackground);
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setGeometry(kBarLeft + kBarWidth / 2 - 30, kBarTop, 60, kBarHeight);

  bar_.fill(Qt::white);
  PaintBar();
}

void TForm4::showEvent(QShowEvent* event) {
  bar_.fill(Qt::white);
  PaintBar();
  Label2->setText(QStringLiteral("0%"));
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  const QPoint mainTopLeft = mainWindow_.frameGeometry().topLeft();
  move(mainTopLeft.x() + kRightOfMainLeftPx, mainTopLeft.y() + kBelowMainTopPx);
  QWidget::showEvent(event);
}

void TForm4::ShowPainted() {
  show();
  QWindow* window = windowHandle();
  if (window != nullptr && !window->isExposed()) {
    QEventLoop loop;
    ExposeWatcher watcher(*window, loop);
    QTimer::singleShot(kExposeWaitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  repaint();
}

void TForm4::ShowProgress(int percent, const std::string& text) {
  Label1->setText(QString::fromStdString(text));
  // Three pixels per percent (integer steps), full height; never cleared until shown again.
  const int fillWidth = std::clamp(percent, 0, 100) * (kBarWidth / 100);
  if (fillWidth > 0) {
    QPainter painter(&bar_);
    painter.fillRect(0, 0, fillWidth, kBarHeight, kBarFill);
  }
  PaintBar();
  Label2->setText(QStringLiteral("%1%").arg(percent));
  repaint();
  QApplication::processEvents();
}

// A frame of its own: the window has none from the window manager, and white on a white
// desktop it would not be seen.
void TForm4::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(kFrameColour, kFrameWidthPx, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  const qreal half = kFrameWidthPx / 2.0;  // the pen straddles its line: keep it inside
  painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

void TForm4::PaintBar() { Image1->setPixmap(QPixmap::fromImage(bar_)); }

}  // namespace vfd
