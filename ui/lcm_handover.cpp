#include "ui/lcm_handover.h"

#include <QFile>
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

// The link indicator is left as it is: the writer program owns the port from here on.
void TForm1::HandOverToLcmWriter() {
  const int answer = dialogs_.MessageBox(
      QStringLiteral("If you want to update LCM VFD must colse serial port, Close?"),
      QStringLiteral("Close Serial Port"), kBoxYesNo);
  if (answer != kAnswerYes) return;

  // The enter-boot frame 18 CB 66 72 82 tells the display the writer takes over the line.
  DeviceLink& link = dispatcher_.HandOverLink();
  if (Linked()) Send(link, BuildFrame(kCmdEnterBoot), kPauses.handOverMs);
  link.Close();

  const std::string program =
      FindProgramFile(QFile::encodeName(appDir_).toStdString(), kLcmWriterProgram);
  // Never through a shell: the firmware text comes from the display. The writer runs in the
  // folder where it was found.
  if (StartProcess(program, LcmWriterArguments(dispatcher_.Config(), dispatcher_.CurrentPort()),
                   std::filesystem::path(program).parent_path())) {
    link.sleeper.SleepMs(kLcmWriterStartWaitMs);
  }
}

}  // namespace vfd
