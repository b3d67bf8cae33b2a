#include "ui/window_mover.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace vfd {

WindowMover::WindowMover(QWidget* window, QVector<QWidget*> handles,
                         std::function<void()> startMove)
    : QObject(window), window_(window), handles_(std::move(handles)), startMove_(std::move(startMove)) {
  if (!startMove_) {
    startMove_ = [window] {
      if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
      if (QWindow* handle = window->windowHandle()) handle->startSystemMove();
    };
  }
  window->installEventFilter(this);
}

bool WindowMover::IsHandle(const QPointF& position) const {
  QWidget* under = window_->childAt(position.toPoint());
  return under == nullptr || handles_.contains(under);
}

bool WindowMover::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton && IsHandle(mouse->position()))
        pressedAt_ = mouse->globalPosition();
      break;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (!pressedAt_ || !(mouse->buttons() & Qt::LeftButton)) break;
      if ((mouse->globalPosition() - *pressedAt_).manhattanLength() <
          QApplication::startDragDistance())
        break;
      pressedAt_.reset();
      startMove_();
      return true;
    }
    case QEvent::MouseButtonRelease:
      pressedAt_.reset();
      break;
    default:
      break;
  }
  return false;
}

}  // namespace vfd
