#include "device/settings_exchange.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "device/cmd_frame.h"
#include "device/command_types.h"
#include "device/frame_builder.h"
#include "device/link_io.h"
#include "device/settings_text.h"
#include "platform/debug_trace.h"

namespace vfd {
namespace {

// The display needs this long to answer a query, and to take a settings frame.
constexpr int kReadStepSleepMs = 100;
constexpr int kWriteStepSleepMs = 200;

// Answers: variant query 1 byte; settings query 7 bytes, one field each (below);
// defaults query 4 bytes with DL1 in byte 1 and DL2 in byte 3.
constexpr size_t kVariantReplyBytes = 1;
constexpr size_t kSettingsReplyBytes = 7;
constexpr size_t kDefaultsReplyBytes = 4;
enum SettingsReplyByte : size_t {
  kReplyDataBits,
  kReplyBaud,
  kReplyParity,
  kReplyCharSet,
  kReplyCodePage,
  kReplyCommandType,
  kReplyDisInfo,
};
constexpr size_t kReplyDl1 = 1;
constexpr size_t kReplyDl2 = 3;

using Scratch = std::array<uint8_t, 32>;

bool Connected(const DeviceLink& link) { return link.linkHandle != kInvalidLink; }

// One query step: discard stale input, send the frame, give the display its time.
bool Query(DeviceLink& link, CmdIndex which) {
  link.port.Purge(link.linkHandle, kPurgeReceive);
  if (!SendFrame(link, BuildFrame(which))) return false;
  link.sleeper.SleepMs(kReadStepSleepMs);
  return true;
}

size_t ReadReply(DeviceLink& link, uint8_t* buffer, size_t n) {
  return link.port.Read(link.linkHandle, buffer, n);
}

void StoreSettingsReply(const Scratch& reply, DeviceConfig& config) {
  config.dataBitsCode = static_cast<char>(reply[kReplyDataBits]);
  config.baudCode = static_cast<char>(reply[kReplyBaud]);
  config.parityCode = static_cast<char>(reply[kReplyParity]);
  config.charSet = reply[kReplyCharSet];
  config.codePage = reply[kReplyCodePage];
  config.commandType =
      CommandTypeFromDisplay(static_cast<char>(reply[kReplyCommandType]), config.variant);
  config._DisInfo = reply[kReplyDisInfo];
}

// The eight settings frames in the order the display takes them; the line frame last,
// since the display moves to the new line settings once it has it.
std::vector<std::vector<uint8_t>> SettingsFrames(const DeviceConfig& config, int32_t variant) {
  const std::span<const uint8_t> message(config.message, kDisplayMessageBytes);
  return {
      BuildFrame(kCmdDisplayInfo, config._DisInfo),
      BuildFrame(kCmdMessage, message),  // 02 05 31 <20 bytes> 03
      BuildFrame(kCmdCharacterSet, config.DL1),
      BuildFrame(kCmdCodePage, config.DL2),
      BuildFrame(kCmdCharacterSet, config.charSet),
      BuildFrame(kCmdCodePage, config.codePage),
      BuildFrame(kCmdCommandType, static_cast<uint8_t>(config.commandType)),
      LineFrame(DisplayLineCodes(config, variant)),
  };
}

}  // namespace

ResultCode ReadSettings(DeviceLink& link, DeviceConfig& config) {
  if (!Connected(link)) return NOT_CONNECT;

  Scratch reply{};
  if (!Query(link, kCmdVariantQuery)) return DATA_NOT_READ;
  ReadReply(link, reply.data(), kVariantReplyBytes);
  link.variant = reply[0];
  config.variant = reply[0];
  if (link.commandTypes) link.commandTypes->RefillCommandTypes(CommandTypeEntries(config.variant));

  // Fields the display does not send read as zero.
  reply.fill(0);
  if (!Query(link, kCmdSettingsQuery)) return DATA_NOT_READ;
  ReadReply(link, reply.data(), kSettingsReplyBytes);
  StoreSettingsReply(reply, config);

  // Message bytes that do not arrive keep their old values.
  if (!Query(link, kCmdMessageQuery)) return DATA_NOT_READ;
  const size_t messageBytes = ReadReply(link, config.message, kDisplayMessageBytes);
  config.messageComplete = messageBytes == kDisplayMessageBytes ? 1 : 0;

  reply.fill(0);
  if (!Query(link, kCmdDefaultsQuery)) return DATA_NOT_READ;
  if (ReadReply(link, reply.data(), kDefaultsReplyBytes) == kDefaultsReplyBytes) {
    config.DL1 = reply[kReplyDl1];
    config.DL2 = reply[kReplyDl2];
  }

  // Clear the screen the queries may have written on.
  if (!Query(link, kCmdClearByte)) return DATA_NOT_READ;
  return SUCCESS;
}

ResultCode WriteSettings(DeviceLink& link, const DeviceConfig& config) {
  if (!Connected(link)) return NOT_CONNECT;

  // The computer's side follows with the record's own codes; the display gets its variant's.
  const std::string settingsText =
      SettingsTextFromCodes(config.baudCode, config.parityCode, config.dataBitsCode);
  std::memset(link.settingsText, 0, sizeof link.settingsText);
  std::snprintf(link.settingsText, sizeof link.settingsText, "%s", settingsText.c_str());

  DebugTrace("_cmd.cmd[_cmd.Data_Pos]=config->_DisInfo::%d", config._DisInfo);
  link.sleeper.SleepMs(kWriteStepSleepMs);
  for (const std::vector<uint8_t>& frame : SettingsFrames(config, link.variant)) {
    if (!SendFrame(link, frame)) return DATA_NOT_WRITE;
    link.sleeper.SleepMs(kWriteStepSleepMs);
  }

  if (!link.port.ApplySettings(link.linkHandle, link.settingsText)) {
    DebugTrace("Line settings %s refused; the link is closed", link.settingsText);
    link.port.Close(link.linkHandle);
    link.linkHandle = kInvalidLink;
  }
  return SUCCESS;
}

ResultCode RunDemo(DeviceLink& link, const DeviceConfig& config) {
  if (!Connected(link)) return NOT_CONNECT;
  if (!DemoSupported(config.commandType, config.variant)) return NOT_SUPPORT_FUNC;
  return SendFrame(link, BuildFrame(kCmdDemo)) ? SUCCESS : UNKNOW_ERROR;
}

ResultCode SetDefault(DeviceLink& link) {
  if (!Connected(link)) return NOT_CONNECT;
  return SendFrame(link, BuildFrame(kCmdSetDefault)) ? SUCCESS : UNKNOW_ERROR;
}

}  // namespace vfd
