/*
 * Checks each headless switch in turn and stops at the first one that fails. Problem first asks
 * RecogniseSwitch for the kind, then sorts it into one of three cases: switches that take no
 * value, /v whose value may be left out, and switches that need a separator and a value. For
 * switches that name a file, it also checks the file on disk. The filesystem calls use the
 * error_code overloads, so a path that cannot be examined reads as missing instead of throwing.
 */
#include "control/argument_check.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "control/switches.h"

namespace vfd {

namespace {

constexpr size_t kSwitchChars = 2;  // "/p"

bool NamesAFile(SwitchKind kind) {
  return kind == SwitchKind::kUpdate || kind == SwitchKind::kConfigure ||
         kind == SwitchKind::kFont || kind == SwitchKind::kLogo || kind == SwitchKind::kVerify;
}

bool TakesAValue(SwitchKind kind) { return kind == SwitchKind::kPort || NamesAFile(kind); }

// /v stands alone (the files of earlier /c and /u) or names the settings file to compare.
bool ValueIsOptional(SwitchKind kind) { return kind == SwitchKind::kVerify; }

std::optional<std::string> Problem(const std::string& argument) {
  const std::string quoted = "\"" + argument + "\"";
  const std::optional<Switch> s = RecogniseSwitch(argument);
  if (!s) {
    return argument.starts_with("-") ? "unknown option " + quoted
                                     : "unknown switch " + quoted +
                                           " (the switches are /p /a /c /f /l /u /v /q)";
  }
  const std::string name = argument.substr(0, kSwitchChars);
  // A bare "/v" passes here, but "/vx" goes on to the separator test and fails there, because 'x'
  // is alphanumeric.
  if (ValueIsOptional(s->kind) && argument.size() == kSwitchChars) return std::nullopt;
  if (!TakesAValue(s->kind)) {
    if (argument.size() == kSwitchChars) return std::nullopt;
    return name + " takes no value: " + quoted;
  }
  // The separator is one character that cannot start a name ("/c:a.cfg", "/c=a.cfg"): "/cfoo"
  // is a typo, not the file "oo".
  const unsigned char separator =
      argument.size() > kSwitchChars ? static_cast<unsigned char>(argument[kSwitchChars]) : 0;
  // "/c" alone has no separator character (0) and is refused here. "/c:" passes this test and is
  // refused only by the empty-value test below.
  if (separator == 0 || std::isalnum(separator) || separator == '/' || separator == '.') {
    return name + " needs a separator and a value, as in " + name + ":VALUE: " + quoted;
  }
  if (s->value.empty()) return name + " without a value: " + quoted;
  if (NamesAFile(s->kind)) {
    std::error_code error;
    if (!std::filesystem::exists(s->value, error)) {
      return "no file \"" + s->value + "\" (given as " + quoted + ")";
    }
    // The existence test comes first, so a directory gets the "is not a file" wording rather than
    // "no file".
    if (!std::filesystem::is_regular_file(s->value, error)) {
      return "\"" + s->value + "\" is not a file (given as " + quoted + ")";
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FirstArgumentProblem(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (auto problem = Problem(argument)) return problem;
  }
  return std::nullopt;
}

}  // namespace vfd
