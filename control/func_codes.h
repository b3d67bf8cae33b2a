// SPDX-License-Identifier: GPL-3.0-or-later
// The dispatcher's codes: the positions in the button table. Each skinned button sends its
// code to FuncControl; the command line sends the same codes.
#pragma once

namespace vfd {

enum FuncCode : int {
  kFuncAutoScan = 0,
  kFuncConnect = 1,
  kFuncDisconnect = 2,
  kFuncSetToDevice = 3,
  kFuncGetFromDevice = 4,
  kFuncExportSettings = 5,
  kFuncImportSettings = 6,
  kFuncFontGet = 7,
  kFuncFontSet = 8,
  kFuncFontExport = 9,
  kFuncFontImport = 10,
  kFuncFontErase = 11,
  kFuncEncryption = 12,
  kFuncOpenBin = 13,
  kFuncUpdate = 14,
  kFuncCheckExport = 15,
  kFuncDemo = 16,
  kFuncSetDefault = 17,
};

inline constexpr int kFuncCodeCount = 18;

}  // namespace vfd
