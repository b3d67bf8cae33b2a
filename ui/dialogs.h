// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the window asks the user anything: message boxes and file dialogs. The program
// uses QtDialogs; tests answer from a script; a headless run prints every box and answers
// OK (Yes). Nothing else in ui/ opens a QMessageBox or a QFileDialog.
#pragma once

#include <QString>
#include <optional>

#include "control/message_buttons.h"

namespace vfd {

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Shows text under the caption title with the button set type; returns the MessageAnswer.
  virtual int MessageBox(const QString& text, const QString& title, unsigned type) = 0;

  // filter is "description|pattern[|description|pattern...]" ("cfg file|*.cfg").
  // Both return the chosen full path, or nothing when the user cancelled.
  virtual std::optional<QString> OpenFile(const QString& filter, const QString& initialDir) = 0;
  virtual std::optional<QString> SaveFile(const QString& filter, const QString& defaultExt,
                                          const QString& initialDir) = 0;
};

// "cfg file|*.cfg|all|*" -> "cfg file (*.cfg);;all (*)", the form the toolkit's dialogs take.
QString ToolkitFilter(const QString& filter);

}  // namespace vfd
