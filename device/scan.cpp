// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/scan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "device/cmd_frame.h"
#include "device/command_types.h"
#include "device/exchange.h"
#include "device/frame_builder.h"
#include "device/line_memory.h"
#include "device/port_probes.h"
#include "device/settings_exchange.h"
#include "device/settings_text.h"
#include "firmware/boot_loader_line.h"
#include "platform/debug_trace.h"

namespace vfd {
namespace {

constexpr int kNotFoundShowMs = 1000;

// Identification answers carry at most 20 bytes; the application's begins with "PN:".
constexpr size_t kIdentityReplyBytes = 20;
constexpr char kIdentityPrefix[] = "PN:";
constexpr size_t kIdentityPrefixBytes = sizeof kIdentityPrefix - 1;

void Progress(DeviceLink& link, int percent, const std::string& text) {
  if (link.progress) link.progress->ShowProgress(percent, text);
}

// The identification as text: the bytes read, up to the first zero.
std::string IdentityText(const std::array<uint8_t, kIdentityReplyBytes>& reply, size_t count) {
  const auto end = std::find(reply.begin(), reply.begin() + count, 0);
  return std::string(reply.begin(), end);
}

// The boot loader answers the sync request with AA, then its identification.
bool ProbeBootLoader(DeviceLink& link) {
  std::array<uint8_t, 1> sync{};
  const Answer a = Ask(link, BuildFrame(kCmdBootProbe), kPauses.bootProbeMs, sync, kLineTimeouts);
  if (!a.Complete() || sync[0] != kSyncAnswer) return false;
  std::array<uint8_t, kIdentityReplyBytes> reply{};
  const Answer id =
      Ask(link, BuildFrame(kCmdBootIdentity), kPauses.bootProbeMs, reply, kLineTimeouts);
  if (id.count == 0) return false;
  link.versionText = IdentityText(reply, id.count);
  link.bootMode = true;
  return true;
}

enum class ProbeOutcome { kAnswered, kSilent, kRefused };

// One line setting of the application probe.
ProbeOutcome ProbeLineSetting(DeviceLink& link, size_t attempt) {
  link.settingsText = ProbeSettingsText(attempt);
  DebugTrace("SrcDCB::%s", link.settingsText.c_str());
  if (!link.port.ApplySettings(link.Handle(), link.settingsText)) return ProbeOutcome::kRefused;

  std::array<uint8_t, kIdentityReplyBytes> reply{};
  const Answer a =
      Ask(link, BuildFrame(kCmdIdentityQuery), kPauses.identityMs, reply, kLineTimeouts);
  if (a.count < kIdentityPrefixBytes ||
      std::memcmp(reply.data(), kIdentityPrefix, kIdentityPrefixBytes) != 0)
    return ProbeOutcome::kSilent;
  link.versionText = IdentityText(reply, a.count);
  link.bootMode = false;
  return ProbeOutcome::kAnswered;
}

// The attempt tried before the prescribed order: the caller's, else the remembered one.
// None without a line memory.
std::optional<size_t> ExpectedAttempt(const DeviceLink& link, const std::string& portName,
                                      const std::string& expectedSettings) {
  if (link.lineMemory == nullptr) return std::nullopt;
  const bool given = !expectedSettings.empty();
  const std::optional<std::string> text =
      given ? expectedSettings : link.lineMemory->Recall(portName);
  if (!text) return std::nullopt;
  const std::optional<size_t> attempt = ProbeAttemptOf(*text);
  if (attempt) {
    DebugTrace("Expected at %s (%s): tried first", text->c_str(), given ? "given" : "remembered");
  }
  return attempt;
}

using StopCheck = PortProbes::StopCheck;

// The probe on the open line: true when a display answered. stopped() is asked before each
// step (the boot-loader probe, each line setting); once it says so the probe ends unfound.
bool ProbeOpenLine(DeviceLink& link, std::optional<size_t> expected, const StopCheck& stopped) {
  if (!link.port.SetTimeouts(link.Handle(), kProbeTimeouts)) return false;
  if (stopped()) return false;
  if (!link.port.ApplySettings(link.Handle(), kBootLoaderLineText)) return false;
  if (ProbeBootLoader(link)) return true;

  // The extra attempt decides nothing but an answer: a setting refused here is refused again
  // in its place in the order, after the settings before it have had their turn.
  if (expected && !stopped() && ProbeLineSetting(link, *expected) == ProbeOutcome::kAnswered)
    return link.port.SetTimeouts(link.Handle(), kLinkTimeouts);
  for (size_t attempt = 0; attempt < kProbeSettingsCount; ++attempt) {
    if (stopped()) return false;
    switch (ProbeLineSetting(link, attempt)) {
      case ProbeOutcome::kAnswered:
        return link.port.SetTimeouts(link.Handle(), kLinkTimeouts);
      case ProbeOutcome::kRefused:
        return false;
      case ProbeOutcome::kSilent:
        break;
    }
  }
  return false;
}

// Opens the port and probes it. SUCCESS leaves the display's line in link; nothing is
// remembered here (the caller knows whether this probe is the one that counts).
Outcome ProbeLine(DeviceLink& link, const std::string& portName,
                  const std::string& expectedSettings, const StopCheck& stopped) {
  OpenFailure why;
  if (!link.Open(portName, &why)) {
    DebugTrace("Probe %s: %s", portName.c_str(), why.message.c_str());
    return {DEVICE_NOT_FOUND, why.message};
  }
  if (ProbeOpenLine(link, ExpectedAttempt(link, portName, expectedSettings), stopped)) return {};
  link.Close();
  return {DEVICE_NOT_FOUND};
}

bool NeverStopped() { return false; }

void RememberSetting(DeviceLink& link, const std::string& portName) {
  if (link.lineMemory != nullptr && !link.bootMode)
    link.lineMemory->Remember(portName, link.settingsText);
}

// A display was found: an application's settings are read and its screen cleared in its own
// command set. A boot loader answers none of those frames: nothing is sent to it, and the
// outcome says what it means. A line that breaks off while the settings are read holds no
// usable display: it is closed.
Outcome TakeLink(DeviceLink& link, DeviceConfig& config, const std::string& portName) {
  if (link.bootMode) return {SUCCESS, kInBootLoaderText};
  const Outcome read = ReadSettings(link, config);
  if (!read.Ok()) {
    link.Close();
    return {read.code, "the display on " + portName +
                           " answered, but the line broke off while its settings were read"};
  }
  const std::vector<uint8_t> clear = ClearFrame(config.commandType, config.variant);
  if (!clear.empty()) Send(link, clear);
  link.sleeper.SleepMs(kPauses.clearSettleMs);
  return {};
}

Outcome NotFound(DeviceLink& link, std::string detail) {
  Progress(link, 100, detail.empty() ? "Device Not Found" : "Device Not Found: " + detail);
  link.sleeper.SleepMs(kNotFoundShowMs);
  return {DEVICE_NOT_FOUND, std::move(detail)};
}

std::string ScanText(const std::string& portName) { return "Scan " + portName; }

}  // namespace

bool FoundInBootLoader(const Outcome& scan) {
  return scan.Ok() && scan.detail == kInBootLoaderText;
}

Outcome ProbePort(DeviceLink& link, const std::string& portName,
                  const std::string& expectedSettings) {
  Outcome probe = ProbeLine(link, portName, expectedSettings, NeverStopped);
  if (probe.Ok()) RememberSetting(link, portName);
  return probe;
}

Outcome AutoScan(DeviceLink& link, std::string& currentPort, DeviceConfig& config,
                 size_t portListCount) {
  link.Close();

  const std::vector<std::string> ports = link.port.ListPorts();
  // The window's list was filled at start-up; ports plugged in since can outnumber it.
  const size_t divisor = std::max<size_t>(portListCount != 0 ? portListCount : ports.size(), 1);
  std::string reasons;
  PortProbes probes(link, ports,
                    [](DeviceLink& line, const std::string& name, const StopCheck& stopped) {
                      return ProbeLine(line, name, {}, stopped);
                    });
  // The results are taken in list order, as the one-by-one scan met them: the progress and
  // currentPort name the port whose result is awaited.
  for (size_t i = 0; i < ports.size(); ++i) {
    currentPort = ports[i];
    const int percent = static_cast<int>(std::min<size_t>((i + 1) * 100 / divisor, 100));
    Progress(link, percent, ScanText(currentPort));
    const Outcome probe = probes.Await(i);
    if (probe.Ok()) {
      probes.TakeFound(i, link);
      RememberSetting(link, currentPort);
      return TakeLink(link, config, currentPort);
    }
    if (!probe.detail.empty()) reasons += (reasons.empty() ? "" : "\n") + probe.detail;
  }
  return NotFound(link, reasons);
}

Outcome Connect(DeviceLink& link, const std::string& currentPort, DeviceConfig& config,
                const std::string& expectedSettings) {
  link.Close();

  Progress(link, 0, ScanText(currentPort));
  const Outcome probe = ProbePort(link, currentPort, expectedSettings);
  if (!probe.Ok()) return NotFound(link, probe.detail);
  const Outcome taken = TakeLink(link, config, currentPort);
  if (taken.Ok()) Progress(link, 100, "Device Find");
  return taken;
}

}  // namespace vfd
