#include "ui/lcm_handover.h"

#include <QFile>
#include <array>
#include <cstring>
#include <filesystem>

#include "device/scan.h"
#include "platform/process_start.h"
#include "platform/program_files.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/model/choice_lists.h"

namespace vfd {

namespace {

// Tells the display that the writer takes over the line: 18 CB 66 72 82.
constexpr std::array<uint8_t, 5> kLcmHandOverFrame = {0x18, 0xCB, 0x66, 0x72, 0x82};
constexpr int kLcmHandOverWaitMs = 500;     // before the port is closed
constexpr int kLcmWriterStartWaitMs = 200;  // lets the writer come up before we go on

// The writer's line-settings text: baud, parity letter, data bits, one stop bit.
constexpr std::array<const char*, 3> kParitySuffixes = {",N", ",E", ",O"};
constexpr std::array<const char*, 2> kDataBitsSuffixes = {",7", ",8"};

template <size_t N>
const char* TextAt(const std::array<const char*, N>& table, int index) {
  return index >= 0 && static_cast<size_t>(index) < N ? table[index] : "";
}

}  // namespace

std::vector<std::string> LcmWriterArguments(const DeviceConfig& config,
                                            const std::string& currentPort) {
  std::string settings = TextAt(kBaudTexts, config.baudCode - '0');
  settings += TextAt(kParitySuffixes, config.parityCode - '0');
  settings += TextAt(kDataBitsSuffixes, config.dataBitsCode - '7');
  settings += ",1";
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

  if (activeLink != kInvalidLink) {
    linkPort_.Write(activeLink, kLcmHandOverFrame.data(), kLcmHandOverFrame.size());
    deviceLink.sleeper.SleepMs(kLcmHandOverWaitMs);
  }
  CloseActiveLink();

  const std::string program =
      FindProgramFile(QFile::encodeName(appDir_).toStdString(), kLcmWriterProgram);
  // Never through a shell: the firmware text comes from the display. The writer runs in the
  // folder where it was found.
  if (StartProcess(program, LcmWriterArguments(deviceConfig, currentPort),
                   std::filesystem::path(program).parent_path())) {
    deviceLink.sleeper.SleepMs(kLcmWriterStartWaitMs);
  }
}

}  // namespace vfd
