// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/display_model.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string_view>

namespace vfd::sim {

namespace {

// Positions of the data in the display's frames.
//   02 05 <letter> <v> 03        letter frames: value at 3
//   02 05 31 <20 bytes> 03       message: text at 3
//   02 F4 03 <d> 00              display info: d at 3
//   02 F6 <d> <b> <p>            line: data bits, baud, parity codes
//   02 FC 01 <p> 00 F0 <240>     logo page p: the page's 240 column bytes at 6
constexpr size_t kLetterValuePos = 3;
constexpr size_t kMessageTextPos = 3;
constexpr size_t kDisplayInfoPos = 3;
constexpr size_t kLineDataBitsPos = 2;
constexpr size_t kLineBaudPos = 3;
constexpr size_t kLineParityPos = 4;
//   02 FD 55 02 <code> <g0..g4>  define a character; 02 FD 55 00 <code> disable it
constexpr size_t kFontCodePos = 4;
constexpr size_t kFontGlyphPos = 5;
constexpr size_t kLogoPageNumberPos = 3;
constexpr size_t kLogoColumnsPos = 6;

constexpr uint8_t kBootAck = 0xAA;

enum class Mode { kApplication, kBootLoader };

// One frame the display knows: its bytes ("02 05 54 .. 03", ".." = any data byte) and what it
// does. A handler gets the whole frame and returns false when the display rejects it (an
// invalid code): the frame's first byte then counts as noise.
struct Frame {
  std::span<const uint8_t> bytes;
  DisplayState& state;
  const Faults& faults;
  uint8_t mask;  // 0x7F with 7 data bits: the eighth bit never crosses the line
  FeedResult& out;
};
using Handler = bool (*)(const Frame&);

struct FrameRule {
  Mode mode;
  std::string_view pattern;
  Handler handle;
  size_t dataBytes = 0;  // any bytes that follow the pattern (the logo page's columns)
};

// A parsed pattern: -1 stands for any byte.
struct CompiledRule {
  Mode mode;
  std::vector<int> bytes;
  Handler handle;
};

void Answer(const Frame& f, std::span<const uint8_t> bytes) {
  if (f.faults.silent) return;
  for (uint8_t b : bytes) f.out.answer.push_back(b & f.mask);
}
void Answer(const Frame& f, std::string_view text) {
  Answer(f, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}
void Answer(const Frame& f, std::initializer_list<uint8_t> bytes) {
  Answer(f, std::span(bytes.begin(), bytes.size()));
}

// --- variant-1 wire numbering ----------------------------------------------------------------

char PlainBaudOfVariant1(char code) {
  switch (code) {
    case '1': return kBaud4800;
    case '0': return kBaud9600;
    case '7': return kBaud19200;
    case '6': return kBaud38400;
    default: return 0;
  }
}

char PlainParityOfVariant1(char code) {
  switch (code) {
    case '1': return kParityNone;
    case '3': return kParityEven;
    case '5': return kParityOdd;
    default: return 0;
  }
}

// The variant-1 list (0=DSP800, 2=POS, 3=ADM787) into the display's own numbering.
char NativeCommandTypeOfVariant1(char code) {
  switch (code) {
    case '2': return '0';
    case '3': return '2';
    case '0': return '3';
    default: return code;
  }
}

bool IsVariant1(const Frame& f) { return f.state.variant == kVariantTranslated; }

// --- application frames ----------------------------------------------------------------------

bool IdentityQuery(const Frame& f) {
  std::string answer = f.faults.noPnPrefix ? std::string() : std::string(kIdentityPrefix);
  answer += f.state.firmwareText;
  answer.resize(std::min(answer.size(), kIdentityAnswerMaxBytes));
  Answer(f, answer);
  return true;
}

bool VariantQuery(const Frame& f) {
  Answer(f, {f.state.variant});
  return true;
}

bool SettingsQuery(const Frame& f) {
  const DisplaySettings& s = f.state.settings;
  Answer(f, {static_cast<uint8_t>(s.dataBitsCode), static_cast<uint8_t>(s.baudCode),
             static_cast<uint8_t>(s.parityCode), s.charSet, s.codePage,
             static_cast<uint8_t>(s.commandType), s.disInfo});
  return true;
}

bool MessageQuery(const Frame& f) {
  const auto& message = f.state.settings.message;
  const size_t n = f.faults.shortMessage ? kShortMessageAnswerBytes : message.size();
  Answer(f, std::span(message.data(), n));
  return true;
}

bool DefaultsQuery(const Frame& f) {
  const DisplaySettings& s = f.state.settings;
  const uint8_t answer[] = {s.charSet, s.dl1, s.codePage, s.dl2};
  Answer(f, std::span(answer, f.faults.shortDefaults ? kShortDefaultsAnswerBytes : sizeof answer));
  return true;
}

bool DisplayInfoFrame(const Frame& f) {
  f.state.settings.disInfo = f.bytes[kDisplayInfoPos];
  f.out.effects.push_back(Effect::kSettingStored);
  return true;
}

bool MessageFrame(const Frame& f) {
  std::copy_n(f.bytes.begin() + kMessageTextPos, kMessageBytes, f.state.settings.message.begin());
  f.out.effects.push_back(Effect::kSettingStored);
  return true;
}

// The shift rule: the value in force becomes the default beneath, the frame's value the one in
// force.
bool ShiftInto(const Frame& f, uint8_t& inForce, uint8_t& beneath) {
  beneath = inForce;
  inForce = f.bytes[kLetterValuePos];
  f.out.effects.push_back(Effect::kSettingStored);
  return true;
}

bool CharacterSetFrame(const Frame& f) {
  return ShiftInto(f, f.state.settings.charSet, f.state.settings.dl1);
}

bool CodePageFrame(const Frame& f) {
  return ShiftInto(f, f.state.settings.codePage, f.state.settings.dl2);
}

bool CommandTypeFrame(const Frame& f) {
  const char code = static_cast<char>(f.bytes[kLetterValuePos]);
  if (code < '0' || code > '7') return false;
  if (f.faults.ignoreCommandType) return true;
  f.state.settings.commandType = IsVariant1(f) ? NativeCommandTypeOfVariant1(code) : code;
  f.out.effects.push_back(Effect::kSettingStored);
  return true;
}

bool LineFrame(const Frame& f) {
  const char dataBits = static_cast<char>(f.bytes[kLineDataBitsPos]);
  char baud = static_cast<char>(f.bytes[kLineBaudPos]);
  char parity = static_cast<char>(f.bytes[kLineParityPos]);
  if (IsVariant1(f)) {
    baud = PlainBaudOfVariant1(baud);
    parity = PlainParityOfVariant1(parity);
  }
  if (!IsDataBitsCode(dataBits) || !IsBaudCode(baud) || !IsParityCode(parity)) return false;
  DisplaySettings& s = f.state.settings;
  s.dataBitsCode = dataBits;
  s.baudCode = baud;
  s.parityCode = parity;
  f.out.effects.push_back(Effect::kLineSettingsChanged);
  return true;
}

bool SetDefaultFrame(const Frame& f) {
  f.state.settings = f.state.factory;
  f.state.screen = DisplayScreen{};  // restarts: the power-up screen again
  f.out.effects.push_back(Effect::kFactoryReset);
  f.out.effects.push_back(Effect::kLineSettingsChanged);
  return true;
}

bool ClearFrame(const Frame& f) {
  ++f.state.clears;
  f.state.screen.Clear();
  f.out.effects.push_back(Effect::kCleared);
  return true;
}

bool DemoFrame(const Frame& f) {
  ++f.state.demoRuns;
  f.out.effects.push_back(Effect::kDemoRan);
  return true;
}

bool EnterBootFrame(const Frame& f) {
  f.state.bootMode = true;
  f.state.screen = DisplayScreen{};  // the application starts afresh after the boot loader
  Answer(f, {kBootAck});
  f.out.effects.push_back(Effect::kEnteredBootLoader);
  return true;
}

// Font frames: codes below 0x20 have no user glyph; such a frame is taken for noise.
void AnswerFontCell(const Frame& f, bool stored, const std::vector<uint8_t>& answer) {
  Answer(f, answer);
  if (stored) f.out.effects.push_back(Effect::kFontCellStored);
}

bool DefineCharacterFrame(const Frame& f) {
  const uint8_t code = f.bytes[kFontCodePos];
  if (code < kFontFirstCode) return false;
  std::vector<uint8_t> answer;
  const bool stored = DefineCharacter(f.state.font, code, f.bytes.subspan(kFontGlyphPos, kGlyphBytes),
                                      f.faults.font, answer);
  AnswerFontCell(f, stored, answer);
  return true;
}

bool DisableCharacterFrame(const Frame& f) {
  const uint8_t code = f.bytes[kFontCodePos];
  if (code < kFontFirstCode) return false;
  std::vector<uint8_t> answer;
  AnswerFontCell(f, DisableCharacter(f.state.font, code, f.faults.font, answer), answer);
  return true;
}

bool ReadGlyphsRequest(const Frame& f) {
  Answer(f, GlyphStream(f.state.font, f.faults.font));
  return true;
}

bool ReadFlagsRequest(const Frame& f) {
  Answer(f, FlagsBitmap(f.state.font, f.faults.font));
  return true;
}

bool LogoPageFrame(const Frame& f) {
  const uint8_t page = f.bytes[kLogoPageNumberPos];
  if (page >= kLogoPageCount) return false;
  f.state.logo.StorePage(page, f.bytes.subspan(kLogoColumnsPos).first<kLogoPageSize>());
  if (IsGraphicFirmware(f.state.firmwareText)) f.state.screen.shows = DisplayScreen::Shows::kLogo;
  f.out.effects.push_back(Effect::kLogoPageStored);
  return true;
}

// Table letters that no operation sends: taken off the line, no effect.
bool Ignored(const Frame&) { return true; }

// Where two rules match the same bytes the first wins (the demo before letter D).
constexpr FrameRule kRules[] = {
    {Mode::kApplication, "02 F5 01 00 00", IdentityQuery},
    {Mode::kApplication, "02 F4 7E 00 00", VariantQuery},
    {Mode::kApplication, "02 F5 00 00 00", SettingsQuery},
    {Mode::kApplication, "02 F4 04 01 00", MessageQuery},
    {Mode::kApplication, "02 F4 05 00 00", DefaultsQuery},
    {Mode::kApplication, "02 F4 03 .. 00", DisplayInfoFrame},
    {Mode::kApplication,
     "02 05 31 .. .. .. .. .. .. .. .. .. .. .. .. .. .. .. .. .. .. .. .. 03", MessageFrame},
    {Mode::kApplication, "02 05 54 .. 03", CharacterSetFrame},
    {Mode::kApplication, "02 05 55 .. 03", CodePageFrame},
    {Mode::kApplication, "02 05 43 .. 03", CommandTypeFrame},
    {Mode::kApplication, "02 F6 .. .. ..", LineFrame},
    {Mode::kApplication, "02 F4 02 00 00", SetDefaultFrame},
    {Mode::kApplication, "0C", ClearFrame},
    {Mode::kApplication, "1F", ClearFrame},
    {Mode::kApplication, "04 01 43 31 58 17", ClearFrame},
    {Mode::kApplication, "02 05 44 08 03", DemoFrame},
    {Mode::kApplication, "18 CB 66 72 82", EnterBootFrame},
    {Mode::kApplication, "02 05 4C .. 03", Ignored},
    {Mode::kApplication, "02 05 42 .. 03", Ignored},
    {Mode::kApplication, "02 05 50 .. 03", Ignored},
    {Mode::kApplication, "02 05 53 .. 03", Ignored},
    {Mode::kApplication, "02 05 44 .. 03", Ignored},
    {Mode::kApplication, "02 05 56 .. 03", Ignored},
    {Mode::kApplication, "02 05 4D .. 03", Ignored},
    {Mode::kApplication, "02 F4 04 00 00", Ignored},
    {Mode::kApplication, "02 F4 07 00 00", Ignored},
    {Mode::kApplication, "02 F4 08 .. ..", Ignored},
    {Mode::kApplication, "02 FD 55 02 .. .. .. .. .. ..", DefineCharacterFrame},
    {Mode::kApplication, "02 FD 55 00 ..", DisableCharacterFrame},
    {Mode::kApplication, "02 FD 55 04 00", ReadGlyphsRequest},
    {Mode::kApplication, "02 FD 55 06 00", ReadFlagsRequest},
    {Mode::kApplication, "02 FD 55 01 00", Ignored},
    {Mode::kApplication, "02 FD 55 03 ..", Ignored},
    {Mode::kApplication, "02 FC 01 .. 00 F0", LogoPageFrame, kLogoPageSize},
};

std::vector<int> CompilePattern(std::string_view pattern) {
  std::vector<int> bytes;
  for (size_t i = 0; i < pattern.size(); i += 3) {
    const std::string_view token = pattern.substr(i, 2);
    bytes.push_back(token == ".." ? -1 : std::strtol(std::string(token).c_str(), nullptr, 16));
  }
  return bytes;
}

const std::vector<CompiledRule>& Rules() {
  static const std::vector<CompiledRule> rules = [] {
    std::vector<CompiledRule> compiled;
    for (const FrameRule& rule : kRules) {
      std::vector<int> bytes = CompilePattern(rule.pattern);
      bytes.insert(bytes.end(), rule.dataBytes, -1);
      compiled.push_back({rule.mode, std::move(bytes), rule.handle});
    }
    return compiled;
  }();
  return rules;
}

enum class Match { kNo, kPartial, kWhole };

Match MatchRule(const CompiledRule& rule, std::span<const uint8_t> bytes, uint8_t mask) {
  const size_t n = std::min(bytes.size(), rule.bytes.size());
  for (size_t i = 0; i < n; ++i) {
    const int want = rule.bytes[i];
    if (want >= 0 && (bytes[i] & mask) != (want & mask)) return Match::kNo;
  }
  return n == rule.bytes.size() ? Match::kWhole : Match::kPartial;
}

}  // namespace

DisplayModel::DisplayModel(DisplayState state, Faults faults)
    : state_(std::move(state)), faults_(faults) {}

uint32_t DisplayModel::ListeningBaud() const {
  return state_.bootMode ? kBootLoaderBaud : BaudRateOfCode(state_.settings.baudCode);
}

bool DisplayModel::ListeningOddParity() const {
  return !state_.bootMode && state_.settings.parityCode == kParityOdd;
}

bool DisplayModel::SevenDataBits() const {
  return !state_.bootMode && state_.settings.dataBitsCode == kDataBits7;
}

FeedResult DisplayModel::Feed(const uint8_t* data, size_t n) {
  pending_.insert(pending_.end(), data, data + n);
  FeedResult out;
  ParsePending(out);
  return out;
}

void DisplayModel::ShowAsText(uint8_t byte, FeedResult& out) {
  const DisplayScreen before = state_.screen;
  state_.screen.Put(byte);
  // One record per feed, however much text came: a till may write without end.
  const bool recorded = !out.effects.empty() && out.effects.back() == Effect::kTextShown;
  if (state_.screen != before && !recorded) out.effects.push_back(Effect::kTextShown);
}

FeedResult DisplayModel::FrameGapElapsed() {
  FeedResult out;
  bootLoader_.FrameGapElapsed();
  while (!pending_.empty()) {
    pending_.erase(pending_.begin());
    ParsePending(out);
  }
  return out;
}

void DisplayModel::ParsePending(FeedResult& out) {
  size_t pos = 0;
  while (pos < pending_.size()) {
    if (state_.bootMode) {
      const std::span<const uint8_t> rest(pending_.data() + pos, pending_.size() - pos);
      pos += bootLoader_.Feed(rest, state_, faults_.boot, faults_.silent, out);
      continue;
    }
    // The mode and the data bits may change with every frame handled.
    const Mode mode = state_.bootMode ? Mode::kBootLoader : Mode::kApplication;
    const uint8_t mask = ByteMask();
    const std::span<const uint8_t> rest(pending_.data() + pos, pending_.size() - pos);
    bool waiting = false;
    bool handled = false;
    for (const CompiledRule& rule : Rules()) {
      if (rule.mode != mode) continue;
      const Match match = MatchRule(rule, rest, mask);
      if (match == Match::kPartial) waiting = true;
      if (match != Match::kWhole) continue;
      std::vector<uint8_t> frame(rest.begin(), rest.begin() + rule.bytes.size());
      for (uint8_t& b : frame) b &= mask;
      if (rule.handle(Frame{frame, state_, faults_, mask, out})) {
        pos += frame.size();
        handled = true;
        // Unplugged as it moved to its new line settings: it answers nothing from now on.
        if (faults_.vanishAfterLineChange &&
            std::find(out.effects.begin(), out.effects.end(), Effect::kLineSettingsChanged) !=
                out.effects.end())
          faults_.silent = true;
        break;
      }
    }
    if (handled) continue;
    if (waiting) break;
    // Not a frame: the application shows it as text; then look for a frame at the next byte.
    if (mode == Mode::kApplication) ShowAsText(pending_[pos] & mask, out);
    ++pos;
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pos));
}

}  // namespace vfd::sim
