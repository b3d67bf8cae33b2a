#include "ui/user_settings.h"

#include <QSettings>
#include <QStandardPaths>

namespace vfd {

// The path is looked up at each opening: the toolkit's own default keeps the first one.
std::unique_ptr<QSettings> OpenUserSettings() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return std::make_unique<QSettings>(folder + QStringLiteral("/vfdconfig/vfdconfig.ini"),
                                     QSettings::IniFormat);
}

}  // namespace vfd
