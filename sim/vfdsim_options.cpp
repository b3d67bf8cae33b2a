#include "sim/vfdsim_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>

namespace vfd::sim {

const char kVfdsimUsage[] = R"(Usage: vfdsim [options]
Simulates the 2x20 VFD pole display on a pseudo-terminal. The first line on standard output
is the port name (for instance pts/4; the device is /dev/pts/4); add it to VFDCONFIG_PORTS to
let vfdconfig find the display. Runs until SIGINT or SIGTERM.

Starting state (after --state is loaded, so these win):
  --variant N            variant answered to the variant query (1, or another value; 0)
  --firmware TEXT        firmware text; the identity answer is "PN:" + TEXT (17 bytes at most;
                         VFDSIM V1.00)
  --boot-id TEXT         the boot loader's identification text (20 bytes at most)
  --baud RATE            4800, 9600, 19200 or 38400 (9600)
  --parity P             n, e or o (n); a pseudo-terminal carries only the odd-parity flag:
                         at o the display hears a host at odd parity, else one that is not
  --data-bits N          7 or 8 (8); with 7 the display sends 7-bit bytes
  --message TEXT         power-up message, up to 20 bytes, padded with spaces
  --display-info 0|1     show information and message at power-up (0)
  --char-set N           character set (0)
  --code-page N          code page (0)
  --command-type C       command type 0..7 in the display's numbering: 0=POS 1=ESC/POS
                         2=ADM787 3=DSP800 4=AEDEX 5=UTC/P 6=UTC/S 7=CD5220 (0)
  --boot                 start in the boot loader (115200 8N1)
State file:
  --state FILE           load FILE at start if it exists; save the state to it at exit. The
                         64 KiB flash is kept beside it in FILE.flash; without the user-mode
                         marker there the display starts in its boot loader
Wire:
  --pace                 realistic wire pace: one character time per byte both ways,
                         each answer a latency after its request's last byte
  --latency-ms N         answer latency with --pace (5)
Faults (may be repeated):
  --fault silent         answer nothing
  --fault no-pn          identity answer without "PN:"
  --fault short-defaults defaults answer of 3 bytes
  --fault short-message  message answer of 12 bytes
  --fault ignore-command-type
                         take the command-type frame but keep the command type
  --fault split-answers  every answer in two halves, 150 ms apart
  --fault flash-id       the boot loader reports flash ID DA B7
  --fault erase-fail=ADDR
                         erasing the page at ADDR (0x3000) fails
  --fault corrupt-read=ADDR
                         the flash byte at ADDR reads back as FF
  --fault go-ahead-stops=N
                         the boot loader sends no go-ahead byte after the first N
  --fault vanish=N       after N go-ahead bytes the display answers nothing any more
  --fault font-nak=CODE  answer the define/disable frame of CODE (0x20..0xFF) with 0x15
  --fault font-no-ack=CODE
                         answer the define/disable frame of CODE with nothing
  --fault font-early-end=CODE
                         end the glyph stream after CODE's record with 0xFF's record
  --fault font-low-record
                         slip a record of code 0x1F into the glyph stream
  --fault font-short-flags
                         answer the read-flags request with 31 of its 32 bytes
  --fault font-no-flags  answer the read-flags request with nothing
  --fault vanish-after-line-change
                         answer nothing once a line frame changed the line settings
Window:
  --window               draw the display in a window as a person would see it: its two
                         lines of characters (or the logo of a graphic display), following
                         every change at once; closing the window ends vfdsim
Ending:
  --stdin-eof            also end when standard input reaches end-of-file (for a parent
                         process that holds a pipe to vfdsim)
  --help                 show this text
  --version              show the version
)";

namespace {

constexpr const char* kValueOptions[] = {
    "--variant", "--firmware", "--boot-id", "--baud", "--parity", "--data-bits", "--message",
    "--display-info", "--char-set", "--code-page", "--command-type", "--state", "--latency-ms",
    "--fault"};

bool IsValueOption(const std::string& name) {
  return std::find(std::begin(kValueOptions), std::end(kValueOptions), name) !=
         std::end(kValueOptions);
}

std::optional<int> ParseInt(const std::string& text, int lowest, int highest) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) {
    return std::nullopt;
  }
  return value;
}

std::optional<char> BaudCodeOfRate(const std::string& text) {
  for (char code = kBaud4800; code <= kBaud38400; ++code) {
    if (text == std::to_string(BaudRateOfCode(code))) return code;
  }
  return std::nullopt;
}

std::optional<char> ParityCodeOfLetter(const std::string& text) {
  if (text == "n" || text == "N") return kParityNone;
  if (text == "e" || text == "E") return kParityEven;
  if (text == "o" || text == "O") return kParityOdd;
  return std::nullopt;
}

// "0x3000" or "12288".
std::optional<uint32_t> ParseNumber(const std::string& text, uint32_t highest) {
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  const std::string digits = hex ? text.substr(2) : text;
  uint32_t value = 0;
  const auto [end, ec] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value > highest) {
    return std::nullopt;
  }
  return value;
}

// "erase-fail=0x3000" and the like; false when the text is none of them.
bool TakeBootLoaderFault(const std::string& text, BootLoaderFaults& faults) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos) return false;
  const std::string name = text.substr(0, eq);
  const std::optional<uint32_t> address = ParseNumber(text.substr(eq + 1), kFlashBytes - 1);
  const std::optional<uint32_t> count = ParseNumber(text.substr(eq + 1), UINT32_MAX);
  if (name == "erase-fail" && address) faults.eraseFailsAtPage = *address & ~(kFlashPageBytes - 1);
  else if (name == "corrupt-read" && address) faults.corruptReadAt = *address;
  else if (name == "go-ahead-stops" && count) faults.goAheadStopsAfter = *count;
  else if (name == "vanish" && count) faults.vanishesAfter = *count;
  else return false;
  return true;
}

// The code of a font fault "name=CODE", CODE 0x20..0xFF in decimal or 0x-hex.
std::optional<int> FontFaultCode(const std::string& value, const std::string& name) {
  const std::string prefix = name + "=";
  if (!value.starts_with(prefix)) return std::nullopt;
  const std::optional<uint32_t> code = ParseNumber(value.substr(prefix.size()), 0xFF);
  if (!code || *code < static_cast<uint32_t>(kFontFirstCode)) return std::nullopt;
  return static_cast<int>(*code);
}

constexpr int kShortFlagsBytes = static_cast<int>(kFlagsBitmapBytes) - 1;

// Applies one option with a value; false with `error` set when the value is wrong.
bool TakeValueOption(const std::string& name, const std::string& value, VfdsimOptions& o,
                     std::string& error) {
  auto bad = [&](const std::string& expected) {
    error = "vfdsim: " + name + " " + value + ": expected " + expected;
    return false;
  };
  auto byte = [&](auto field, const char* what) {
    const std::optional<int> n = ParseInt(value, 0, 255);
    if (!n) return bad(std::string(what) + " 0 to 255");
    o.edits.push_back([field, v = static_cast<uint8_t>(*n)](DisplayState& s) { field(s) = v; });
    return true;
  };
  if (name == "--variant") return byte([](DisplayState& s) -> uint8_t& { return s.variant; }, "a variant");
  if (name == "--char-set") {
    return byte([](DisplayState& s) -> uint8_t& { return s.settings.charSet; }, "a character set");
  }
  if (name == "--code-page") {
    return byte([](DisplayState& s) -> uint8_t& { return s.settings.codePage; }, "a code page");
  }
  if (name == "--firmware") {
    if (value.size() > kFirmwareTextMaxBytes) return bad("at most 17 bytes");
    o.edits.push_back([value](DisplayState& s) { s.firmwareText = value; });
    return true;
  }
  if (name == "--boot-id") {
    if (value.size() > kBootIdentityMaxBytes) return bad("at most 20 bytes");
    o.edits.push_back([value](DisplayState& s) { s.bootIdentityText = value; });
    return true;
  }
  if (name == "--baud") {
    const std::optional<char> code = BaudCodeOfRate(value);
    if (!code) return bad("4800, 9600, 19200 or 38400");
    o.edits.push_back([c = *code](DisplayState& s) { s.settings.baudCode = c; });
    return true;
  }
  if (name == "--parity") {
    const std::optional<char> code = ParityCodeOfLetter(value);
    if (!code) return bad("n, e or o");
    o.edits.push_back([c = *code](DisplayState& s) { s.settings.parityCode = c; });
    return true;
  }
  if (name == "--data-bits") {
    if (value.size() != 1 || !IsDataBitsCode(value[0])) return bad("7 or 8");
    o.edits.push_back([c = value[0]](DisplayState& s) { s.settings.dataBitsCode = c; });
    return true;
  }
  if (name == "--message") {
    if (value.size() > kMessageBytes) return bad("at most 20 bytes");
    o.edits.push_back([value](DisplayState& s) {
      s.settings.message = DisplaySettings::FilledMessage(' ');
      std::copy(value.begin(), value.end(), s.settings.message.begin());
    });
    return true;
  }
  if (name == "--display-info") {
    const std::optional<int> n = ParseInt(value, 0, 1);
    if (!n) return bad("0 or 1");
    o.edits.push_back([v = static_cast<uint8_t>(*n)](DisplayState& s) { s.settings.disInfo = v; });
    return true;
  }
  if (name == "--command-type") {
    if (value.size() != 1 || value[0] < '0' || value[0] > '7') return bad("0 to 7");
    o.edits.push_back([c = value[0]](DisplayState& s) { s.settings.commandType = c; });
    return true;
  }
  if (name == "--state") {
    if (value.empty()) return bad("a file name");
    o.statePath = value;
    return true;
  }
  if (name == "--latency-ms") {
    const std::optional<int> n = ParseInt(value, 0, 60'000);
    if (!n) return bad("0 to 60000");
    o.pty.latencyMs = *n;
    return true;
  }
  if (name == "--fault") {
    if (value == "silent") o.faults.silent = true;
    else if (value == "no-pn") o.faults.noPnPrefix = true;
    else if (value == "short-defaults") o.faults.shortDefaults = true;
    else if (value == "short-message") o.faults.shortMessage = true;
    else if (value == "ignore-command-type") o.faults.ignoreCommandType = true;
    else if (value == "split-answers") o.faults.splitAnswers = true;
    else if (value == "flash-id") o.faults.boot.wrongFlashId = true;
    else if (value == "vanish-after-line-change") o.faults.vanishAfterLineChange = true;
    else if (value == "font-low-record") o.faults.font.lowRecord = true;
    else if (value == "font-short-flags") o.faults.font.flagsBytes = kShortFlagsBytes;
    else if (value == "font-no-flags") o.faults.font.flagsBytes = 0;
    else if (auto nak = FontFaultCode(value, "font-nak")) o.faults.font.nakCode = *nak;
    else if (auto silent = FontFaultCode(value, "font-no-ack")) o.faults.font.noAckCode = *silent;
    else if (auto end = FontFaultCode(value, "font-early-end")) o.faults.font.earlyEndAfter = *end;
    else return TakeBootLoaderFault(value, o.faults.boot) ||
                bad("silent, no-pn, short-defaults, short-message, ignore-command-type, "
                    "split-answers, vanish-after-line-change, flash-id, erase-fail=ADDR, "
                    "corrupt-read=ADDR, go-ahead-stops=N, vanish=N, font-nak=CODE, "
                    "font-no-ack=CODE, font-early-end=CODE, font-low-record, "
                    "font-short-flags or font-no-flags (CODE 0x20..0xFF)");
    return true;
  }
  error = "vfdsim: " + name + " is not handled";  // kValueOptions and this function disagree
  return false;
}

}  // namespace

bool ParseVfdsimOptions(const std::vector<std::string>& args, VfdsimOptions& options,
                        std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    if (name == "--help" || name == "-h") {
      options.help = true;
    } else if (name == "--version") {
      options.version = true;
    } else if (name == "--pace") {
      options.pty.wirePace = true;
    } else if (name == "--boot") {
      options.edits.push_back([](DisplayState& s) { s.bootMode = true; });
    } else if (name == "--stdin-eof") {
      options.stdinEof = true;
    } else if (name == "--window") {
      options.window = true;
    } else {
      std::string value;
      const size_t eq = name.find('=');
      if (!IsValueOption(name.substr(0, eq))) {
        error = "vfdsim: unknown option " + args[i] + " (see --help)";
        return false;
      }
      if (eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        error = "vfdsim: " + name + " needs a value (see --help)";
        return false;
      }
      if (!TakeValueOption(name, value, options, error)) return false;
    }
  }
  return true;
}

}  // namespace vfd::sim
