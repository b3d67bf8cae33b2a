// Dialogs shown with the toolkit's message boxes and file dialogs.
#pragma once

#include "ui/dialogs.h"

class QWidget;

namespace vfd {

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
