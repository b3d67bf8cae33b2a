// SPDX-License-Identifier: GPL-3.0-or-later
// The dispatcher's reports on the in-process fake link port, where the wire is not the point:
// why a connect found nothing, why a write lost the link, and which boxes count as failures.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <optional>
#include <vector>

#include "scripted_dialogs.h"
#include "tests/device/fake_link_port.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"

namespace vfd::test {
namespace {

constexpr const char* kPort = "ttyUSB0";

class DispatcherFakePortTest : public ::testing::Test {
 protected:
  DispatcherFakePortTest() {
    port.ports = {kPort};
    port.displays[kPort] = FakeDisplay{};
    const QString dir = QCoreApplication::applicationDirPath();
    texts = std::make_unique<ProgramTexts>(ReadProgramTexts(dir.toStdString() + "/res"));
    dispatcher =
        std::make_unique<Dispatcher>(port, port.sleeper(), texts->catalogue, texts->lists);
    form = std::make_unique<TForm1>(*dispatcher, *texts, dialogs, dir);
    progress = std::make_unique<TForm4>(*form);
    form->AttachProgressWindow(*progress);
    form->show();
  }

  void PressConnect() {
    QListWidget* ports = form->findChild<QListWidget*>(QStringLiteral("ListBox1"));
    ASSERT_NE(ports, nullptr);
    ports->setCurrentRow(0);
    form->FuncControl(kFuncConnect);
  }

  FakeLinkPort port;
  ScriptedDialogs dialogs;
  std::unique_ptr<ProgramTexts> texts;
  std::unique_ptr<Dispatcher> dispatcher;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<TForm4> progress;
};

// Counts the paints of a widget.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The progress window is on the screen and painted before the probe's first frame blocks the
// window's thread: the person never looks at a frozen, empty rectangle.
TEST_F(DispatcherFakePortTest, TheProgressWindowIsPaintedBeforeTheProbeBegins) {
  const PaintCounter counter(*progress);
  bool visibleAtProbe = false;
  int paintsAtProbe = -1;
  port.script = [&](const std::string&, const std::vector<uint8_t>&) {
    if (paintsAtProbe < 0) {
      visibleAtProbe = progress->isVisible();
      paintsAtProbe = counter.paints;
    }
    return std::optional<std::vector<uint8_t>>();
  };
  PressConnect();
  EXPECT_TRUE(visibleAtProbe);
  EXPECT_GT(paintsAtProbe, 0);
}

TEST_F(DispatcherFakePortTest, ConnectToABusyPortShowsWhyOnTheProgressWindow) {
  port.unopenable = {kPort};
  PressConnect();

  EXPECT_FALSE(form->Linked());
  EXPECT_TRUE(dialogs.boxes.empty()) << "a connect that finds nothing shows no box";
  const Outcome& scan = form->dispatcher().LastScan();
  EXPECT_EQ(scan, DEVICE_NOT_FOUND);
  EXPECT_EQ(scan.detail, "port /dev/ttyUSB0 is in use by another program");
  EXPECT_EQ(progress->StatusLabel().text().toStdString(),
            "Device Not Found: port /dev/ttyUSB0 is in use by another program");
}

// The display took new line settings that this side cannot use: the link is closed, the
// window stops showing it, and the read-back's box says why on its second line.
TEST_F(DispatcherFakePortTest, AWriteThatLosesTheLinkSaysWhyAndTheWindowFollows) {
  PressConnect();
  ASSERT_TRUE(form->Linked());
  dialogs.Clear();
  QComboBox* baud = form->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
  baud->setCurrentIndex(2);  // the user picks 19200
  emit baud->activated(2);
  ASSERT_EQ(form->dispatcher().Config().baudCode, '2');
  port.refusedSettings = {"19200,n,8,1"};

  form->FuncControl(kFuncSetToDevice);

  EXPECT_FALSE(form->Linked());
  EXPECT_EQ(port.OpenHandles(), 0u);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].title.toStdString(), "Error");
  EXPECT_EQ(dialogs.boxes[0].text.toStdString(),
            "Please connect with device first.\nThe display was sent the line settings "
            "19200,n,8,1, but this computer's serial port cannot use them, so the link was "
            "closed. Connect again to reach the display.");
  EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("Image28"))->isHidden());
  EXPECT_TRUE(form->findChild<QListWidget*>(QStringLiteral("ListBox1"))->isEnabled());
}

// The headless exit status follows the codes shown: a question answered or a success is no
// failure, an error box is.
TEST_F(DispatcherFakePortTest, OnlyBoxesThatReportAFailureCount) {
  dialogs.answers = {kAnswerCancel};
  form->FuncControl(kFuncSetDefault);  // asks first; cancelled
  PressConnect();                      // "Success"
  ASSERT_EQ(dialogs.boxes.size(), 2u);
  EXPECT_FALSE(form->dispatcher().FailureShown());

  form->FuncControl(kFuncDisconnect);
  form->FuncControl(kFuncDemo);  // "connect first"
  EXPECT_TRUE(form->dispatcher().FailureShown());
}

}  // namespace
}  // namespace vfd::test
