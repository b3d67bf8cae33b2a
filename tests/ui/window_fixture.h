// The window on the offscreen platform, wired to the simulated display on a pty through the
// real serial layer; message boxes and file dialogs go to ScriptedDialogs.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <memory>
#include <string>

#include "platform/posix_link_port.h"
#include "platform/sleeper.h"
#include "scripted_dialogs.h"
#include "sim/pty_display.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"

namespace vfd::test {

// The real serial layer, with a port list of the simulated display's pty only: the tests
// never open the machine's own serial ports.
class DisplayOnlyPorts final : public LinkPort {
 public:
  std::vector<std::string> ports;

  std::vector<std::string> ListPorts() override { return ports; }
  LinkHandle Open(const std::string& name, OpenFailure* why) override {
    return real_.Open(name, why);
  }
  bool SetTimeouts(LinkHandle h, const SerialTimeouts& t) override {
    return real_.SetTimeouts(h, t);
  }
  bool ApplySettings(LinkHandle h, std::string_view text) override {
    return real_.ApplySettings(h, text);
  }
  bool Purge(LinkHandle h, unsigned flags) override { return real_.Purge(h, flags); }
  bool RaiseDtr(LinkHandle h) override { return real_.RaiseDtr(h); }
  size_t Write(LinkHandle h, const uint8_t* data, size_t n, int capMs) override {
    return real_.Write(h, data, n, capMs);
  }
  size_t Read(LinkHandle h, uint8_t* buffer, size_t n, int capMs) override {
    return real_.Read(h, buffer, n, capMs);
  }
  size_t ReadWithin(LinkHandle h, uint8_t* buffer, size_t n, int waitMs) override {
    return real_.ReadWithin(h, buffer, n, waitMs);
  }
  void Close(LinkHandle h) override { real_.Close(h); }

 private:
  PosixLinkPort real_;
};

class WindowFixture : public ::testing::Test {
 protected:
  // Starts the display with state, lists its pty as the only port and creates the windows;
  // appDir empty: the test program's folder, whose res/ the build fills.
  void StartWindow(const sim::DisplayState& state = {}, const QString& appDir = QString()) {
    display = std::make_unique<sim::PtyDisplay>(state);
    std::string error;
    ASSERT_TRUE(display->Start(&error)) << error;
    linkPort.ports = {display->PortName()};
    form = std::make_unique<TForm1>(
        linkPort, sleeper, dialogs,
        appDir.isEmpty() ? QCoreApplication::applicationDirPath() : appDir);
    progress = std::make_unique<TForm4>(*form);
    form->AttachProgressWindow(*progress);
    form->show();
  }

  void TearDown() override { StopWindow(); }

  // Closes the windows and stops the display (a table of cases starts each afresh).
  void StopWindow() {
    progress.reset();
    form.reset();
    if (display) {
      display->Stop();
      display.reset();
    }
  }

  template <typename T>
  T* Child(const char* name) const {
    T* child = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  // A mouse press and release on a skinned button's picture, as the user clicks it.
  void Press(int code) { Click(form->ButtonPair(code).picture); }

  static void Click(QWidget* target) {
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
  }

  // A tab chosen by the user (a click on the tab bar makes it current).
  void ChooseTab(QWidget* tab) { Child<QTabWidget>("PageControl1")->setCurrentWidget(tab); }

  // Selects the simulated display's port in the port list.
  void SelectDisplayPort() {
    QListWidget* ports = Child<QListWidget>("ListBox1");
    const auto found =
        ports->findItems(QString::fromStdString(display->PortName()), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    ports->setCurrentItem(found.front());
  }

  // Connects to the display and forgets the boxes that it showed.
  void ConnectToDisplay() {
    SelectDisplayPort();
    Press(kFuncConnect);
    ASSERT_TRUE(form->Linked()) << "no display answered";
    dialogs.Clear();
  }

  std::unique_ptr<sim::PtyDisplay> display;
  DisplayOnlyPorts linkPort;
  SystemSleeper sleeper;
  ScriptedDialogs dialogs;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<TForm4> progress;
};

// A box as a comparable text: "[title] text (type)".
inline std::string Describe(const ShownBox& box) {
  return "[" + box.title.toStdString() + "] " + box.text.toStdString() + " (" +
         std::to_string(box.type) + ")";
}

}  // namespace vfd::test
