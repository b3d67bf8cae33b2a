// Moves a borderless window when the person drags its background (or one of its handles)
// with the left button: the move starts only once the pointer has gone the toolkit's drag
// distance with the button held, so a click or a touchpad tap never starts one. From the
// keyboard, Alt+F7 starts a move as window managers do it: arrows move the window (ten
// pixels, one with Shift), Enter ends the move, Escape puts the window back.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QVector>
#include <functional>
#include <optional>

class QWidget;

namespace vfd {

class WindowMover final : public QObject {
 public:
  // Filters window's mouse events. startMove begins the move (the window system's move
  // command by default).
  WindowMover(QWidget* window, QVector<QWidget*> handles,
              std::function<void()> startMove = nullptr);

  void StartKeyboardMove();
  bool KeyboardMoving() const { return keyboardStart_.has_value(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool IsHandle(const QPointF& position) const;
  bool KeyboardMoveKey(int key, Qt::KeyboardModifiers modifiers);

  QWidget* window_;
  QVector<QWidget*> handles_;
  std::function<void()> startMove_;
  std::optional<QPointF> pressedAt_;  // where the left button went down on a handle
  std::optional<QPoint> keyboardStart_;  // where a keyboard move began, while it goes on
};

}  // namespace vfd
