// The firmware family: make a container (12), choose a container (13), update (14), and the
// update's notifications on the window's thread (FirmwareNotify), 16 being its end.
#include <optional>
#include <string>

#include "device/settings_exchange.h"
#include "firmware/firmware_files.h"
#include "firmware/update_notify.h"
#include "platform/debug_trace.h"
#include "control/dispatcher_families.h"
#include "control/message_buttons.h"

namespace vfd {

namespace {

constexpr char kImageFilter[] = "bin file|*.bin";
constexpr char kContainerFilter[] = "ebin file|*.ebin";
constexpr char kContainerExtension[] = "ebin";
constexpr char kEncryptionStage[] = "Encryption";
// Update-status slots of the catalogue.
constexpr int kDecodeSlot = 1;
constexpr int kProgramSlot = 2;
constexpr int kVerifySlot = 3;
// The built-in FILE_RECOVER question of the container writer (not from the text catalogue).
constexpr char kReplaceTitle[] = "Confirm";
constexpr char kReplaceText[] =
    "This file already exists.\nWould you like to replace the existing file?";

void ShowStage(Dispatcher& d, int slot, float fraction) {
  d.view().ShowUpdateStatus(d.catalogue().UpdateStatus(slot), fraction);
}

// Code 12: an image chosen in the open dialog becomes a container beside it.
void EncryptionFunction(Dispatcher& d) {
  const std::optional<std::string> file = d.view().AskFile(false, kImageFilter, "bin");
  if (!file) return;
  const FileCheck check = CheckFile(*file);
  if (check.code != SUCCESS || check.kind == FileKind::kContainer) {
    d.ErrControl(check.kind == FileKind::kContainer ? NOT_BIN_FILE : check.code, check.reason);
    return;
  }
  std::string name = *file;
  std::string version = check.version;
  FirmwareNotify(d, kNotifyEncryptStart, 0.0f);
  const auto whenExists = [&d](const std::string& taken) -> std::optional<std::string> {
    switch (d.view().ShowBox(kReplaceText, kReplaceTitle, kBoxYesNoCancel)) {
      case kAnswerYes: return taken;
      case kAnswerNo: return d.view().AskFile(true, kContainerFilter, kContainerExtension);
      default: return std::nullopt;
    }
  };
  const Outcome made = MakeContainer(
      name, version, whenExists, [&d](float f) { FirmwareNotify(d, kNotifyEncrypting, f); });
  d.view().ShowFirmwareFile(name, version);
  if (!made.Ok()) d.ErrControl(made);
}

void OpenContainerFunction(Dispatcher& d) {
  const std::optional<std::string> file =
      d.view().AskFile(false, kContainerFilter, kContainerExtension);
  if (file) OpenContainer(d, *file);
}

// Code 14 from the button: the question, then the file of the page's field.
void UpdateFunction(Dispatcher& d) {
  if (d.ErrControl(CONFIRM_UPDATE_FW) != kAnswerOk) return;
  StartUpdate(d, d.view().FirmwareFileField());
}

// Notification 16, after the thread's last request: activate, finalize, reconnect, restore,
// then report the failure or connect as function 1 does.
void EndOfUpdate(Dispatcher& d) {
  DispatcherState& s = StateOf(d);
  d.view().ShowUpdateStatus(std::string(), 1.0f);
  DeviceConfig scratch{};
  const Outcome finished = s.firmwareUpdate->Finish(s.currentPort, scratch);
  const std::string restored = s.firmwareUpdate->Restored().outcome.detail;
  s.firmwareUpdate.reset();
  d.view().ClearUpdateStatus();
  d.view().ShowLinkStatus(false, s.currentPort);
  if (!finished.Ok()) {
    s.lastUpdate = finished;
    d.ErrControl(finished);
  } else {
    const Outcome connected = ConnectTo(d, s.currentPort);
    s.lastUpdate = connected.Ok() ? Outcome(SUCCESS, finished.detail + "; " +
                                                         restored)
                                  : connected;
  }
  s.busy = false;
}

constexpr FunctionEntry kFirmwareFunctions[] = {
    {kFuncEncryption, &EncryptionFunction},
    {kFuncOpenBin, &OpenContainerFunction},
    {kFuncUpdate, &UpdateFunction},
};

}  // namespace

std::span<const FunctionEntry> FirmwareFunctions() { return kFirmwareFunctions; }

// Code 13: the container to update from, with its version beside the display's.
Outcome OpenContainer(Dispatcher& d, const std::string& file) {
  const FileCheck check = CheckFile(file);
  if (check.code == FILE_NOT_EXIST) {
    d.ErrControl(FILE_NOT_EXIST, check.reason);
    return Outcome(FILE_NOT_EXIST, check.reason);
  }
  if (check.code != SUCCESS || check.kind != FileKind::kContainer) {
    const Outcome refused(NOT_EBIN_FILE, check.kind == FileKind::kContainer
                                             ? check.reason
                                             : file + ": not a .ebin container");
    d.ErrControl(refused);
    return refused;
  }
  d.view().ShowFirmwareFile(file, check.version);
  return SUCCESS;
}

// Code 14: read the settings to restore them afterwards, then start the update. A display in
// its boot loader answers no settings query: the kept record of the interrupted update goes
// back instead. busy stays set while it runs; its end (FirmwareNotify 16) clears it.
Outcome StartUpdate(Dispatcher& d, const std::string& file) {
  DispatcherState& s = StateOf(d);
  if (!s.deviceLink.bootMode) {
    const Outcome read = ReadSettings(s.deviceLink, s.deviceConfig);
    if (!read.Ok()) DebugTrace("settings not read before the update: %s", read.detail.c_str());
  }
  d.view().ClearUpdateStatus();
  s.firmwareUpdate = std::make_unique<FirmwareUpdate>(s.deviceLink, s.serialPort, s.notifications);
  const Outcome started = s.firmwareUpdate->Start(file, s.deviceConfig, s.currentPort);
  if (!started.Ok()) {
    s.firmwareUpdate.reset();
    d.ErrControl(started);
    return started;
  }
  s.busy = true;
  return SUCCESS;
}

void FirmwareNotify(Dispatcher& d, int code, float fraction) {
  switch (code) {
    case kNotifyProgramStart:
      d.view().ClearUpdateStatus();
      ShowStage(d, kProgramSlot, 0.0f);
      break;
    case kNotifyVerifyStart:
    case kNotifyEncryptStart:
      d.view().ClearUpdateStatus();
      break;
    case kNotifyProgrammed:
      ShowStage(d, kProgramSlot, fraction);
      break;
    case kNotifyVerified:
      ShowStage(d, kVerifySlot, fraction);
      break;
    case kNotifyEncrypting:
      d.view().ShowUpdateStatus(kEncryptionStage, fraction);
      break;
    case kNotifyDecoding:
      ShowStage(d, kDecodeSlot, fraction);
      break;
    case kNotifyUpdateEnd:
      if (StateOf(d).firmwareUpdate) EndOfUpdate(d);
      break;
    default:
      break;
  }
}

}  // namespace vfd
