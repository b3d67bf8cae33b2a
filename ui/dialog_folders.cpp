/*
 * Keeps one start folder per kind of file dialog in the user settings: KeyOf names the setting,
 * StartFor reads it and falls back to FirstDialogFolder, and Remember stores the chosen file's
 * folder.
 */
#include "ui/dialog_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "ui/user_settings.h"

namespace vfd {

namespace {

// Only the text before the first "|" counts, so "cfg file|*.cfg" gives the key "LastFolder/cfg
// file".
QString KeyOf(const QString& filter) {
  return QStringLiteral("LastFolder/") + filter.section(u'|', 0, 0);
}

}  // namespace

QString FirstDialogFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && documents != QDir::homePath() && QFileInfo(documents).isDir())
    return documents;
  return QDir::homePath();
}

QString DialogFolders::StartFor(const QString& filter) const {
  const QString remembered = OpenUserSettings()->value(KeyOf(filter)).toString();
  return !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : FirstDialogFolder();
}

void DialogFolders::Remember(const QString& filter, const QString& chosenFile) {
  OpenUserSettings()->setValue(KeyOf(filter), QFileInfo(chosenFile).absolutePath());
}

}  // namespace vfd
