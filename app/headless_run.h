// A run without a screen (--headless): the dispatcher with the console as its view, the
// batch switches, then the settings report or the JSON document. No GUI toolkit is started:
// no application object, no window, no platform plug-in, no display server.
#pragma once

#include "app/start_arguments.h"

namespace vfd {

class PictureReader;

// The run's exit status: 0, or 1 when a box that reports a failure was shown. pictures
// reads the logo's picture files (/l).
int RunHeadless(const StartArguments& start, PictureReader& pictures);

}  // namespace vfd
