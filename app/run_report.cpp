// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/run_report.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <string_view>

#include "device/result_code.h"
#include "control/message_catalogue.h"

namespace vfd {
namespace {

using Json = nlohmann::ordered_json;

// Only an answer with this prefix yields a "firmware" value, which is the rest after the prefix.
// Any other answer leaves firmware null, while "identity" still holds it whole.
constexpr std::string_view kFirmwarePrefix = "PN:";  // an application's identification answer
constexpr char kItemDelimiter = '=';                 // list items: number "=" name

// A whole decimal text as a number, else the text itself.
Json NumberOrText(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use every character: "9600" becomes 9600, while "9600x", "+5", " 5" or a value
  // beyond int stays text, so the JSON type can vary with what the display reports.
  if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return value;
  return text;
}

// A choice-list item "3=U.K." as {"value": 3, "name": "U.K."}; an item without the
// delimiter keeps its whole text as the name.
Json Choice(const std::string& item) {
  // Only the first delimiter splits the item, so "1=a=b" gives value 1 and name "a=b". A
  // non-numeric left side stays a string value.
  const size_t at = item.find(kItemDelimiter);
  if (at == std::string::npos) return {{"value", nullptr}, {"name", item}};
  return {{"value", NumberOrText(item.substr(0, at))}, {"name", item.substr(at + 1)}};
}

Json Settings(const ReportInputs& in) {
  return {
      {"baudRate", NumberOrText(in.baud)},
      {"parity", in.parity},
      {"dataBits", NumberOrText(in.dataBits)},
      {"characterSet", Choice(in.characterSet)},
      {"codePage", Choice(in.codePage)},
      {"defaultCharacterSet", Choice(in.defaultCharacterSet)},
      {"defaultCodePage", Choice(in.defaultCodePage)},
      {"commandType", Choice(in.commandType)},
      {"displayInfo", in.displayInfo},
      {"message", in.messageComplete ? Json(in.messageText) : Json(nullptr)},
  };
}

Json ResultKey(const std::optional<int>& code) {
  if (!code) return nullptr;
  // A code outside the catalogue's range gives "UNKNOWN" instead of indexing past
  // kCatalogueDefinitions; a step without a code gives null.
  return *code >= 0 && *code < kResultCodeCount ? kCatalogueDefinitions[*code].key : "UNKNOWN";
}

}  // namespace

// ordered_json keeps the keys in insertion order, so each object prints its keys in the order
// written here.
std::string RunReportJson(const RunReport& report) {
  Json steps = Json::array();
  for (const RunReport::Step& s : report.steps) {
    steps.push_back({{"switch", s.argument},
                     {"failed", s.failed},
                     {"result", s.result ? Json(*s.result) : Json(nullptr)},
                     {"key", ResultKey(s.result)},
                     {"text", s.text},
                     {"reason", s.reason},
                     {"detail", s.detail},
                     {"interrupted", s.interrupted}});
  }
  Json messages = Json::array();
  for (const RunReport::Message& m : report.messages) {
    messages.push_back({{"title", m.title}, {"text", m.text}});
  }
  const std::string& version = report.versionText;
  const bool application = version.starts_with(kFirmwarePrefix);
  // An empty stable by-id name is written as null rather than "".
  const Json found =
      report.found ? Json{{"port", report.found->port},
                          {"byId", report.found->byId.empty() ? Json(nullptr)
                                                              : Json(report.found->byId)},
                          {"lineSettings", report.found->lineSettings},
                          {"firmware", report.found->firmware},
                          {"bootLoader", report.found->bootLoader}}
                   : Json(nullptr);
  Json document = {
      {"version", kRunReportFormat},
      {"program", {{"name", "vfdconfig"}, {"version", VFD_VERSION_TEXT}}},
      {"port", report.port ? Json(*report.port) : Json(nullptr)},
      {"identity", version.empty() ? Json(nullptr) : Json(version)},
      {"firmware", application ? Json(version.substr(kFirmwarePrefix.size())) : Json(nullptr)},
      {"found", found},
      {"settings", report.settings ? Settings(*report.settings) : Json(nullptr)},
      {"steps", steps},
      {"messages", messages},
      {"verify", report.verify ? Json{{"passed", report.verify->passed},
                                      {"text", report.verify->text}}
                               : Json(nullptr)},
      {"exitStatus", report.exitStatus},
      {"stoppedBy", report.stoppedBy ? Json(*report.stoppedBy) : Json(nullptr)},
  };
  // Indent of two spaces; ensure_ascii false keeps UTF-8 text as it is. With the replace handler,
  // invalid UTF-8 bytes become U+FFFD, where the default handler would throw during dump.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace vfd
