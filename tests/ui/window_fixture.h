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

#include "control/dispatcher_families.h"  // StateOf: tests set the state a case starts from
#include "platform/sleeper.h"
#include "scripted_dialogs.h"
#include "sim/pty_display.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "ui/glyph_editor.h"
#include "tests/support/listed_posix_port.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"

namespace vfd::test {

// Sleeps as told; a test where the pacing is not the point (a font write would wait 25 s)
// sets skip once it is connected.
class TestSleeper final : public Sleeper {
 public:
  void SleepMs(int ms) override {
    if (!skip) real_.SleepMs(ms);
  }
  bool skip = false;

 private:
  SystemSleeper real_;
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
    const QString dir = appDir.isEmpty() ? QCoreApplication::applicationDirPath() : appDir;
    texts = std::make_unique<ProgramTexts>(ReadProgramTexts(dir.toStdString() + "/res"));
    dispatcher = std::make_unique<Dispatcher>(linkPort, sleeper, texts->catalogue, texts->lists);
    form = std::make_unique<TForm1>(*dispatcher, *texts, dialogs, dir);
    editor = std::make_unique<TForm2>(form->AppDir() + QStringLiteral("/res"));
    form->AttachGlyphEditor(*editor);
    progress = std::make_unique<TForm4>(*form);
    form->AttachProgressWindow(*progress);
    form->show();
  }

  void TearDown() override { StopWindow(); }

  // Closes the windows and stops the display (a table of cases starts each afresh).
  void StopWindow() {
    progress.reset();
    form.reset();
    dispatcher.reset();
    editor.reset();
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

  // What the window remembers between runs (the dialogs' folders) stays with the test.
  TempFolder configFolder;
  ScopedVariable configHome{"XDG_CONFIG_HOME", configFolder.path().c_str()};
  std::unique_ptr<sim::PtyDisplay> display;
  ListedPosixPort linkPort;  // the display's pty only
  TestSleeper sleeper;
  ScriptedDialogs dialogs;
  std::unique_ptr<ProgramTexts> texts;
  std::unique_ptr<Dispatcher> dispatcher;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<TForm4> progress;
  std::unique_ptr<TForm2> editor;
};

// A box as a comparable text: "[title] text (type)".
inline std::string Describe(const ShownBox& box) {
  return "[" + box.title.toStdString() + "] " + box.text.toStdString() + " (" +
         std::to_string(box.type) + ")";
}

}  // namespace vfd::test
