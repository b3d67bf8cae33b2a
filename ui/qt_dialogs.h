// Dialogs shown with the toolkit's message boxes and file dialogs.
#pragma once

#include <QDialog>
#include <QMessageBox>

#include "ui/dialogs.h"

class QWidget;

namespace vfd {

// Titles of the boxes that report a failure (the catalogue's, the batch's) and a warning.
inline constexpr const char* kFailureTitles[] = {"Error", "Fail!"};
inline constexpr const char* kWarningTitle = "Warning";
// Room a window manager's title bar takes beside the title: its icon and three buttons.
inline constexpr int kTitleBarButtonsPx = 160;

// The icon of a box: a question for Yes/No boxes, the error icon for a failure, the warning
// icon for a warning, a question for other OK/Cancel boxes, else the information icon.
QMessageBox::Icon BoxIcon(const QString& title, unsigned type);
// Makes the box at least as wide as its title needs in a title bar.
void WidenForTitle(QMessageBox& box);
// A box or dialog over the main window: a title and a close button in its frame, no
// minimise or maximise, and centred on parent (inside parent's screen) each time it shows.
void DressAsBox(QDialog& dialog, QWidget* parent);

class QtDialogs final : public Dialogs {
 public:
  // Boxes and dialogs are centred on parent (may be null).
  explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  int MessageBox(const QString& text, const QString& title, unsigned type) override;
  std::optional<QString> OpenFile(const QString& filter, const QString& initialDir) override;
  std::optional<QString> SaveFile(const QString& filter, const QString& defaultExt,
                                  const QString& initialDir) override;

 private:
  QWidget* parent_;
};

}  // namespace vfd
