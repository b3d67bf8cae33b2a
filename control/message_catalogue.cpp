// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/message_catalogue.h"

#include "control/init_lists.h"

namespace vfd {

// The table is indexed by result code, so entry i must describe code i; the key doubles as the
// ERR_MSG key, and only the OK-only entries count as failures in ReportsFailure.
const std::array<CatalogueDefinition, kResultCodeCount> kCatalogueDefinitions = {{
    {"SUCCESS", kBoxOk, "Result", "Success", "Success!"},
    {"COMPORT_NOT_SELECT", kBoxOk, "Error", "Please select serial port first!", nullptr},
    {"DEVICE_NOT_FOUND", kBoxOk, "Error", "Device Not Found! Please check device had plug in!",
     nullptr},
    {"TIME_OUT", kBoxOk, "Error", "Please make sure device has a connection!", nullptr},
    {"NOT_CONNECT", kBoxOk, "Error", "Please connect with device first.", nullptr},
    {"DATA_NOT_READ", kBoxOk, "Error",
     "No data receive, Please make sure device cable has correct plug-in.", nullptr},
    {"DATA_NOT_WRITE", kBoxOk, "Error",
     "Write data fail, Please make sure device cable has correct plug-in.", nullptr},
    {"FILE_NAME_EMPTY", kBoxOk, "Error", "File name empty, Please check the file is exist!",
     nullptr},
    {"FILE_READ_ERROR", kBoxOk, "Error", "File can't read, Please check the file is exist!",
     nullptr},
    {"FILE_NOT_EXIST", kBoxOk, "Error", "File not exist, Please check the file is exist!",
     nullptr},
    {"FILE_RECOVER", kBoxYesNoCancel, "Confirm",
     "This file already exists.\nWould you like to replace the existing file?", nullptr},
    {"FILE_WRITE_ERROR", kBoxOk, "Error", "File can't write, Please check the file is exist!",
     nullptr},
    {"FILE_EMPTY", kBoxOk, "Error", "File is empty, Please check the file is correctly",
     "File is empty, Please check the file is correctly."},
    {"BIT_7", kBoxOk, "Warning", "Data Bit is 7bit, Not support user defined font function",
     "Data Bit is 7, Not support user defined font function"},
    {"NOT_BIN_FILE", kBoxOk, "Warning", "Please select BIN file!", "Please select BIN file."},
    {"NOT_EBIN_FILE", kBoxOk, "Warning", "Please select EBIN file!", nullptr},
    {"BIN_FILE_FAIL", kBoxOk, "Warning", "File Format not correctly!", nullptr},
    {"UPDATE_FAIL", kBoxOk, "Error", "Update Fail! Please restart utility!", nullptr},
    {"NOT_SUPPORT_FUNC", kBoxOk, "Error", "The firmware not support this function!", nullptr},
    {"DATA_WILL_EARSE", kBoxOkCancel, "Warning",
     "Please make sure, this step will earse your data!", nullptr},
    {"CONFIRM_UPDATE_FW", kBoxOkCancel, "Warning", "Are you sure to update firmware?", nullptr},
    {"CONFIRM_UPDATE_FONT", kBoxOkCancel, "Warning",
     "This step will clean font table on device, Are you sure to do this?", nullptr},
    {"CONFIRM_UNSAVE_TABLE", kBoxOkCancel, "Confirm",
     "The last font table not be save, do you want to open it?", nullptr},
    {"CONFIRM_EXIT", kBoxOkCancel, "Confirm",
     "Application still on process, are you sure to leave?", nullptr},
    {"UNKNOW_ERROR", kBoxOk, "Error", "Unknow Error, Please restart utility",
     "Unknow Error, Please restart utility!"},
}};

// SUCCESS is tested first because its entry is also OK-only and would otherwise count as a
// failure. For example, DEVICE_NOT_FOUND (OK-only) gives true, CONFIRM_EXIT (OK, Cancel) gives
// false, and -1 or 25 gives true, matching Entry's fallback to UNKNOW_ERROR.
bool ReportsFailure(int code) {
  if (code == SUCCESS) return false;
  if (code < 0 || code >= kResultCodeCount) return true;
  return kCatalogueDefinitions[static_cast<size_t>(code)].type == kBoxOk;
}

// A null missing-key text falls back to the built-in one: TIME_OUT gives its built-in text, while
// SUCCESS gives "Success!" instead of "Success".
const char* MissingKeyText(const CatalogueDefinition& d) {
  return d.missingKeyText ? d.missingKeyText : d.builtInText;
}

// Slot 5 has no built-in text.
const std::array<const char*, kUpdateStatusSlots> kUpdateStatusBuiltIn = {
    "Decode", "Program Flash", "Verifying", "Finish", ""};

// Each definition is copied into owned strings, so Apply can later replace a text while the button
// set and title stay as built in.
MessageCatalogue::MessageCatalogue() {
  for (int i = 0; i < kResultCodeCount; ++i) {
    const CatalogueDefinition& d = kCatalogueDefinitions[i];
    entries_[i] = CatalogueEntry{d.type, d.title, d.builtInText};
  }
  for (int i = 0; i < kUpdateStatusSlots; ++i) updateStatus_[i] = kUpdateStatusBuiltIn[i];
}

// Every one of the 25 texts and all five slots are overwritten, whatever keys the file held, so
// lists must carry a complete set; titles and button sets are never taken from the file.
void MessageCatalogue::Apply(const InitLists& lists) {
  for (int i = 0; i < kResultCodeCount; ++i) entries_[i].text = lists.messages[i];
  updateStatus_ = lists.updateStatus;
}

// Any code outside 0..24, such as -1 or 25, is replaced by UNKNOW_ERROR before indexing. The
// reference points into this catalogue and sees any later Apply.
const CatalogueEntry& MessageCatalogue::Entry(int code) const {
  if (code < 0 || code >= kResultCodeCount) code = UNKNOW_ERROR;
  return entries_[code];
}

// Slots count from 1, so slot 2 reads updateStatus_[1]. The function-local static gives a
// reference that stays valid for slot 0 or 6.
const std::string& MessageCatalogue::UpdateStatus(int slot) const {
  static const std::string kNone;
  if (slot < 1 || slot > kUpdateStatusSlots) return kNone;
  return updateStatus_[slot - 1];
}

}  // namespace vfd
