// TForm4, the progress window of scans and transfers: a status text, a bar that only grows
// while the window stays shown, and the percentage over the bar.
#pragma once

#include <QImage>
#include <QWidget>
#include <string>

#include "device/link_events.h"

class QLabel;

namespace vfd {

class TForm4 final : public QWidget, public ProgressSink {
 public:
  // The window places itself relative to mainWindow each time it is shown.
  explicit TForm4(QWidget& mainWindow);

  // Shows the window and returns once it is on the screen and painted: under a window
  // manager the window is mapped some time after show(), and what a blocking probe would
  // leave unpainted meanwhile is a frozen rectangle. Waits at most kExposeWaitMs.
  void ShowPainted();
  static constexpr int kExposeWaitMs = 1000;

  // Sets the status text, fills the bar up to percent and shows "N%", painted at once (the
  // text stays readable through a blocking step that follows); then lets the window system
  // process pending events.
  void ShowProgress(int percent, const std::string& text) override;

  // For tests and the benchmark.
  const QLabel& StatusLabel() const { return *Label1; }
  const QLabel& PercentLabel() const { return *Label2; }
  const QImage& Bar() const { return bar_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintBar();

  QWidget& mainWindow_;
  QLabel* Label1;  // status
  QLabel* Image1;  // the bar
  QLabel* Label2;  // percentage, over the middle of the bar
  QImage bar_;
};

}  // namespace vfd
