// The one link object: which line the display is on and what it said about itself, plus
// the services every exchange uses (the link port, the pacing sleeper, the window's sinks).
#pragma once

#include <cstdint>

#include "device/link_events.h"
#include "platform/link_port.h"
#include "platform/sleeper.h"

namespace vfd {

struct DeviceLink {
  DeviceLink(LinkPort& p, Sleeper& s) : port(p), sleeper(s) {}

  LinkPort& port;
  Sleeper& sleeper;
  ProgressSink* progress = nullptr;       // may be null
  CommandTypeSink* commandTypes = nullptr;  // may be null

  LinkHandle linkHandle = kInvalidLink;
  bool bootMode = false;      // the display answered the boot-loader probe
  int32_t variant = 0;        // answer to the variant query of the last ReadSettings
  char versionText[64] = {};  // "PN:" + firmware text in application mode
  char settingsText[32] = {}; // line-settings text last built by the scan or WriteSettings
};

}  // namespace vfd
