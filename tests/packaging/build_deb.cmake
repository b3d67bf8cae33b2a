# cmake -DSOURCE=<source folder> -DBUILD=<build folder> -DOUT=<folder> -P build_deb.cmake
# Makes the Debian package of BUILD as it stands into an empty OUT, the way scripts/package.sh
# makes it (dpkg-buildpackage over debian/), except that the build is not made again: OUT/src
# holds only a copy of debian/, and VFD_BUILT hands the build folder to debian/rules.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/src)
file(COPY ${SOURCE}/debian DESTINATION ${OUT}/src)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env VFD_BUILT=${BUILD} DEB_BUILD_OPTIONS=noautodbgsym
          dpkg-buildpackage -b -us -uc -nc -d
  WORKING_DIRECTORY ${OUT}/src
  OUTPUT_FILE ${OUT}/build.log ERROR_FILE ${OUT}/build.log
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(READ ${OUT}/build.log log)
  message(FATAL_ERROR "dpkg-buildpackage failed (${result}):\n${log}")
endif()
