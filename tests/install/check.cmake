# Installs the build into a fresh prefix and runs the installed host there, which must find the
# plug-in and the application's JavaScript folder beside itself and not in the build tree.
#
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPREFIX=... -P check.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()

# Printed by the script of the options, beside what the document itself reports.
file(WRITE ${PREFIX}/check.js [[
console.println(this.numPages + " pages");
console.println(app.getPath("app", "javascript"));
]])
execute_process(
  COMMAND ${PREFIX}/bin/tezra-host --home ${PREFIX}/home ${SOURCE_DIR}/examples/sample.pdf
          -s ${PREFIX}/check.js
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REAL_PATH ${PREFIX} prefix)
set(expected "5 pages\n${prefix}/share/tezra/JavaScripts\n")
if(NOT status EQUAL 0 OR NOT out STREQUAL expected OR NOT err STREQUAL "")
  message(FATAL_ERROR "the installed host printed\n${out}${err}(status ${status}), not\n${expected}")
endif()
file(REMOVE_RECURSE ${PREFIX})
