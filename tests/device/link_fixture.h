// SPDX-License-Identifier: GPL-3.0-or-later
// A DeviceLink on the fake link port, with recording progress and command-type sinks.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "device/device_config.h"
#include "device/device_link.h"
#include "fake_link_port.h"

namespace vfd::test {

class RecordingProgress final : public ProgressSink {
 public:
  void ShowProgress(int percent, const std::string& text) override { shown.emplace_back(percent, text); }
  std::vector<std::pair<int, std::string>> shown;
};

class RecordingCommandTypes final : public CommandTypeSink {
 public:
  void RefillCommandTypes(const std::array<std::string, 8>& entries) override { lists.push_back(entries); }
  std::vector<std::array<std::string, 8>> lists;
};

class LinkFixture : public ::testing::Test {
 protected:
  static constexpr const char* kPort = "ttyUSB0";

  LinkFixture() {
    link.progress = &progress;
    link.commandTypes = &commandTypes;
  }

  // Opens kPort with a display at its line settings, as a successful scan leaves it.
  LinkHandle Connected(const FakeDisplay& display = {}) {
    port.ports = {kPort};
    port.displays[kPort] = display;
    link.Open(kPort);
    port.ApplySettings(link.Handle(), display.lineSettings);
    link.variant = display.variant;
    port.ClearCalls();
    return link.Handle();
  }

  // A record with every field set, so that a test sees what changed.
  static DeviceConfig FilledConfig() {
    DeviceConfig c{};
    std::memset(&c, 0x5A, sizeof c);
    c.baudCode = '2';
    c.parityCode = '1';
    c.dataBitsCode = '8';
    c._DisInfo = 1;
    std::memcpy(c.message, "Hello display 2x20  ABCD", sizeof c.message);
    c.charSet = 31;
    c.codePage = 31;
    c.DL1 = 4;
    c.DL2 = 6;
    c.commandType = '7';
    return c;
  }

  FakeLinkPort port;
  DeviceLink link{port, port.sleeper()};
  RecordingProgress progress;
  RecordingCommandTypes commandTypes;
};

}  // namespace vfd::test
