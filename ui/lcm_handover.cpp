#include "ui/lcm_handover.h"

#include <QFile>
#include <QSettings>
#include <array>
#include <cstring>
#include <filesystem>

#include "device/cmd_frame.h"
#include "device/exchange.h"
#include "device/frame_builder.h"
#include "device/settings_text.h"
#include "platform/process_start.h"
#include "platform/program_files.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "control/choice_lists.h"
#include "ui/user_settings.h"

namespace vfd {

namespace {

constexpr int kLcmWriterStartWaitMs = 200;  // lets the writer come up before we go on

}  // namespace

std::vector<std::string> LcmWriterArguments(const DeviceConfig& config,
                                            const std::string& currentPort) {
  const std::string settings = SettingsTextFromCodes(config.baudCode, config.parityCode,
                                                     config.dataBitsCode, ParityLetters::kUpper);
  return {
      std::string(config.firmwareText, strnlen(config.firmwareText, sizeof config.firmwareText)),
      currentPort, settings};
}

std::string LcmWriterPath(const std::string& appDir) {
  const QString set = OpenUserSettings()->value(QLatin1String(kLcmWriterSetting)).toString();
  if (!set.isEmpty()) return QFile::encodeName(set).toStdString();
  return FindProgramFile(appDir, kLcmWriterProgram);
}

// The writer is checked before anything goes to the display: without it the display would be
// left waiting in its boot loader with nobody to program it.
void TForm1::HandOverToLcmWriter() {
  const std::string program = LcmWriterPath(QFile::encodeName(appDir_).toStdString());
  const std::string why = WhyNotRunnable(program);
  if (!why.empty()) {
    dialogs_.MessageBox(
        QStringLiteral("The LCM writer %1 cannot be started: %2.\nThe display stays connected. "
                       "Install the writer there, or set its path as %3 in %4.")
            .arg(QFile::decodeName(program.c_str()), QString::fromStdString(why),
                 QLatin1String(kLcmWriterSetting), OpenUserSettings()->fileName()),
        QStringLiteral("Error"), kBoxOk);
    return;
  }
  const int answer = dialogs_.MessageBox(
      QStringLiteral("If you want to update LCM VFD must colse serial port, Close?"),
      QStringLiteral("Close Serial Port"), kBoxYesNo);
  if (answer != kAnswerYes) return;

  // The enter-boot frame 18 CB 66 72 82 tells the display the writer takes over the line.
  DeviceLink& link = dispatcher_.HandOverLink();
  if (Linked()) Send(link, BuildFrame(kCmdEnterBoot), kPauses.handOverMs);
  link.Close();
  ShowLinkStatus(false, dispatcher_.CurrentPort());  // the writer owns the port from here on

  // Never through a shell: the firmware text comes from the display. The writer runs in the
  // folder where it was found.
  if (StartProcess(program, LcmWriterArguments(dispatcher_.Config(), dispatcher_.CurrentPort()),
                   std::filesystem::path(program).parent_path())) {
    link.sleeper.SleepMs(kLcmWriterStartWaitMs);
  } else {
    dialogs_.MessageBox(QStringLiteral("The LCM writer %1 did not start.")
                            .arg(QFile::decodeName(program.c_str())),
                        QStringLiteral("Error"), kBoxOk);
  }
}

}  // namespace vfd
