# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCE=<source folder> -DBUILD=<build folder> -DOUT=<folder> -P build_deb.cmake
# Makes the Debian package of BUILD as it stands into an empty OUT, the way scripts/package.sh
# makes it (dpkg-buildpackage over debian/), except that the build is not made again: OUT/src
# holds only a copy of debian/, and VFD_BUILT hands the build folder to debian/rules. The
# package is compressed with gzip -1: xz takes most of a minute over the sanitizer build's
# programs, and the tests look at the contents.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/src)
file(COPY ${SOURCE}/debian DESTINATION ${OUT}/src)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env VFD_BUILT=${BUILD} DEB_BUILD_OPTIONS=noautodbgsym
          DPKG_DEB_COMPRESSOR_TYPE=gzip DPKG_DEB_COMPRESSOR_LEVEL=1
          dpkg-buildpackage -b -us -uc -nc -d
  WORKING_DIRECTORY ${OUT}/src
  OUTPUT_FILE ${OUT}/build.log ERROR_FILE ${OUT}/build.log
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(READ ${OUT}/build.log log)
  message(FATAL_ERROR "dpkg-buildpackage failed (${result}):\n${log}")
endif()
