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

ResultCode FirmwareUpdate::Start(const std::string& fileName, const DeviceConfig& saved,
                                 const std::string& portName, std::string* why) {
  // A name that cannot even be looked at (a loop of links) goes on to CheckFile, which says
  // why; the throwing form of exists() would throw here instead.
  std::error_code unreadable;
  if (fileName.empty() || (!std::filesystem::exists(fileName, unreadable) && !unreadable)) {
    if (why) *why = fileName.empty() ? "no firmware file chosen" : "no such file: " + fileName;
    return FILE_NOT_EXIST;
  }
  if (!link_.Available()) return NOT_CONNECT;
  const std::optional<std::string> workingCopy = WorkFile(kWorkingCopyName, why);
  if (!workingCopy) return FILE_WRITE_ERROR;

  // A file that fails its check, or a working copy that cannot be made, ends the update
  // before anything is sent: a BinTemp.bin of an earlier update is never programmed.
  const FileCheck check = CheckFile(fileName, why);
  if (check.code != SUCCESS) return check.code;
  const ResultCode copied = PrepareWorkingCopy(
      fileName, check, *workingCopy, [this](float f) { notify_.Notify(kNotifyDecoding, f); }, why);
  if (copied != SUCCESS) return copied;

  Send(link_, BuildFrame(kCmdDisplayInfo, kInformationOff), kInformationOffSettleMs);
  if (!link_.bootMode) {
    const ResultCode entered = EnterISP(link_);
    if (entered != SUCCESS) DebugTrace("EnterISP: %d", entered);  // the thread's sync will fail
  }

  // The line opened afresh at 115200 for the programming port, and lent to the thread. A port
  // that does not open leaves an empty loan: the thread's first request then fails.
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
  return SUCCESS;
}

uint8_t FirmwareUpdate::Finish(const std::string& currentPort, DeviceConfig& scratch) {
  if (!thread_) return kFlashOk;
  thread_->Wait();
  thread_.reset();
  if (flash_->errorCode == kFlashOk) flash_->ActivateUserMode();
  flash_->FinalizeISP();
  port_.Close();
  link_.sleeper.SleepMs(kReconnectPauseMs);

  Connect(link_, currentPort, scratch);
  restored_ = RestoreSettings(link_, kept_ ? &*kept_ : nullptr, IdentifyPort(currentPort), own_);
  if (restored_.record) DebugTrace("Display::%d", restored_.record->config._DisInfo);
  DebugTrace("Settings: %s", restored_.outcome.detail.c_str());
  std::error_code ignored;
  std::filesystem::remove(workingCopy_, ignored);
  link_.Close();
  if (flash_->errorCode == kFlashOk && !restored_.outcome.Ok()) return kFlashSettingsNotRestored;
  return flash_->errorCode;
}

}  // namespace vfd
