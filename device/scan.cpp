#include "device/scan.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "device/cmd_frame.h"
#include "device/command_types.h"
#include "device/frame_builder.h"
#include "device/link_io.h"
#include "device/settings_exchange.h"
#include "device/settings_text.h"
#include "platform/debug_trace.h"

namespace vfd {
namespace {

// Short time-outs while probing keep a silent combination to about a quarter of a second;
// the longer ones serve every exchange once the display has answered.
constexpr SerialTimeouts kProbeTimeouts{3, 3, 2, 3, 2};
constexpr SerialTimeouts kLinkTimeouts{30, 30, 20, 30, 20};

// The boot loader listens at 115200, 8 data bits, no parity.
constexpr const char* kBootLoaderSettingsText = "115200,n,8,1";
constexpr uint8_t kBootProbeAnswer = 0xAA;
constexpr int kBootProbeWaitMs = 150;
constexpr int kProbeAnswerWaitMs = 200;
constexpr int kClearSettleMs = 20;
constexpr int kNotFoundShowMs = 1000;

// Identification answers carry at most 20 bytes; the application's begins with "PN:".
constexpr size_t kIdentityReplyBytes = 20;
constexpr char kIdentityPrefix[] = "PN:";
constexpr size_t kIdentityPrefixBytes = sizeof kIdentityPrefix - 1;

using Scratch = std::array<uint8_t, 32>;

void Progress(DeviceLink& link, int percent, const std::string& text) {
  if (link.progress) link.progress->ShowProgress(percent, text);
}

LinkHandle Abandon(DeviceLink& link, LinkHandle h) {
  link.port.Close(h);
  return kInvalidLink;
}

// Purge, send, wait, read up to n bytes into a zeroed scratch buffer; the count read.
size_t Ask(DeviceLink& link, LinkHandle h, CmdIndex which, int waitMs, size_t n, Scratch& reply) {
  reply.fill(0);
  link.port.Purge(h, kPurgeReceive);
  const std::vector<uint8_t> frame = BuildFrame(which);
  link.port.Write(h, frame.data(), frame.size());
  link.sleeper.SleepMs(waitMs);
  return link.port.Read(h, reply.data(), n);
}

void StoreVersionText(DeviceLink& link, const Scratch& reply) {
  std::memset(link.versionText, 0, sizeof link.versionText);
  std::memcpy(link.versionText, reply.data(), std::min(reply.size(), sizeof link.versionText - 1));
}

// The boot loader answers the sync request with AA, then its identification.
bool ProbeBootLoader(DeviceLink& link, LinkHandle h) {
  Scratch reply;
  if (Ask(link, h, kCmdBootProbe, kBootProbeWaitMs, 1, reply) != 1 || reply[0] != kBootProbeAnswer)
    return false;
  if (Ask(link, h, kCmdBootIdentity, kBootProbeWaitMs, kIdentityReplyBytes, reply) == 0)
    return false;
  StoreVersionText(link, reply);
  link.bootMode = true;
  return true;
}

enum class ProbeOutcome { kAnswered, kSilent, kRefused };

// One line setting of the application probe.
ProbeOutcome ProbeLineSetting(DeviceLink& link, LinkHandle h, size_t attempt) {
  std::memset(link.settingsText, 0, sizeof link.settingsText);
  std::snprintf(link.settingsText, sizeof link.settingsText, "%s",
                ProbeSettingsText(attempt).c_str());
  DebugTrace("SrcDCB::%s", link.settingsText);
  if (!link.port.ApplySettings(h, link.settingsText)) return ProbeOutcome::kRefused;

  Scratch reply;
  const size_t n = Ask(link, h, kCmdIdentityQuery, kProbeAnswerWaitMs, kIdentityReplyBytes, reply);
  if (n < kIdentityPrefixBytes || std::memcmp(reply.data(), kIdentityPrefix, kIdentityPrefixBytes) != 0)
    return ProbeOutcome::kSilent;
  StoreVersionText(link, reply);
  link.bootMode = false;
  return ProbeOutcome::kAnswered;
}

// A display was found on h: read its settings, clear its screen in its own command set.
void TakeLink(DeviceLink& link, LinkHandle h, DeviceConfig& config) {
  link.linkHandle = h;
  ReadSettings(link, config);
  const std::vector<uint8_t> clear = ClearFrame(config.commandType, config.variant);
  if (!clear.empty()) SendFrame(link, clear);
  link.sleeper.SleepMs(kClearSettleMs);
}

LinkHandle NotFound(DeviceLink& link) {
  Progress(link, 100, "Device Not Found");
  link.sleeper.SleepMs(kNotFoundShowMs);
  link.linkHandle = kInvalidLink;
  return kInvalidLink;
}

std::string ScanText(const std::string& portName) { return "Scan " + portName; }

}  // namespace

LinkHandle ProbePort(DeviceLink& link, const std::string& portName) {
  OpenFailure why;
  const LinkHandle h = link.port.Open(portName, &why);
  if (h == kInvalidLink) {
    DebugTrace("Probe %s: %s", portName.c_str(), why.message.c_str());
    return kInvalidLink;
  }
  if (!link.port.SetTimeouts(h, kProbeTimeouts)) return Abandon(link, h);

  if (!link.port.ApplySettings(h, kBootLoaderSettingsText)) return Abandon(link, h);
  if (ProbeBootLoader(link, h)) return h;

  for (size_t attempt = 0; attempt < kProbeSettingsCount; ++attempt) {
    switch (ProbeLineSetting(link, h, attempt)) {
      case ProbeOutcome::kAnswered:
        if (!link.port.SetTimeouts(h, kLinkTimeouts)) return Abandon(link, h);
        return h;
      case ProbeOutcome::kRefused:
        return Abandon(link, h);
      case ProbeOutcome::kSilent:
        break;
    }
  }
  return Abandon(link, h);
}

LinkHandle AutoScan(DeviceLink& link, std::string& currentPort, DeviceConfig& config,
                    size_t portListCount) {
  if (link.linkHandle != kInvalidLink) Disconnect(link, link.linkHandle);

  const std::vector<std::string> ports = link.port.ListPorts();
  // The window's list was filled at start-up; ports plugged in since can outnumber it.
  const size_t divisor = std::max<size_t>(portListCount != 0 ? portListCount : ports.size(), 1);
  for (size_t i = 0; i < ports.size(); ++i) {
    currentPort = ports[i];
    const int percent = static_cast<int>(std::min<size_t>((i + 1) * 100 / divisor, 100));
    Progress(link, percent, ScanText(currentPort));
    const LinkHandle h = ProbePort(link, currentPort);
    if (h == kInvalidLink) continue;
    TakeLink(link, h, config);
    return h;
  }
  return NotFound(link);
}

LinkHandle Connect(DeviceLink& link, const std::string& currentPort, DeviceConfig& config) {
  if (link.linkHandle != kInvalidLink) Disconnect(link, link.linkHandle);

  Progress(link, 0, ScanText(currentPort));
  const LinkHandle h = ProbePort(link, currentPort);
  if (h == kInvalidLink) return NotFound(link);
  TakeLink(link, h, config);
  Progress(link, 100, "Device Find");
  return h;
}

void Disconnect(DeviceLink& link, LinkHandle handle) {
  if (handle != kInvalidLink) link.port.Close(handle);
  link.linkHandle = kInvalidLink;
}

}  // namespace vfd
