// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/settings_restore.h"

#include "device/settings_exchange.h"
#include "platform/debug_trace.h"

namespace vfd {
namespace {

constexpr char kRemedy[] = "; set them again with /c:FILE";

}  // namespace

SettingsRestore RestoreSettings(DeviceLink& link, PendingSettings* store,
                                const PortIdentity& port, const std::optional<KeptSettings>& own) {
  // This text stays only when store is null; Find replaces it when it returns nothing.
  std::string why = "there is no work folder to keep them in";
  // This update's own record wins; store is asked only when own is empty.
  const std::optional<KeptSettings> record = own ? own : store ? store->Find(port, &why)
                                                               : std::nullopt;
  if (!record)
    return {{UPDATE_FAIL, "the display's settings from before the update are not known (" + why +
                              ")" + kRemedy},
            std::nullopt};
  const std::string which = "the settings of " + DescribeKept(*record);
  // Settings cannot be written to a display in its boot loader, so the record is returned
  // untouched and stays in store.
  if (!link.Available() || link.bootMode)
    return {{UPDATE_FAIL, "the display did not come back in its application after the update; " +
                              which + " were not restored and stay kept for the next update"},
            record};
  // A failed write also returns the record, and nothing is dropped from store.
  const Outcome written = WriteSettings(link, record->config);
  if (!written.Ok())
    return {{UPDATE_FAIL, which + " could not be written back" +
                              (written.detail.empty() ? "" : ": " + written.detail) +
                              "; they stay kept for the next update"},
            record};
  // The record is removed only after a good write; a failed Drop is only traced, because the
  // display already holds the settings.
  if (store) {
    std::string failure;
    if (!store->Drop(*record, &failure))
      DebugTrace("Kept settings restored but not removed: %s", failure.c_str());
  }
  return {{SUCCESS, "restored " + which}, record};
}

}  // namespace vfd
