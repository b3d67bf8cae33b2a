# cmake -DCONFIG=<CPackConfig.cmake> -DOUT=<folder> -P build_deb.cmake
# Makes the Debian package of the build into an empty OUT, so that OUT holds exactly it.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CONFIG} -B ${OUT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${result}")
endif()
