// Where a file dialog starts: in the folder of the file last chosen for that kind of file
// (settings, fonts, firmware, pictures: the filter's first description names the kind), kept
// between runs; before that, in the user's documents folder, or the home folder when there
// is none. Never in the program's own folder (/usr/bin once installed).
#pragma once

#include <QString>

namespace vfd {

// The documents folder when it exists, else the home folder.
QString FirstDialogFolder();

class DialogFolders {
 public:
  // filter: "cfg file|*.cfg". A remembered folder that is gone counts as none.
  QString StartFor(const QString& filter) const;
  // The folder of chosenFile becomes the start for filter's kind.
  void Remember(const QString& filter, const QString& chosenFile);
};

}  // namespace vfd
