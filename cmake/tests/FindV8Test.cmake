# Configure-time checks of cmake/FindV8.cmake, run as a script:
#   cmake -DSOURCE_DIR=<repo> -DV8_REAL_ROOT=<root of the V8 in use> -DWORK=<scratch> -P FindV8Test.cmake
# A small project finds V8 (1) with a stale cached header folder of another installation, which must be
# looked for again under the library's root, and (2) under a root whose headers are of another V8 than
# its library, which must stop the configure with a message that says what to run.
cmake_minimum_required(VERSION 3.21)
file(REMOVE_RECURSE "${WORK}")
set(real_include "${V8_REAL_ROOT}/include/node")
file(GLOB real_library "${V8_REAL_ROOT}/lib/x86_64-linux-gnu/libnode.so.108")

# The real headers, copied, with a version header that says V8 11.3 (another installation's).
function(make_foreign_headers dir)
  file(COPY "${real_include}/" DESTINATION "${dir}/include/node")
  file(READ "${dir}/include/node/v8-version.h" text)
  string(REGEX REPLACE "#define V8_MAJOR_VERSION [0-9]+" "#define V8_MAJOR_VERSION 11" text "${text}")
  string(REGEX REPLACE "#define V8_MINOR_VERSION [0-9]+" "#define V8_MINOR_VERSION 3" text "${text}")
  string(REGEX REPLACE "#define V8_BUILD_NUMBER [0-9]+" "#define V8_BUILD_NUMBER 244" text "${text}")
  file(WRITE "${dir}/include/node/v8-version.h" "${text}")
endfunction()

file(WRITE "${WORK}/project/CMakeLists.txt" "cmake_minimum_required(VERSION 3.21)
project(findv8 CXX)
list(APPEND CMAKE_MODULE_PATH \"${SOURCE_DIR}/cmake\")
find_package(V8 REQUIRED)
message(STATUS \"found headers \${V8_INCLUDE_DIR}\")
")

function(configure name out result)
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${WORK}/project" -B "${WORK}/build-${name}" ${ARGN}
                  OUTPUT_VARIABLE o ERROR_VARIABLE e RESULT_VARIABLE r)
  string(REGEX REPLACE "[ \n]+" " " flat "${o}${e}")  # messages are wrapped at any space
  set(${out} "${flat}" PARENT_SCOPE)
  set(${result} ${r} PARENT_SCOPE)
endfunction()

# 1: a header folder cached from another installation (configured before setup) is not paired with the
#    library: both are found again under one root, and the versions agree.
make_foreign_headers("${WORK}/system")
configure(stale out rc -DV8_ROOT=${V8_REAL_ROOT} -DV8_INCLUDE_DIR=${WORK}/system/include/node
          -DV8_LIBRARY=${real_library})
if(NOT rc EQUAL 0 OR NOT out MATCHES "not one installation; looking again" OR NOT out MATCHES "found headers ${real_include}")
  message(FATAL_ERROR "stale header folder: expected a new search under the library's root\n${out}")
endif()

# 2: one root whose headers are of another V8 than its library: the configure fails and says what to run.
make_foreign_headers("${WORK}/mixed")
file(MAKE_DIRECTORY "${WORK}/mixed/lib/x86_64-linux-gnu")
file(CREATE_LINK "${real_library}" "${WORK}/mixed/lib/x86_64-linux-gnu/libnode.so.108" SYMBOLIC)
configure(mixed out rc -DV8_ROOT=${WORK}/mixed)
if(rc EQUAL 0 OR NOT out MATCHES "are V8 11.3.244 but the library" OR NOT out MATCHES "two installations"
   OR NOT out MATCHES "bash scripts/setup.sh")
  message(FATAL_ERROR "mixed installation: expected the configure to fail naming both versions and the fix\n${out}")
endif()
# ... also when the pair is already cached from a configure that passed the check before the headers
# changed under it.
configure(mixed out rc)
if(rc EQUAL 0 OR NOT out MATCHES "two installations")
  message(FATAL_ERROR "mixed installation, cached: expected the configure to fail again\n${out}")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "FindV8 checks passed")
