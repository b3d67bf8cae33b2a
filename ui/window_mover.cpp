/*
 * Watches the window's own events: a left press on the bare background or a listed handle is
 * remembered, and once the pointer has moved the drag distance with the button still held,
 * startMove_ runs once and the press is forgotten. Releasing the button forgets the press too.
 * Alt+F7 records the window's position and grabs the keyboard; until Enter or Escape ends the
 * move, every key press goes to KeyboardMoveKey and is swallowed.
 */
#include "ui/window_mover.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

namespace vfd {

namespace {
constexpr int kKeyboardMoveStepPx = 10;  // an arrow during a keyboard move; one with Shift
}  // namespace

WindowMover::WindowMover(QWidget* window, QVector<QWidget*> handles,
                         std::function<void()> startMove)
    : QObject(window), window_(window), handles_(std::move(handles)), startMove_(std::move(startMove)) {
  if (!startMove_) {
    // Any widget holding the mouse grab lets it go first, then the window system takes over the
    // drag through the native window; a window with no native handle does not move.
    startMove_ = [window] {
      if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
      if (QWindow* handle = window->windowHandle()) handle->startSystemMove();
    };
  }
  // Only events delivered to the window itself pass this filter; a press on a child reaches it
  // only when the child leaves the event to its parent.
  window->installEventFilter(this);
  auto* moveKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F7), window);
  connect(moveKey, &QShortcut::activated, this, &WindowMover::StartKeyboardMove);
}

void WindowMover::StartKeyboardMove() {
  // The start position is what Escape moves the window back to; grabbing the keyboard sends every
  // key to the window, where the filter sees it.
  keyboardStart_ = window_->pos();
  window_->grabKeyboard();
}

bool WindowMover::KeyboardMoveKey(int key, Qt::KeyboardModifiers modifiers) {
  // Left alone moves by (-10, 0); Shift+Left moves by (-1, 0).
  const int step = (modifiers & Qt::ShiftModifier) ? 1 : kKeyboardMoveStepPx;
  QPoint by;
  switch (key) {
    case Qt::Key_Left: by = {-step, 0}; break;
    case Qt::Key_Right: by = {step, 0}; break;
    case Qt::Key_Up: by = {0, -step}; break;
    case Qt::Key_Down: by = {0, step}; break;
    case Qt::Key_Escape:
      // Escape restores the start position, then falls through to end the move as Enter does.
      window_->move(*keyboardStart_);
      [[fallthrough]];
    case Qt::Key_Return:
    case Qt::Key_Enter:
      keyboardStart_.reset();
      window_->releaseKeyboard();
      return true;
    default:
      return true;  // a move takes every key until it ends
  }
  window_->move(window_->pos() + by);
  return true;
}

bool WindowMover::IsHandle(const QPointF& position) const {
  // No child under the point means the window's own background, which always counts as a handle.
  QWidget* under = window_->childAt(position.toPoint());
  return under == nullptr || handles_.contains(under);
}

bool WindowMover::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      // Without a keyboard move, key presses go on to the window untouched.
      if (!keyboardStart_) break;
      return KeyboardMoveKey(static_cast<QKeyEvent*>(event)->key(),
                             static_cast<QKeyEvent*>(event)->modifiers());
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // A press outside the handles leaves pressedAt_ empty, so the following drag never starts a
      // move.
      if (mouse->button() == Qt::LeftButton && IsHandle(mouse->position()))
        pressedAt_ = mouse->globalPosition();
      break;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (!pressedAt_ || !(mouse->buttons() & Qt::LeftButton)) break;
      // Manhattan distance: with a drag distance of 10, a move of (4, 5) gives 9 and waits, while
      // (6, 5) gives 11 and starts the move.
      if ((mouse->globalPosition() - *pressedAt_).manhattanLength() <
          QApplication::startDragDistance())
        break;
      // Cleared before startMove_ runs, so later move events of the same drag cannot start a
      // second move; the event is then swallowed.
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
