// SPDX-License-Identifier: GPL-3.0-or-later
#include "simview/display_window.h"

#include <QMetaObject>
#include <QPainter>

#include "simview/screen_image.h"

namespace vfd::simview {

DisplayWindow::DisplayWindow(std::function<sim::ScreenContent()> content, QWidget* parent)
    : QWidget(parent), content_(std::move(content)) {
  setObjectName(QStringLiteral("DisplayWindow"));
  setWindowTitle(QStringLiteral("vfdsim: the simulated display"));
  QPalette glass = palette();
  glass.setColor(QPalette::Window, QColor(kGlass));
  setPalette(glass);
  setAutoFillBackground(true);
}

void DisplayWindow::Refresh() {
  // update() then runs later on the window's own thread, so a call from the display's thread never
  // touches the widget directly; Qt folds several pending updates into one repaint.
  QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
}

QSize DisplayWindow::sizeHint() const {
  // The natural size of a default-constructed content, whichever kind that is, so the window first
  // opens at the picture's own size.
  return PaintScreen(sim::ScreenContent{}).size();
}

void DisplayWindow::paintEvent(QPaintEvent*) {
  // The content is asked for again at every paint, so the picture always shows the display's
  // latest state.
  const QImage screen = PaintScreen(content_());
  // Scaled to the window with its shape kept, centred on the black glass.
  const QSize fitted = screen.size().scaled(size(), Qt::KeepAspectRatio);
  // For example, a 100 x 50 picture in a 300 x 100 window fits as 200 x 100 and is placed at (50,
  // 0).
  const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, screen);
}

}  // namespace vfd::simview
