// SPDX-License-Identifier: GPL-3.0-or-later
// The window that shows the simulated display. It draws whatever its content source gives
// when it paints; Refresh() (from any thread) asks for a repaint, so the window follows the
// display's state as soon as it changes.
#pragma once

#include <QWidget>
#include <functional>

#include "sim/screen_content.h"

namespace vfd::simview {

class DisplayWindow final : public QWidget {
 public:
  explicit DisplayWindow(std::function<sim::ScreenContent()> content, QWidget* parent = nullptr);

  // Safe from any thread: the repaint is queued to the window's thread.
  void Refresh();

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<sim::ScreenContent()> content_;
};

}  // namespace vfd::simview
