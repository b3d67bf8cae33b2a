// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/vfdsim_options.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>

namespace vfd::sim {
namespace {

// What a value handler says when the value is wrong: the expected form.
using Expected = std::string;

// One command-line option: its name, the placeholder of its value (nullptr: it takes none),
// its help text (lines after the first are indented to the help column; nullptr: not listed)
// and what it does, false with the expected form when the value is wrong.
struct Option {
  const char* name;
  const char* value;
  // A null help keeps the option out of the usage text; "-h" and "--fault" use this, and the
  // faults are listed from kFaults instead.
  const char* help;
  // For a switch, take is called with an empty value. It returns false only after filling in
  // `expected`.
  bool (*take)(const std::string& value, VfdsimOptions& o, Expected& expected);
};

// One fault of --fault: NAME, or NAME=VALUE when value is given.
struct Fault {
  // TakeFault requires NAME=VALUE exactly when `value` is non-null, and bare NAME otherwise. Every
  // fault's help is listed in the usage text.
  const char* name;
  const char* value;
  const char* help;
  bool (*take)(const std::string& value, Faults& f);
};

// The whole text must be a decimal number in [lowest, highest]. "12x" fails because the parse
// stops short of the end. A leading '+' or a space also fails, and a value beyond int range fails
// too.
std::optional<int> ParseInt(const std::string& text, int lowest, int highest) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) {
    return std::nullopt;
  }
  return value;
}

// "0x3000" or "12288".
std::optional<uint32_t> ParseNumber(const std::string& text, uint32_t highest) {
  // Only a "0x"/"0X" prefix switches to base 16, so "0x3000" gives 12288 and "3000" gives 3000.
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  const std::string digits = hex ? text.substr(2) : text;
  uint32_t value = 0;
  const auto [end, ec] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
  // "0x" alone leaves no digits and is refused.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value > highest) {
    return std::nullopt;
  }
  return value;
}

// A character code of the font faults, 0x20..0xFF.
std::optional<int> FontCode(const std::string& text) {
  // Values above 0xFF fail inside ParseNumber; those below kFontFirstCode fail on the next line.
  const std::optional<uint32_t> code = ParseNumber(text, 0xFF);
  if (!code || *code < static_cast<uint32_t>(kFontFirstCode)) return std::nullopt;
  return static_cast<int>(*code);
}

// Sets one field of the starting state to a byte 0..255.
template <uint8_t& (*Field)(DisplayState&)>
bool TakeByte(const std::string& value, VfdsimOptions& o, Expected& expected) {
  const std::optional<int> n = ParseInt(value, 0, 255);
  // The comma expression sets the expected form and then returns false.
  if (!n) return expected = "0 to 255", false;
  o.edits.push_back([v = static_cast<uint8_t>(*n)](DisplayState& s) { Field(s) = v; });
  return true;
}
// These accessors name the field that each TakeByte instance writes.
uint8_t& VariantOf(DisplayState& s) { return s.variant; }
uint8_t& CharSetOf(DisplayState& s) { return s.settings.charSet; }
uint8_t& CodePageOf(DisplayState& s) { return s.settings.codePage; }

bool TakeFirmware(const std::string& value, VfdsimOptions& o, Expected& expected) {
  // The limit counts bytes, not characters.
  if (value.size() > kFirmwareTextMaxBytes) return expected = "at most 17 bytes", false;
  o.edits.push_back([value](DisplayState& s) { s.firmwareText = value; });
  return true;
}

bool TakeBootId(const std::string& value, VfdsimOptions& o, Expected& expected) {
  if (value.size() > kBootIdentityMaxBytes) return expected = "at most 20 bytes", false;
  o.edits.push_back([value](DisplayState& s) { s.bootIdentityText = value; });
  return true;
}

bool TakeBaud(const std::string& value, VfdsimOptions& o, Expected& expected) {
  // The loop walks the baud codes from kBaud4800 to kBaud38400 as consecutive characters, so they
  // must be contiguous. Only the exact decimal text of a rate matches: "19200" does, "019200" does
  // not.
  for (char code = kBaud4800; code <= kBaud38400; ++code) {
    if (value == std::to_string(BaudRateOfCode(code))) {
      o.edits.push_back([code](DisplayState& s) { s.settings.baudCode = code; });
      return true;
    }
  }
  return expected = "4800, 9600, 19200 or 38400", false;
}

bool TakeParity(const std::string& value, VfdsimOptions& o, Expected& expected) {
  // Both cases of each letter are listed, so matching is effectively case-insensitive.
  static constexpr std::pair<const char*, char> kLetters[] = {
      {"n", kParityNone}, {"N", kParityNone}, {"e", kParityEven},
      {"E", kParityEven}, {"o", kParityOdd},  {"O", kParityOdd}};
  for (const auto& [letter, code] : kLetters) {
    if (value == letter) {
      o.edits.push_back([c = code](DisplayState& s) { s.settings.parityCode = c; });
      return true;
    }
  }
  return expected = "n, e or o", false;
}

bool TakeDataBits(const std::string& value, VfdsimOptions& o, Expected& expected) {
  if (value.size() != 1 || !IsDataBitsCode(value[0])) return expected = "7 or 8", false;
  // The data-bits character itself is stored as the code.
  o.edits.push_back([c = value[0]](DisplayState& s) { s.settings.dataBitsCode = c; });
  return true;
}

bool TakeMessage(const std::string& value, VfdsimOptions& o, Expected& expected) {
  if (value.size() > kMessageBytes) return expected = "at most 20 bytes", false;
  o.edits.push_back([value](DisplayState& s) {
    // The message is filled with spaces first, so a short value such as "HELLO" leaves spaces in
    // the rest of the message.
    s.settings.message = DisplaySettings::FilledMessage(' ');
    std::copy(value.begin(), value.end(), s.settings.message.begin());
  });
  return true;
}

bool TakeDisplayInfo(const std::string& value, VfdsimOptions& o, Expected& expected) {
  const std::optional<int> n = ParseInt(value, 0, 1);
  if (!n) return expected = "0 or 1", false;
  o.edits.push_back([v = static_cast<uint8_t>(*n)](DisplayState& s) { s.settings.disInfo = v; });
  return true;
}

bool TakeCommandType(const std::string& value, VfdsimOptions& o, Expected& expected) {
  if (value.size() != 1 || value[0] < '0' || value[0] > '7') return expected = "0 to 7", false;
  // The command type is kept as the character '0'..'7', not as a number.
  o.edits.push_back([c = value[0]](DisplayState& s) { s.settings.commandType = c; });
  return true;
}

bool TakeBoot(const std::string&, VfdsimOptions& o, Expected&) {
  o.edits.push_back([](DisplayState& s) { s.bootMode = true; });
  return true;
}

// The path is stored directly rather than as an edit, because main needs it before any edit runs.
// An empty value is refused so that "--state=" cannot mean "no file".
bool TakeState(const std::string& value, VfdsimOptions& o, Expected& expected) {
  if (value.empty()) return expected = "a file name", false;
  o.statePath = value;
  return true;
}

bool TakeLatency(const std::string& value, VfdsimOptions& o, Expected& expected) {
  const std::optional<int> n = ParseInt(value, 0, 60'000);
  if (!n) return expected = "0 to 60000", false;
  // The latency is stored even without --pace.
  o.pty.latencyMs = *n;
  return true;
}

// Declared here so kFaultOptions can point at it; the body follows the tables, after kFaults.
bool TakeFault(const std::string& value, VfdsimOptions& o, Expected& expected);

// clang-format off
constexpr int kShortFlagsBytes = static_cast<int>(kFlagsBitmapBytes) - 1;
// The order of this table sets the order of the usage listing and of the names in TakeFault's
// error text. Switch faults return the true they assign.
const Fault kFaults[] = {
  {"silent", nullptr, "answer nothing", [](const std::string&, Faults& f) { return f.silent = true; }},
  {"no-pn", nullptr, "identity answer without \"PN:\"",
   [](const std::string&, Faults& f) { return f.noPnPrefix = true; }},
  {"short-defaults", nullptr, "defaults answer of 3 bytes",
   [](const std::string&, Faults& f) { return f.shortDefaults = true; }},
  {"short-message", nullptr, "message answer of 12 bytes",
   [](const std::string&, Faults& f) { return f.shortMessage = true; }},
  {"ignore-command-type", nullptr, "take the command-type frame but keep the command type",
   [](const std::string&, Faults& f) { return f.ignoreCommandType = true; }},
  {"split-answers", nullptr, "every answer in two halves, 150 ms apart",
   [](const std::string&, Faults& f) { return f.splitAnswers = true; }},
  {"boot-silent", nullptr, "the display takes the switch into its boot loader, which then\n"
                           "answers nothing",
   [](const std::string&, Faults& f) { return f.boot.silent = true; }},
  {"flash-id", nullptr, "the boot loader reports flash ID DA B7",
   [](const std::string&, Faults& f) { return f.boot.wrongFlashId = true; }},
  {"erase-fail", "ADDR", "erasing the page at ADDR (0x3000) fails",
   [](const std::string& v, Faults& f) {
     const std::optional<uint32_t> a = ParseNumber(v, kFlashBytes - 1);
     // The address is rounded down to the start of its page by clearing the low bits, which
     // assumes kFlashPageBytes is a power of two. Any address inside the page at 0x3000 becomes
     // 0x3000.
     if (a) f.boot.eraseFailsAtPage = *a & ~(kFlashPageBytes - 1);
     return a.has_value();
   }},
  {"corrupt-read", "ADDR", "the flash byte at ADDR reads back as FF",
   [](const std::string& v, Faults& f) {
     const std::optional<uint32_t> a = ParseNumber(v, kFlashBytes - 1);
     // Unlike erase-fail, the exact byte address is kept.
     if (a) f.boot.corruptReadAt = *a;
     return a.has_value();
   }},
  {"go-ahead-stops", "N", "the boot loader sends no go-ahead byte after the first N",
   [](const std::string& v, Faults& f) {
     // Counts accept decimal or 0x-hex, up to the full uint32_t range.
     const std::optional<uint32_t> n = ParseNumber(v, UINT32_MAX);
     if (n) f.boot.goAheadStopsAfter = *n;
     return n.has_value();
   }},
  {"vanish", "N", "after N go-ahead bytes the display answers nothing any more",
   [](const std::string& v, Faults& f) {
     const std::optional<uint32_t> n = ParseNumber(v, UINT32_MAX);
     if (n) f.boot.vanishesAfter = *n;
     return n.has_value();
   }},
  {"marker-fail", nullptr, "programming the user-mode marker at FFFF leaves it erased",
   [](const std::string&, Faults& f) { return f.boot.markerFails = true; }},
  {"font-nak", "CODE", "answer the define/disable frame of CODE (0x20..0xFF) with 0x15",
   [](const std::string& v, Faults& f) {
     // All three font faults take their code through FontCode, so a code below kFontFirstCode or
     // above 0xFF is refused.
     const std::optional<int> c = FontCode(v);
     if (c) f.font.nakCode = *c;
     return c.has_value();
   }},
  {"font-no-ack", "CODE", "answer the define/disable frame of CODE with nothing",
   [](const std::string& v, Faults& f) {
     const std::optional<int> c = FontCode(v);
     if (c) f.font.noAckCode = *c;
     return c.has_value();
   }},
  {"font-early-end", "CODE", "end the glyph stream after CODE's record with 0xFF's record",
   [](const std::string& v, Faults& f) {
     const std::optional<int> c = FontCode(v);
     if (c) f.font.earlyEndAfter = *c;
     return c.has_value();
   }},
  {"font-low-record", nullptr, "slip a record of code 0x1F into the glyph stream",
   [](const std::string&, Faults& f) { return f.font.lowRecord = true; }},
  {"font-short-flags", nullptr, "answer the read-flags request with 31 of its 32 bytes",
   [](const std::string&, Faults& f) {
     f.font.flagsBytes = kShortFlagsBytes;
     return true;
   }},
  {"font-no-flags", nullptr, "answer the read-flags request with nothing",
   [](const std::string&, Faults& f) {
     f.font.flagsBytes = 0;
     return true;
   }},
  {"vanish-after-line-change", nullptr, "answer nothing once a line frame changed the line settings",
   [](const std::string&, Faults& f) { return f.vanishAfterLineChange = true; }},
};

// Each option here adds an edit, and the edits run in command-line order, so a repeated option's
// last value wins.
const Option kStateOptions[] = {
  {"--variant", "N", "variant answered to the variant query (1, or another value; 0)",
   &TakeByte<VariantOf>},
  {"--firmware", "TEXT", "firmware text; the identity answer is \"PN:\" + TEXT (17 bytes at most;\n"
                         "VFDSIM V1.00)", &TakeFirmware},
  {"--boot-id", "TEXT", "the boot loader's identification text (20 bytes at most)", &TakeBootId},
  {"--baud", "RATE", "4800, 9600, 19200 or 38400 (9600)", &TakeBaud},
  {"--parity", "P", "n, e or o (n); a pseudo-terminal carries only the odd-parity flag:\n"
                    "at o the display hears a host at odd parity, else one that is not",
   &TakeParity},
  {"--data-bits", "N", "7 or 8 (8); with 7 the display sends 7-bit bytes", &TakeDataBits},
  {"--message", "TEXT", "power-up message, up to 20 bytes, padded with spaces", &TakeMessage},
  {"--display-info", "0|1", "show information and message at power-up (0)", &TakeDisplayInfo},
  {"--char-set", "N", "character set (0)", &TakeByte<CharSetOf>},
  {"--code-page", "N", "code page (0)", &TakeByte<CodePageOf>},
  {"--command-type", "C", "command type 0..7 in the display's numbering: 0=POS 1=ESC/POS\n"
                          "2=ADM787 3=DSP800 4=AEDEX 5=UTC/P 6=UTC/S 7=CD5220 (0)",
   &TakeCommandType},
  {"--boot", nullptr, "start in the boot loader (115200 8N1)", &TakeBoot},
};
const Option kStateFileOptions[] = {
  {"--state", "FILE", "load FILE at start if it exists; save the state to it at exit. The\n"
                      "64 KiB flash is kept beside it in FILE.flash; without the user-mode\n"
                      "marker there the display starts in its boot loader", &TakeState},
};
const Option kWireOptions[] = {
  {"--pace", nullptr, "realistic wire pace: one character time per byte both ways,\n"
                      "each answer a latency after its request's last byte",
   [](const std::string&, VfdsimOptions& o, Expected&) { return o.pty.wirePace = true; }},
  {"--latency-ms", "N", "answer latency with --pace (5)", &TakeLatency},
};
// Its help is null, so the generic loop in VfdsimUsage skips it; one line per fault is printed
// instead.
const Option kFaultOptions[] = {
  {"--fault", "NAME", nullptr, &TakeFault},
};
const Option kWindowOptions[] = {
  {"--window", nullptr, "draw the display in a window as a person would see it: its two\n"
                        "lines of characters (or the logo of a graphic display), following\n"
                        "every change at once; closing the window ends vfdsim",
   [](const std::string&, VfdsimOptions& o, Expected&) { return o.window = true; }},
};
// "-h" is a hidden alias of --help.
const Option kEndingOptions[] = {
  {"--stdin-eof", nullptr, "also end when standard input reaches end-of-file (for a parent\n"
                           "process that holds a pipe to vfdsim)",
   [](const std::string&, VfdsimOptions& o, Expected&) { return o.stdinEof = true; }},
  {"--help", nullptr, "show this text",
   [](const std::string&, VfdsimOptions& o, Expected&) { return o.help = true; }},
  {"-h", nullptr, nullptr, [](const std::string&, VfdsimOptions& o, Expected&) { return o.help = true; }},
  {"--version", nullptr, "show the version",
   [](const std::string&, VfdsimOptions& o, Expected&) { return o.version = true; }},
};
// clang-format on

struct Section {
  const char* heading;
  // A span lets sections of different lengths share one array.
  std::span<const Option> options;
};
// This order is the order of the usage text and also the order in which FindOption searches.
const Section kSections[] = {
    {"Starting state (after --state is loaded, so these win):", kStateOptions},
    {"State file:", kStateFileOptions},
    {"Wire:", kWireOptions},
    {"Faults (may be repeated):", kFaultOptions},
    {"Window:", kWindowOptions},
    {"Ending:", kEndingOptions},
};

// The value is split at its first '='. For example, "--fault=erase-fail=0x3000" reaches here as
// "erase-fail=0x3000", giving the name "erase-fail" and the value "0x3000".
bool TakeFault(const std::string& value, VfdsimOptions& o, Expected& expected) {
  const size_t eq = value.find('=');
  const std::string name = value.substr(0, eq);
  for (const Fault& fault : kFaults) {
    if (name != fault.name) continue;
    // A fault that needs a value but gets none, or gets one it does not take, falls through to the
    // error below.
    if ((fault.value != nullptr) != (eq != std::string::npos)) break;
    if (fault.take(eq == std::string::npos ? std::string() : value.substr(eq + 1), o.faults)) {
      return true;
    }
    // Fault names are unique, so a failed value ends the search.
    break;
  }
  // On any failure, the error lists every fault name with its value placeholder.
  expected = "one of";
  for (const Fault& fault : kFaults) {
    expected += std::string(" ") + fault.name + (fault.value ? std::string("=") + fault.value : "");
  }
  expected += " (ADDR 0..0xFFFF, CODE 0x20..0xFF)";
  return false;
}

// The first matching name wins, searching the sections in table order.
const Option* FindOption(const std::string& name) {
  for (const Section& section : kSections) {
    for (const Option& option : section.options) {
      if (name == option.name) return &option;
    }
  }
  return nullptr;
}

// The help text starts at this column, counted from the start of the line.
constexpr size_t kHelpColumn = 25;

// "  --name VALUE" padded to the help column (or on a line of its own when it reaches it),
// then the help text with its further lines indented to the column.
void AppendEntry(std::string& out, const std::string& left, const char* help) {
  out += "  " + left;
  // Two indent spaces plus the left text plus at least one space must fit before the column;
  // otherwise the help starts on a new line. "--fault go-ahead-stops=N" is 24 characters, 24 + 3 >
  // 25, so its help moves down. "--baud RATE" (11) is followed by 25 - 2 - 11 = 12 spaces.
  if (left.size() + 3 > kHelpColumn) {
    out += "\n" + std::string(kHelpColumn, ' ');
  } else {
    out += std::string(kHelpColumn - 2 - left.size(), ' ');
  }
  // Each newline in the help is followed by indentation to the column, so continuation lines line
  // up.
  for (const char* c = help; *c != '\0'; ++c) {
    out += *c;
    if (*c == '\n') out += std::string(kHelpColumn, ' ');
  }
  out += '\n';
}

}  // namespace

std::string VfdsimUsage() {
  std::string out =
      "Usage: vfdsim [options]\n"
      "Simulates the 2x20 VFD pole display on a pseudo-terminal. The first line on standard output\n"
      "is the port name (for instance pts/4; the device is /dev/pts/4); add it to VFDCONFIG_PORTS to\n"
      "let vfdconfig find the display. Runs until SIGINT or SIGTERM.\n\n";
  for (const Section& section : kSections) {
    out += std::string(section.heading) + "\n";
    for (const Option& option : section.options) {
      if (option.help == nullptr) continue;
      AppendEntry(out, std::string(option.name) + (option.value ? std::string(" ") + option.value : ""),
                  option.help);
    }
    // The fault section is recognised by its span pointing at kFaultOptions; the fault entries are
    // appended under its heading.
    if (section.options.data() == kFaultOptions) {
      for (const Fault& fault : kFaults) {
        AppendEntry(out, std::string("--fault ") + fault.name +
                             (fault.value ? std::string("=") + fault.value : ""),
                    fault.help);
      }
    }
  }
  return out;
}

// Parsing stops at the first bad argument, and options taken before it are already in `options`.
bool ParseVfdsimOptions(const std::vector<std::string>& args, VfdsimOptions& options,
                        std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const size_t eq = args[i].find('=');
    const std::string name = args[i].substr(0, eq);
    const Option* option = FindOption(name);
    // A switch written as "--boot=1" is refused as an unknown option rather than being given a
    // value.
    if (option == nullptr || (option->value == nullptr && eq != std::string::npos)) {
      error = "vfdsim: unknown option " + args[i] + " (see --help)";
      return false;
    }
    std::string value;
    if (option->value == nullptr) {
      // a switch: nothing to take
    } else if (eq != std::string::npos) {
      // "--message=" yields an empty value, which TakeMessage turns into an all-space message.
      value = args[i].substr(eq + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken as the value whatever it looks like, so "--message --boot" sets
      // the message to "--boot".
      value = args[++i];
    } else {
      error = "vfdsim: " + name + " needs a value (see --help)";
      return false;
    }
    Expected expected;
    if (!option->take(value, options, expected)) {
      // The error shows the value and the expected form, e.g. "vfdsim: --baud 1200: expected 4800,
      // 9600, 19200 or 38400".
      error = "vfdsim: " + name + " " + value + ": expected " + expected;
      return false;
    }
  }
  return true;
}

}  // namespace vfd::sim
