// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/enter_isp.h"

#include <array>

#include "device/cmd_frame.h"
#include "device/device_config.h"
#include "device/exchange.h"
#include "device/frame_builder.h"
#include "device/settings_text.h"
#include "firmware/boot_loader_line.h"
#include "firmware/isp_request.h"

namespace vfd {
namespace {

constexpr int kLineFrameSettleMs = 100;
// The answer byte's read time-out: 1000 ms per byte plus 1000 ms.
constexpr int kAnswerReadMs = 2000;
constexpr const char* kApplicationLineText = "9600,n,8,1";

// The record's codes for 9600 baud, no parity, 8 data bits.
LineCodes Codes9600N8(int32_t variant) {
  DeviceConfig config{};
  config.baudCode = '1';
  config.parityCode = '0';
  config.dataBitsCode = '8';
  return DisplayLineCodes(config, variant);
}

// Sends the frame, keeps the pause, and reads the one answer byte: AA or not.
bool AnsweredAck(DeviceLink& link, CmdIndex which, int pauseMs) {
  std::array<uint8_t, 1> answer{};
  return Ask(link, BuildFrame(which), pauseMs, answer, kAnswerReadMs).Complete() &&
         answer[0] == kSyncAnswer;
}

Outcome CloseAndFail(DeviceLink& link, const std::string& reason) {
  link.Close();
  return {UNKNOW_ERROR, reason};
}

}  // namespace

Outcome EnterISP(DeviceLink& link) {
  if (!link.Available()) return NOT_CONNECT;
  Send(link, LineFrame(Codes9600N8(link.variant)), kLineFrameSettleMs);

  // Event mask and queue sizes have no counterpart on a termios line.
  const LinkHandle h = link.Handle();
  if (!link.port.Purge(h, kPurgeAll) || !link.port.SetTimeouts(h, kBootLoaderTimeouts) ||
      !link.port.ApplySettings(h, kApplicationLineText)) {
    return CloseAndFail(link, std::string("the line could not be set to ") + kApplicationLineText +
                                  " for the switch into the boot loader");
  }
  link.port.RaiseDtr(h);

  if (!AnsweredAck(link, kCmdEnterBoot, kEnterBootAnswerWaitMs)) {
    return {UNKNOW_ERROR, kSwitchRefused};
  }

  if (!link.port.ApplySettings(link.Handle(), kBootLoaderLineText)) {
    return CloseAndFail(link, std::string("the line could not be set to ") + kBootLoaderLineText +
                                  " for the boot loader");
  }
  if (!AnsweredAck(link, kCmdBootProbe, kSyncAnswerWaitMs)) {
    return CloseAndFail(link, "boot loader silent after the switch (no AA to its sync request)");
  }
  return {};
}

}  // namespace vfd
