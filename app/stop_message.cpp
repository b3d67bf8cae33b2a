// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/stop_message.h"

#include "app/progress_line.h"
#include "platform/signal_watch.h"
#include "control/switches.h"

namespace vfd {

// count is how many signals have arrived so far; step is the argument of the step running now, as
// the progress reports it.
std::string StopMessage(int signal, int count, const std::string& step,
                        std::optional<int> secondsLeft) {
  const std::string head = std::string("vfdconfig: ") + SignalName(signal) + ": ";
  // A text that is not a recognised switch, such as an empty one between steps, gets the generic
  // message.
  const std::optional<Switch> s = RecogniseSwitch(step);
  if (!s) return head + "stopping; no further switch is carried out.\n";
  switch (s->kind) {
    case SwitchKind::kUpdate:
      // A second or later signal during an update stops it after the current block.
      if (count > 1) {
        return head + "stopping the firmware update after the current block; the display "
                      "stays in its boot loader.\n";
      }
      // For the first signal, the time left is added when known; for example, 95 seconds gives
      // "(about 1:35 left)".
      return head + "the firmware update goes on to its end" +
             (secondsLeft ? " (about " + ClockText(*secondsLeft) + " left)" : std::string()) +
             ", then the run stops; a second signal stops it after the current block and "
             "leaves the display in its boot loader.\n";
    case SwitchKind::kFont:
    case SwitchKind::kLogo:
      return head + "stopping " + step + " after the frame on the wire.\n";
    // Every other kind runs its current step to the end before the run stops.
    default:
      return head + "stopping when " + step + " has ended.\n";
  }
}

}  // namespace vfd
