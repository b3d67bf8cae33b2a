// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/settings_exchange.h"

#include <array>
#include <span>
#include <vector>

#include "device/cmd_frame.h"
#include "device/command_types.h"
#include "device/exchange.h"
#include "device/frame_builder.h"
#include "device/settings_text.h"
#include "platform/debug_trace.h"

namespace vfd {
namespace {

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

// One query step of the settings read: purge, send, 100 ms, the answer within the wait.
Answer Query(DeviceLink& link, CmdIndex which, std::span<uint8_t> answer) {
  return Ask(link, BuildFrame(which), kPauses.readStepMs, answer, kAnswerWaitMs);
}

void StoreSettingsReply(const std::array<uint8_t, kSettingsReplyBytes>& reply,
                        DeviceConfig& config) {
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

Outcome ReadSettings(DeviceLink& link, DeviceConfig& config) {
  if (!link.Available()) return NOT_CONNECT;
  // Filled on a copy: a read that breaks off leaves the record as it was.
  DeviceConfig read = config;

  std::array<uint8_t, kVariantReplyBytes> variant{};
  if (!Query(link, kCmdVariantQuery, variant).Sent()) return DATA_NOT_READ;
  link.variant = variant[0];
  read.variant = variant[0];
  if (link.commandTypes) link.commandTypes->RefillCommandTypes(CommandTypeEntries(read.variant));

  // Fields the display does not send read as zero.
  std::array<uint8_t, kSettingsReplyBytes> settings{};
  if (!Query(link, kCmdSettingsQuery, settings).Sent()) return DATA_NOT_READ;
  StoreSettingsReply(settings, read);

  // Message bytes that do not arrive keep their old values.
  const Answer message =
      Query(link, kCmdMessageQuery, std::span<uint8_t>(read.message, kDisplayMessageBytes));
  if (!message.Sent()) return DATA_NOT_READ;
  read.messageComplete = message.Complete() ? 1 : 0;

  std::array<uint8_t, kDefaultsReplyBytes> defaults{};
  const Answer d = Query(link, kCmdDefaultsQuery, defaults);
  if (!d.Sent()) return DATA_NOT_READ;
  if (d.Complete()) {
    read.DL1 = defaults[kReplyDl1];
    read.DL2 = defaults[kReplyDl2];
  }

  // Clear the screen the queries may have written on.
  if (!Query(link, kCmdClearByte, {}).Sent()) return DATA_NOT_READ;
  config = read;
  return SUCCESS;
}

Outcome WriteSettings(DeviceLink& link, const DeviceConfig& config) {
  if (!link.Available()) return NOT_CONNECT;

  // The computer's side follows with the record's own codes; the display gets its variant's.
  link.settingsText = SettingsTextFromCodes(config.baudCode, config.parityCode,
                                            config.dataBitsCode, ParityLetters::kLower);

  DebugTrace("_cmd.cmd[_cmd.Data_Pos]=config->_DisInfo::%d", config._DisInfo);
  link.sleeper.SleepMs(kPauses.writeStepMs);
  for (const std::vector<uint8_t>& frame : SettingsFrames(config, link.variant)) {
    if (!Send(link, frame, kPauses.writeStepMs)) return DATA_NOT_WRITE;
  }

  if (!link.port.ApplySettings(link.Handle(), link.settingsText)) {
    DebugTrace("Line settings %s refused; the link is closed", link.settingsText.c_str());
    link.Close();
    return {DATA_NOT_WRITE, "The display was sent the line settings " + link.settingsText +
                                ", but this computer's serial port cannot use them, so the "
                                "link was closed. Connect again to reach the display."};
  }
  return SUCCESS;
}

Outcome RunDemo(DeviceLink& link, const DeviceConfig& config) {
  if (!link.Available()) return NOT_CONNECT;
  if (!DemoSupported(config.commandType, config.variant)) return NOT_SUPPORT_FUNC;
  return Send(link, BuildFrame(kCmdDemo)) ? SUCCESS : UNKNOW_ERROR;
}

Outcome SetDefault(DeviceLink& link) {
  if (!link.Available()) return NOT_CONNECT;
  return Send(link, BuildFrame(kCmdSetDefault)) ? SUCCESS : UNKNOW_ERROR;
}

}  // namespace vfd
