// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the whole font table between the program and the display, over the one exchange
// helper. Both run on the caller's thread, paced by the display's fixed pauses (kPauses), and
// report progress through link.progress (a percentage and "Reading...", "Refresh...",
// "Writing...", "Done"), which lets the window process its pending messages.
//
// On the wire (all font frames start 02 FD 55):
//   read:  02 FD 55 04 00 -> 6-byte records <code> <g0..g4>, 0xFF's record last
//          02 FD 55 06 00 -> 32 bytes, bit i of byte j set: code 8j+i shows its user glyph
//   write: 02 FD 55 02 <code> <g0..g4> (define) or 02 FD 55 00 <code> (disable) for every
//          code 0x20..0xFF in order, each acknowledged by one byte 0x55
#pragma once

#include "device/device_link.h"
#include "device/outcome.h"
#include "font/font_table.h"

namespace vfd {

// Display to table. The caller clears the table first. Records are stored by the code they
// carry; records below 0x20 are skipped; 0xFF's record ends the glyph phase wherever it
// comes. A flags answer that is not 32 bytes leaves every flag as it was (SUCCESS).
// NOT_CONNECT without a link (nothing sent); DATA_NOT_READ, with the reason, when a record
// read brings nothing or the display never ends its stream: the cells received so far keep
// their new glyphs and no flag changes.
Outcome ReadFontFromDevice(DeviceLink& link, FontTable& table);

// Table to display, code by code; the table is not changed. NOT_CONNECT without a link
// (nothing sent); DATA_NOT_WRITE, naming the character, when an acknowledgement is missing or
// is not 0x55: the write stops there, and the display keeps the cells before that one. A stop
// request (link.stop) ends it the same way after the acknowledged character on the wire.
Outcome WriteFontToDevice(DeviceLink& link, const FontTable& table);

}  // namespace vfd
