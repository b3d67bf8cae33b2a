// SPDX-License-Identifier: GPL-3.0-or-later
// The logo family: the logo page's "Set to Device" and the command line's /l compose a
// picture onto the 240 x 64 frame, pack it to one bit a dot and send the eight page frames.
#include "control/dispatcher_families.h"
#include "control/variant_rules.h"
#include "logo/logo_upload.h"
#include "platform/debug_trace.h"

namespace vfd {

Outcome ComposeAndSendLogo(Dispatcher& d, const LogoPicture& picture,
                           const LogoPlacement& placement) {
  DispatcherState& s = StateOf(d);
  ComposeLogo(s.logoCanvas, picture, placement);
  d.view().ShowLogoFrame();
  const LogoBuffer buffer = PackLogo(s.logoCanvas);
  const Outcome sent =
      SendLogoToDevice(s.deviceLink, buffer, [&d] { d.view().ProcessPendingEvents(); });
  if (!sent.Ok()) d.ErrControl(sent);
  return sent;
}

Outcome Dispatcher::SendLogo(const LogoPicture& picture, const LogoPlacement& placement) {
  return ComposeAndSendLogo(*this, picture, placement);
}

bool Dispatcher::DisplayDrawsLogo() const {
  return FirmwareVariantRules(FirmwareTextOf(state_.deviceConfig)).showLogoTab;
}

// As "Load Bitmap" then "Set to Device" with the picture unmoved: a white frame, the picture
// stretched over all of it. The picture is read before the display is asked for anything.
Outcome Dispatcher::SendLogoFile(const std::string& file) {
  DebugTrace("logo %s", file.c_str());
  if (pictureReader_ == nullptr) {
    ErrControl(NOT_SUPPORT_FUNC, "This program was built without a picture reader.");
    return NOT_SUPPORT_FUNC;
  }
  const PictureRead read = pictureReader_->Read(file);
  if (!read.outcome.Ok()) {
    ErrControl(read.outcome);
    return read.outcome;
  }
  if (!Linked()) {
    const Outcome none(NOT_CONNECT, "No display is connected: give /p:PORT or /a before /l:" +
                                        file + "; nothing was sent.");
    ErrControl(none);
    return none;
  }
  if (!DisplayDrawsLogo()) {
    const Outcome refused(NOT_SUPPORT_FUNC, "The display's firmware (" +
                                                FirmwareTextOf(state_.deviceConfig) +
                                                ") draws no logo; only a graphic display takes "
                                                "one. Nothing was sent.");
    ErrControl(refused);
    return refused;
  }
  ClearLogoFrame();
  return SendLogo(read.picture, LogoPlacement{});
}

}  // namespace vfd
