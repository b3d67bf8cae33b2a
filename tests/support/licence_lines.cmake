# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the project carries its licence on one of its first lines.
# cmake -DROOT=<source folder> -P licence_lines.cmake
set(tag "SPDX-License-Identifier: GPL-3.0-or-later")
file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/*.cpp ${ROOT}/*.h ${ROOT}/*CMakeLists.txt ${ROOT}/*.cmake ${ROOT}/scripts/*.sh)
set(missing "")
foreach(source IN LISTS sources)
  if(source MATCHES "^(build|\\.git|debian/\\.debhelper|obj-)")
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} head LIMIT_COUNT 3)
  string(FIND "${head}" "${tag}" at)
  if(at EQUAL -1)
    list(APPEND missing ${source})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " lines)
  message(FATAL_ERROR "these files lack the line \"${tag}\":\n  ${lines}")
endif()
