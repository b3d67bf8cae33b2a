#include "app/form_controls.h"

#include <QListWidget>
#include <QPlainTextEdit>

#include "ui/main_window.h"

namespace vfd {

namespace {

// The window builds both controls in its constructor; missing, the program is broken.
template <typename T>
T& Control(const TForm1& form, const char* name) {
  T* control = form.findChild<T*>(QLatin1String(name));
  if (control == nullptr) {
    qFatal("the main window has no %s", name);
  }
  return *control;
}

}  // namespace

QListWidget& PortList(TForm1& form) { return Control<QListWidget>(form, "ListBox1"); }

QString SettingsReportText(const TForm1& form) {
  return Control<QPlainTextEdit>(form, "Memo2").toPlainText();
}

}  // namespace vfd
