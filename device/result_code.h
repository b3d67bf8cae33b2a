// SPDX-License-Identifier: GPL-3.0-or-later
// Result codes: every device and file operation returns one; each names one entry of the
// message catalogue, by which the window reports it.
#pragma once

namespace vfd {

enum ResultCode : int {
  SUCCESS = 0,
  COMPORT_NOT_SELECT = 1,
  DEVICE_NOT_FOUND = 2,
  TIME_OUT = 3,
  NOT_CONNECT = 4,
  DATA_NOT_READ = 5,
  DATA_NOT_WRITE = 6,
  FILE_NAME_EMPTY = 7,
  FILE_READ_ERROR = 8,
  FILE_NOT_EXIST = 9,
  FILE_RECOVER = 10,
  FILE_WRITE_ERROR = 11,
  FILE_EMPTY = 12,
  BIT_7 = 13,
  NOT_BIN_FILE = 14,
  NOT_EBIN_FILE = 15,
  BIN_FILE_FAIL = 16,
  UPDATE_FAIL = 17,
  NOT_SUPPORT_FUNC = 18,
  DATA_WILL_EARSE = 19,
  CONFIRM_UPDATE_FW = 20,
  CONFIRM_UPDATE_FONT = 21,
  CONFIRM_UNSAVE_TABLE = 22,
  CONFIRM_EXIT = 23,
  UNKNOW_ERROR = 24,
};

inline constexpr int kResultCodeCount = 25;

}  // namespace vfd
