// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_link_port.h"

#include <algorithm>
#include <cctype>

#include "device/cmd_frame.h"
#include "platform/line_settings.h"

namespace vfd::test {
namespace {

// The fake boot loader answers only on this line. It is already lower case, matching the
// normalised text ApplySettings stores.
constexpr const char* kBootLoaderLine = "115200,n,8,1";
constexpr uint8_t kBootProbeAnswer = 0xAA;

// A frame matches a table entry only with the same length and the same bytes.
bool IsEntry(const std::vector<uint8_t>& frame, CmdIndex which) {
  const CmdFrame& entry = kCmdFrames[which];
  return frame.size() == entry.length && std::equal(frame.begin(), frame.end(), entry.cmd);
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

template <size_t N>
std::vector<uint8_t> Bytes(const std::array<uint8_t, N>& a) {
  return {a.begin(), a.end()};
}

// The line a display takes from a line frame 02 F6 <data bits> <baud> <parity>.
std::string LineFromFrame(const std::vector<uint8_t>& frame, uint8_t variant) {
  // Variant 1 uses other code characters for the same baud and parity. Frame 02 F6 '8' '2' '0' on
  // variant 0 gives "19200,n,8,1"; on variant 1 '2' is no baud code, so it gives "". The data bits
  // byte is copied as it stands and stop bits are always 1.
  static const std::map<uint8_t, const char*> kBaud = {{'0', "4800"}, {'1', "9600"},
                                                        {'2', "19200"}, {'3', "38400"}};
  static const std::map<uint8_t, const char*> kBaud1 = {{'1', "4800"}, {'0', "9600"},
                                                         {'7', "19200"}, {'6', "38400"}};
  static const std::map<uint8_t, char> kParity = {{'0', 'n'}, {'1', 'e'}, {'2', 'o'}};
  static const std::map<uint8_t, char> kParity1 = {{'1', 'n'}, {'3', 'e'}, {'5', 'o'}};
  const auto& baud = variant == 1 ? kBaud1 : kBaud;
  const auto& parity = variant == 1 ? kParity1 : kParity;
  // An unknown baud or parity code gives "", which Answer takes as "leave the line as it was".
  if (!baud.count(frame[3]) || !parity.count(frame[4])) return "";
  return std::string(baud.at(frame[3])) + "," + parity.at(frame[4]) + "," +
         static_cast<char>(frame[2]) + ",1";
}

}  // namespace

// Lower-casing lets "115200,N,8,1" and "115200,n,8,1" compare equal. It is used both for the
// stored line and for the display's expected line.
std::string NormalisedSettings(std::string_view text) {
  std::string s(text);
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Upper-case two-digit bytes separated by single spaces, e.g. {0x0C, 0x1F} gives "0C 1F"; no bytes
// give "".
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (uint8_t b : bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

// Fields in the order interval/multiplier/constant for reads, then multiplier/constant for writes.
std::string TimeoutsText(const SerialTimeouts& t) {
  return std::to_string(t.readIntervalMs) + "/" + std::to_string(t.readMultiplierMs) + "/" +
         std::to_string(t.readConstantMs) + "/" + std::to_string(t.writeMultiplierMs) + "/" +
         std::to_string(t.writeConstantMs);
}

// The open is recorded before it is decided, so failed opens appear in the transcript with
// kInvalidLink. An unlisted name gives kNoSuchPort; a listed but unopenable one gives kBusy.
LinkHandle FakeLinkPort::Open(const std::string& name, OpenFailure* why) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Record(Op::kOpen, kInvalidLink).text = name;
  const bool listed = std::find(ports.begin(), ports.end(), name) != ports.end();
  if (!listed || unopenable.count(name)) {
    if (why) {
      why->error = listed ? OpenError::kBusy : OpenError::kNoSuchPort;
      why->message = "port /dev/" + name + (listed ? " is in use by another program" : " does not exist");
    }
    return kInvalidLink;
  }
  // Handles come from a counter that only increases, so a reopened port never gets an earlier
  // handle.
  const LinkHandle h = nextHandle_++;
  lines_[h] = Line{name, "", {}};
  // Record pushed this open's entry under the same lock, so back() is it; the success patches in
  // the new handle.
  calls_.back().handle = h;
  return h;
}

// The call is recorded even when it fails, which happens for an unknown handle or when
// setTimeoutsFails is set.
bool FakeLinkPort::SetTimeouts(LinkHandle h, const SerialTimeouts& t) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Record(Op::kSetTimeouts, h).timeouts = t;
  return lines_.count(h) && !setTimeoutsFails;
}

// The record keeps the text as given; the line keeps the normalised form. refusedSettings is
// matched after normalising, so its entries must be lower case to take effect.
bool FakeLinkPort::ApplySettings(LinkHandle h, std::string_view settingsText) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Record(Op::kApply, h).text = std::string(settingsText);
  if (!lines_.count(h) || !ParseLineSettings(settingsText)) return false;
  const std::string normalised = NormalisedSettings(settingsText);
  if (refusedSettings.count(normalised)) return false;
  lines_[h].settings = normalised;
  return true;
}

// Only the receive-clear bit empties queued input; any other bit is just recorded.
bool FakeLinkPort::Purge(LinkHandle h, unsigned flags) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Record(Op::kPurge, h).flags = flags;
  if (!lines_.count(h)) return false;
  if (flags & kPurgeRxClear) lines_[h].input.clear();
  return true;
}

bool FakeLinkPort::RaiseDtr(LinkHandle h) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Record(Op::kRaiseDtr, h);
  return lines_.count(h) > 0;
}

// Bytes and cap are recorded even on failure. The fake's answer is queued onto the line's input at
// once, so the next Read sees it with no delay. It returns n, or 0 for an unknown handle or when
// writesFail is set.
size_t FakeLinkPort::Write(LinkHandle h, const uint8_t* data, size_t n, int capMs) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::vector<uint8_t> frame(data, data + n);
  Call& call = Record(Op::kWrite, h);
  call.bytes = frame;
  call.ms = capMs;
  if (!lines_.count(h) || writesFail) return 0;
  Line& line = lines_[h];
  const std::vector<uint8_t> answer = Answer(line, frame);
  line.input.insert(line.input.end(), answer.begin(), answer.end());
  return n;
}

// It never waits: it takes up to n bytes from the front of the queued input and records only the
// bytes delivered. capMs is just recorded.
size_t FakeLinkPort::Read(LinkHandle h, uint8_t* buffer, size_t n, int capMs) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Call& call = Record(Op::kRead, h);
  call.n = n;
  call.ms = capMs;
  if (!lines_.count(h)) return 0;
  std::deque<uint8_t>& input = lines_[h].input;
  const size_t count = std::min(n, input.size());
  std::copy_n(input.begin(), count, buffer);
  input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(count));
  call.bytes.assign(buffer, buffer + count);
  return count;
}

// The recursive mutex lets this call Read while holding the lock. It then marks Read's record so
// the transcript shows "within".
size_t FakeLinkPort::ReadWithin(LinkHandle h, uint8_t* buffer, size_t n, int waitMs) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const size_t count = Read(h, buffer, n, waitMs);
  calls_.back().within = true;
  return count;
}

// Erasing the line also drops any input still queued on it.
void FakeLinkPort::Close(LinkHandle h) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Record(Op::kClose, h);
  lines_.erase(h);
}

// The caller must hold mutex_. The returned reference is good only until the next push_back.
FakeLinkPort::Call& FakeLinkPort::Record(Op op, LinkHandle h) {
  calls_.push_back(Call{});
  calls_.back().op = op;
  calls_.back().handle = h;
  return calls_.back();
}

// at() throws for a handle with no open line.
void FakeLinkPort::QueueInput(LinkHandle h, const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::deque<uint8_t>& input = lines_.at(h).input;
  input.insert(input.end(), bytes.begin(), bytes.end());
}

// Records the sleep without sleeping, so Sleeps and Transcript can check timing while the tests
// run at full speed.
void FakeLinkPort::RecordingSleeper::SleepMs(int ms) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  calls_.push_back(Call{});
  calls_.back().op = Op::kSleep;
  calls_.back().ms = ms;
}

// Returns copies, so a caller can go on using them while other threads add calls.
std::vector<FakeLinkPort::Call> FakeLinkPort::CallsOf(Op op) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::vector<Call> of;
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(of),
               [op](const Call& c) { return c.op == op; });
  return of;
}

// Includes writes that failed, since Write records before checking.
std::vector<std::vector<uint8_t>> FakeLinkPort::Written() const {
  std::vector<std::vector<uint8_t>> frames;
  for (const Call& c : CallsOf(Op::kWrite)) frames.push_back(c.bytes);
  return frames;
}

std::vector<std::string> FakeLinkPort::Applied() const {
  std::vector<std::string> texts;
  for (const Call& c : CallsOf(Op::kApply)) texts.push_back(c.text);
  return texts;
}

// Only applies made after an open of this port on a handle that opened successfully count;
// kInvalidLink from failed opens is skipped.
std::vector<std::string> FakeLinkPort::AppliedOn(const std::string& port) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::set<LinkHandle> handles;
  std::vector<std::string> texts;
  for (const Call& c : calls_) {
    if (c.op == Op::kOpen && c.text == port && c.handle != kInvalidLink) handles.insert(c.handle);
    if (c.op == Op::kApply && handles.count(c.handle)) texts.push_back(c.text);
  }
  return texts;
}

std::vector<int> FakeLinkPort::Sleeps() const {
  std::vector<int> sleeps;
  for (const Call& c : CallsOf(Op::kSleep)) sleeps.push_back(c.ms);
  return sleeps;
}

std::vector<std::string> FakeLinkPort::Transcript() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::vector<std::string> lines;
  for (const Call& c : calls_) {
    switch (c.op) {
      case Op::kOpen: lines.push_back("open " + c.text); break;
      case Op::kSetTimeouts: lines.push_back("timeouts " + TimeoutsText(c.timeouts)); break;
      case Op::kApply: lines.push_back("apply " + c.text); break;
      // The two known flag sets get names; any other combination is shown as its number.
      case Op::kPurge: lines.push_back(c.flags == kPurgeAll ? "purge all"
                                       : c.flags == kPurgeReceive ? "purge rx"
                                                                  : "purge " + std::to_string(c.flags));
        break;
      case Op::kRaiseDtr: lines.push_back("dtr"); break;
      case Op::kWrite: lines.push_back("write " + Hex(c.bytes)); break;
      case Op::kRead:
        lines.push_back("read " + std::to_string(c.n) +
                        (c.within ? " within " + std::to_string(c.ms) : ""));
        break;
      case Op::kSleep: lines.push_back("sleep " + std::to_string(c.ms)); break;
      case Op::kClose: lines.push_back("close"); break;
    }
  }
  return lines;
}

// An unknown or closed handle gives "".
std::string FakeLinkPort::LineOf(LinkHandle h) const {
  const auto it = lines_.find(h);
  return it == lines_.end() ? "" : it->second.settings;
}

// A script answer wins; nullopt from the script falls through to the fake display. A port with no
// display answers nothing.
std::vector<uint8_t> FakeLinkPort::Answer(Line& line, const std::vector<uint8_t>& frame) {
  if (script) {
    if (std::optional<std::vector<uint8_t>> scripted = script(line.port, frame)) return *scripted;
  }
  const auto it = displays.find(line.port);
  if (it == displays.end()) return {};
  FakeDisplay& d = it->second;

  // In the boot loader only the probe and identity frames are answered, and only on
  // kBootLoaderLine.
  if (d.inBootLoader) {
    if (line.settings != kBootLoaderLine) return {};
    if (IsEntry(frame, kCmdBootProbe)) return {kBootProbeAnswer};
    if (IsEntry(frame, kCmdBootIdentity)) return Bytes(d.bootIdentity);
    return {};
  }
  // If the host's line differs from the display's, nothing comes back, as with a mismatched serial
  // line.
  if (line.settings != NormalisedSettings(d.lineSettings)) return {};
  if (IsEntry(frame, kCmdIdentityQuery)) return Bytes(d.identity);
  if (IsEntry(frame, kCmdVariantQuery)) return {d.variant};
  if (IsEntry(frame, kCmdSettingsQuery)) return Bytes(d.settings);
  if (IsEntry(frame, kCmdMessageQuery)) return Bytes(d.message);
  if (IsEntry(frame, kCmdDefaultsQuery)) return Bytes(d.defaults);
  // A line frame answers nothing but moves the display to the new line. Later frames are answered
  // only once the host has applied that line too.
  if (frame.size() == kCmdFrames[kCmdLineFrame].length && frame[0] == 0x02 && frame[1] == 0xF6) {
    if (const std::string next = LineFromFrame(frame, d.variant); !next.empty())
      d.lineSettings = next;
  }
  return {};
}

}  // namespace vfd::test
