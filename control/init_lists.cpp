// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/init_lists.h"

#include "platform/code_page.h"
#include "platform/debug_trace.h"
#include "platform/ini_file.h"
#include "platform/whole_file.h"

namespace vfd {

// Each entry is the ini key, the text used when the key is missing, a widget name and a number;
// the page entries carry -1.
const std::array<CaptionKey, kPageNameCount> kPageNameKeys = {{
    {"SCAN_PAGE", "Scan Device", "Button1", -1},
    {"HOW_PAGE", "How to Use", "Button2", -1},
    {"CHECK_PAGE", "Check Settings", "Button3", -1},
    {"CHANGES_PAGE", "Change Settings", "Button4", -1},
    {"EXIT_PAGE", "Exit", "Button6", -1},
}};

// The last field matches the FuncCode each button sends, so kFuncEncryption (12) has no caption
// here. The array is not ordered by that number (17 comes before 16), so an index into buttonNames
// is not a function code.
const std::array<CaptionKey, kButtonNameCount> kButtonNameKeys = {{
    {"AUTO_SCAN_BTN", "Auto-Scan", "Label7", 0},
    {"CONNECT_BTN", "Connect", "Label9", 1},
    {"SCAN_CNL_BTN", "Disconnect", "Label10", 2},
    {"CFG_SETDEV_BTN", "Set to Device", "Label19", 3},
    {"CFG_GETDEV_BTN", "Get From device", "Label22", 4},
    {"CFG_EXP_BTN", "Export To File", "Label20", 5},
    {"CFG_IMP_BTN", "Import From File", "Label21", 6},
    {"FONT_GETDEV_BTN", "Get From Device", "Label23", 7},
    {"FONT_SETDEV_BTN", "Set To Device", "Label24", 8},
    {"FONT_EXP_BTN", "Export To File", "Label25", 9},
    {"FONT_IMP_BTN", "Import From File", "Label26", 10},
    {"EARSE_ALL_BTN", "Erase All", "Label27", 11},
    {"OPEN_BIN_BTN", "Open File", "Label28", 13},
    {"UPDATE_BTN", "Update", "Label29", 14},
    {"CHK_EXP_BTN", "Export Setting", "Label11", 15},
    {"RESET_DEFAULT", "Set Default", "Label5", 17},
    {"CHK_DEMO_BTN", "Demo", "Label4", 16},
}};

namespace {

constexpr char kConfigFileName[] = "Config.ini";
constexpr char kMessageSection[] = "ERR_MSG";
constexpr char kTitleSection[] = "AP_TITLE";
constexpr char kScanSection[] = "SCAN_PAGE";
constexpr char kUpdateSection[] = "FW_UPDATE";
constexpr char kPageSection[] = "PAGE_NAME";
constexpr char kButtonSection[] = "BTN_NAME";

// Reads the key with the fallback, then keeps at most maxBytes as CutUtf8 returns them. When
// anything was dropped, the trace gives the kept size, so the cut shows in the trace and not in
// the window.
std::string Limited(const IniFile& ini, const char* section, const std::string& key,
                    const char* fallback, size_t maxBytes) {
  const std::string value = ini.ReadString(section, key, fallback);
  const std::string_view kept = CutUtf8(value, maxBytes);
  if (kept.size() < value.size())
    DebugTrace("Config.ini [%s] %s: text cut to %zu bytes", section, key.c_str(), kept.size());
  return std::string(kept);
}

// captions[i] always pairs with keys[i], so a missing key leaves that slot with its own built-in
// text.
template <size_t N>
void ReadCaptions(const IniFile& ini, const char* section, const std::array<CaptionKey, N>& keys,
                  std::array<std::string, N>& captions) {
  for (size_t i = 0; i < N; ++i)
    captions[i] = ini.ReadString(section, keys[i].key, keys[i].missingKeyText);
}

}  // namespace

// Returns nothing when Config.ini does not load, and the caller keeps its built-in texts. A
// missing file is expected and stays silent; any other load failure is traced with its reason.
std::optional<InitLists> GetInitLists(const std::string& resDir) {
  const std::string path = resDir + "/" + kConfigFileName;
  WholeFile failure;
  const std::optional<IniFile> ini = IniFile::Load(path, &failure);
  if (!ini) {  // the built-in texts and lists stay
    if (failure.error != WholeFileError::kMissing)
      DebugTrace("Built-in texts kept: %s", failure.why.c_str());
    return std::nullopt;
  }

  InitLists out;
  // One message per result code, under the key of that code's catalogue definition, each capped at
  // kCatalogueTextMaxBytes.
  for (int i = 0; i < kResultCodeCount; ++i) {
    const CatalogueDefinition& d = kCatalogueDefinitions[i];
    out.messages[i] = Limited(*ini, kMessageSection, d.key, MissingKeyText(d),
                              kCatalogueTextMaxBytes);
  }
  // The title, description and scan texts fall back to empty strings, not built-in texts, while
  // the marquee is on unless the file turns it off.
  out.apTitle = ini->ReadString(kTitleSection, "AP_TITLE", "");
  for (int i = 0; i < kDescriptionLines; ++i)
    out.description[i] = ini->ReadString(kTitleSection, "DEVICE_DESC" + std::to_string(i + 1), "");
  out.marqueeEnabled = ini->ReadBool(kTitleSection, "MARQUEE_ENABLE", true);
  out.scanTitle = ini->ReadString(kScanSection, "TITLE", "");
  out.scanLine1 = ini->ReadString(kScanSection, "LINE1", "");
  // Without these keys the slots keep their built-in texts, so that the slots shown while
  // programming (2) and verifying (3) say what happens.
  for (int i = 0; i < kUpdateStatusSlots; ++i)
    out.updateStatus[i] = Limited(*ini, kUpdateSection, "UPDATE_STATUS" + std::to_string(i + 1),
                                  kUpdateStatusBuiltIn[i], kUpdateStatusMaxBytes);
  // Page and button captions come last, each falling back to its entry's missing-key text.
  ReadCaptions(*ini, kPageSection, kPageNameKeys, out.pageNames);
  ReadCaptions(*ini, kButtonSection, kButtonNameKeys, out.buttonNames);
  return out;
}

}  // namespace vfd
