// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON document of a headless run with --json: printed once, at the end of the run, in
// place of the box lines and the settings report, so that a fleet tool can record and query
// it. The key names are stable and documented in vfdconfig(1): a key keeps its name and its
// type; new keys may be added.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "control/found_display.h"
#include "control/settings_report.h"

namespace vfd {

struct RunReport {
  // One switch of the command line and how it ended.
  struct Step {
    std::string argument;       // as given: "/c:store.cfg"
    bool failed = false;        // it showed a box that reports a failure
    std::optional<int> result;  // 0, or the result code of its failure; none when the
                                // failure has no code (the batch's own boxes)
    std::string text;           // the text of its (last) failure box; empty when it went well
    std::string reason;         // why it failed, in words a person can act on; empty when it
                                // went well or the box says all there is
    std::string detail;         // what it did, when it went well and says more than its code
                                // ("programmed ..." of an update); empty otherwise
    bool interrupted = false;   // a signal ended it before its end
  };
  struct Message {
    std::string title;
    std::string text;
  };
  struct Verdict {
    bool passed = false;
    std::string text;  // "PASS!" or the failure text
  };

  std::optional<std::string> port;  // the display's port at the end; none: not connected
  std::optional<FoundDisplay> found;  // where the last /p or /a found it
  std::string versionText;          // the display's identification answer ("PN:" + firmware)
  std::optional<ReportInputs> settings;  // the display's settings as the report shows them
  std::vector<Step> steps;
  std::vector<Message> messages;  // every box, in order
  std::optional<Verdict> verify;  // the last /v's verdict; none without /v
  int exitStatus = 0;
  std::optional<std::string> stoppedBy;  // the signal that stopped the run: "SIGINT"
};

// The format of the document, its "version": raised when a key changes its meaning or type.
inline constexpr int kRunReportFormat = 2;

// The document, indented by two spaces, ending in a newline. Bytes that are not UTF-8 (in a
// display's answer) are replaced, never a reason to print nothing.
std::string RunReportJson(const RunReport& report);

}  // namespace vfd
