#include "firmware/firmware_update.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "device/cmd_frame.h"
#include "device/exchange.h"
#include "device/frame_builder.h"
#include "device/scan.h"
#include "firmware/enter_isp.h"
#include "firmware/firmware_files.h"
#include "firmware/flash_programming.h"
#include "firmware/hex_text.h"
#include "firmware/pending_settings.h"
#include "firmware/update_notify.h"
#include "platform/debug_trace.h"
#include "platform/user_folder.h"

namespace vfd {
namespace {

constexpr char kWorkingCopyName[] = "BinTemp.bin";
constexpr uint8_t kInformationOff = 0;
constexpr int kInformationOffSettleMs = 100;
constexpr int kReconnectPauseMs = 30;

}  // namespace

bool SettingsWereRead(const DeviceConfig& c) {
  return c.baudCode >= '0' && c.baudCode <= '3' && c.parityCode >= '0' && c.parityCode <= '2' &&
         (c.dataBitsCode == '7' || c.dataBitsCode == '8');
}

FirmwareUpdate::FirmwareUpdate(DeviceLink& link, SerialPort& port, WorkerNotifications& notify)
    : link_(link), port_(port), notify_(notify) {}

FirmwareUpdate::~FirmwareUpdate() = default;  // a running thread is stopped and joined

Outcome FirmwareUpdate::Start(const std::string& fileName, const DeviceConfig& saved,
                              const std::string& portName) {
  // A name that cannot even be looked at (a loop of links) goes on to the file check, which
  // says why; the throwing form of exists() would throw here instead.
  std::error_code unreadable;
  if (fileName.empty() || (!std::filesystem::exists(fileName, unreadable) && !unreadable)) {
    return {FILE_NOT_EXIST,
            fileName.empty() ? "no firmware file chosen" : "no such file: " + fileName};
  }
  if (!link_.Available()) return NOT_CONNECT;
  std::string why;
  const std::optional<std::string> workingCopy = WorkFile(kWorkingCopyName, &why);
  if (!workingCopy) return {FILE_WRITE_ERROR, why};

  // The file is read and checked here, once; a file that fails, or a working copy that
  // cannot be made, ends the update before anything is sent: a BinTemp.bin of an earlier
  // update is never programmed.
  const UpdateImage update =
      ReadUpdateImage(fileName, [this](float f) { notify_.Notify(kNotifyDecoding, f); });
  if (!update.outcome.Ok()) {
    std::error_code ignored;
    std::filesystem::remove(*workingCopy, ignored);
    return update.outcome;
  }
  if (Outcome copied = PrepareWorkingCopy(update.image, *workingCopy); !copied.Ok()) return copied;
  programmed_ = ProgrammedText(update);

  Send(link_, BuildFrame(kCmdDisplayInfo, kInformationOff), kInformationOffSettleMs);
  // A failed switch is not final here: the thread's sync then fails, and its reason is
  // the switch's.
  switched_ = link_.bootMode ? Outcome{} : EnterISP(link_);
  if (!switched_.Ok()) DebugTrace("EnterISP: %s", switched_.detail.c_str());

  // The line opened afresh at the boot loader's setting for the programming port, and lent
  // to the thread. A port that does not open leaves an empty loan: the thread's first
  // request then fails.
  port_.Close();
  port_.SetPortName(portName);
  OpenFailure failure;
  if (!port_.Open(&failure)) DebugTrace("programming port: %s", failure.message.c_str());

  // Settings read from the application are kept until they are back in the display; a
  // display found in its boot loader answered none (what the record holds then is not its),
  // and the end of the update looks for those kept by the update that did not complete.
  kept_ = ThisUsersPendingSettings();
  own_.reset();
  restored_ = {};
  if (!link_.bootMode && SettingsWereRead(saved)) {
    own_ = KeptSettings{IdentifyPort(portName), static_cast<int64_t>(std::time(nullptr)), saved};
    std::string failure;
    if (kept_ && !kept_->Keep(*own_, &failure))
      DebugTrace("Settings kept in memory only: %s", failure.c_str());
  }
  workingCopy_ = *workingCopy;
  flash_ = std::make_unique<TEmbedFlash>(port_, link_.sleeper);
  thread_ = std::make_unique<TProgramFlashThread>(*flash_, workingCopy_, notify_, link_, link_.Lend());
  return {};
}

// The thread has ended: the marker after a good run, the finalize request in any case.
Outcome FirmwareUpdate::EndOfProgramming() {
  thread_->Wait();
  Outcome programmed = thread_->Result();
  thread_.reset();
  if (flash_->errorCode == kFlashPrepareFailed && !switched_.Ok()) {
    programmed.detail =
        switched_.detail + "; check the cable, power the display off and on, and update again";
  }
  if (programmed.Ok() && !flash_->ActivateUserMode()) {
    programmed = {UPDATE_FAIL, "marker not written at " + HexAddress(kUserModeMarkerAddress) +
                                   " (" + flash_->failure + ")" + kLeftInBootLoader};
  }
  if (!flash_->FinalizeISP() && programmed.Ok()) {
    programmed = {UPDATE_FAIL, "the finalize request was not sent (" + flash_->failure +
                                   "); power the display off and on"};
  }
  return programmed;
}

Outcome FirmwareUpdate::Finish(const std::string& currentPort, DeviceConfig& scratch) {
  if (!thread_) return {};
  const Outcome programmed = EndOfProgramming();
  port_.Close();
  link_.sleeper.SleepMs(kReconnectPauseMs);

  Connect(link_, currentPort, scratch);
  restored_ = RestoreSettings(link_, kept_ ? &*kept_ : nullptr, IdentifyPort(currentPort), own_);
  if (restored_.record) DebugTrace("Display::%d", restored_.record->config._DisInfo);
  DebugTrace("Settings: %s", restored_.outcome.detail.c_str());
  std::error_code ignored;
  std::filesystem::remove(workingCopy_, ignored);
  link_.Close();
  if (!programmed.Ok()) return programmed;
  if (!restored_.outcome.Ok()) return restored_.outcome;
  return {SUCCESS, "programmed " + programmed_};
}

}  // namespace vfd
