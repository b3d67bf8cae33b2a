// A frame in one strong colour around the control of the window that has the keyboard focus,
// drawn over the controls so that it shows on any background: lists, text boxes, the font
// grid, the logo picture. The skinned captions draw the same mark themselves
// (kCaptionFocusStyle), and controls with kMarksOwnFocus are left to it.
#pragma once

#include <QPointer>
#include <QWidget>

namespace vfd {

inline constexpr QRgb kFocusMarkColour = 0xFF8C00;  // dark orange: clear on white and on the skins
inline constexpr int kFocusMarkWidth = 3;
inline constexpr char kMarksOwnFocus[] = "marksOwnFocus";  // a bool property

class FocusMark final : public QWidget {
 public:
  // Lives on window and follows the focus while it is on one of window's controls.
  explicit FocusMark(QWidget* window);

  // The control the mark stands around, or null while it is hidden.
  const QWidget* Target() const { return isVisible() ? target_.data() : nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Follow(QWidget* focus);
  void Place();

  QPointer<QWidget> target_;
};

}  // namespace vfd
