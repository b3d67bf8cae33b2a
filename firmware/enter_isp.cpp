#include "firmware/enter_isp.h"

#include "device/cmd_frame.h"
#include "device/device_config.h"
#include "device/frame_builder.h"
#include "device/link_io.h"
#include "device/scan.h"
#include "device/settings_text.h"
#include "firmware/isp_request.h"

namespace vfd {
namespace {

constexpr int kLineFrameSettleMs = 100;
constexpr int kEnterBootAnswerWaitMs = 100;
constexpr int kSyncAnswerWaitMs = 30;
constexpr const char* kApplicationLineText = "9600,n,8,1";
constexpr const char* kBootLoaderLineText = "115200,n,8,1";
// Read interval 3000 ms; read and write 1000 ms per byte plus 1000 ms.
constexpr SerialTimeouts kEnterTimeouts{3000, 1000, 1000, 1000, 1000};

// The record's codes for 9600 baud, no parity, 8 data bits.
LineCodes Codes9600N8(int32_t variant) {
  DeviceConfig config{};
  config.baudCode = '1';
  config.parityCode = '0';
  config.dataBitsCode = '8';
  return DisplayLineCodes(config, variant);
}

bool AnsweredAck(DeviceLink& link) {
  uint8_t answer = 0;
  return link.port.Read(link.linkHandle, &answer, 1) == 1 && answer == kSyncAnswer;
}

ResultCode CloseAndFail(DeviceLink& link) {
  Disconnect(link, link.linkHandle);
  return UNKNOW_ERROR;
}

}  // namespace

ResultCode EnterISP(DeviceLink& link) {
  SendFrame(link, LineFrame(Codes9600N8(link.variant)));
  link.sleeper.SleepMs(kLineFrameSettleMs);
  if (link.linkHandle == kInvalidLink) return NOT_CONNECT;

  // Event mask and queue sizes have no counterpart on a termios line.
  if (!link.port.Purge(link.linkHandle, kPurgeAll)) return CloseAndFail(link);
  if (!link.port.SetTimeouts(link.linkHandle, kEnterTimeouts)) return CloseAndFail(link);
  if (!link.port.ApplySettings(link.linkHandle, kApplicationLineText)) return CloseAndFail(link);
  link.port.RaiseDtr(link.linkHandle);

  SendFrame(link, BuildFrame(kCmdEnterBoot));
  link.sleeper.SleepMs(kEnterBootAnswerWaitMs);
  if (!AnsweredAck(link)) return UNKNOW_ERROR;

  if (!link.port.ApplySettings(link.linkHandle, kBootLoaderLineText)) return CloseAndFail(link);
  SendFrame(link, BuildFrame(kCmdBootProbe));
  link.sleeper.SleepMs(kSyncAnswerWaitMs);
  if (!AnsweredAck(link)) return CloseAndFail(link);
  return SUCCESS;
}

}  // namespace vfd
