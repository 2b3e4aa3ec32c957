# Finds V8 from Debian's libnode-dev: the headers (include/node) and the library (libnode.so.108) of ONE
# installation, unpacked by scripts/setup.sh into build/deps/libnode/usr or installed under /usr.
# Defines the imported target V8::V8.
#
# Headers and library must come from the same installation: headers of another V8 (a system Node.js
# ships include/node for its own V8) link against libnode without a complaint and then hand scripts
# V8-internal values and abort. So both are looked for under one root at a time (V8_ROOT first when
# given), a cached pair from an earlier configure that does not share a root is looked for again, and
# every configure checks, by building and running a small program, that the headers' V8 version is the
# library's (again only when either file changed since the last check that passed).

set(_v8_fix "run `bash scripts/setup.sh` (it unpacks Debian's libnode108 and libnode-dev into build/deps/libnode), \
then configure again with -UV8_INCLUDE_DIR -UV8_LIBRARY (or delete ${CMAKE_BINARY_DIR}/CMakeCache.txt)")

# The installation root of a header folder (<root>/include/node) or a library (<root>/lib[/<arch>]/x).
function(_v8_root_of_include dir out)
  get_filename_component(root "${dir}/../.." ABSOLUTE)
  set(${out} "${root}" PARENT_SCOPE)
endfunction()
function(_v8_root_of_library lib out)
  get_filename_component(dir "${lib}" DIRECTORY)
  get_filename_component(dir "${dir}" REALPATH)
  get_filename_component(name "${dir}" NAME)
  if(name STREQUAL "lib")
    get_filename_component(root "${dir}/.." ABSOLUTE)
  else()
    get_filename_component(root "${dir}/../.." ABSOLUTE)
  endif()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

if(V8_INCLUDE_DIR AND V8_LIBRARY)
  _v8_root_of_include("${V8_INCLUDE_DIR}" _v8_inc_root)
  _v8_root_of_library("${V8_LIBRARY}" _v8_lib_root)
  get_filename_component(_v8_inc_root "${_v8_inc_root}" REALPATH)
  get_filename_component(_v8_lib_root "${_v8_lib_root}" REALPATH)
  if(NOT _v8_inc_root STREQUAL _v8_lib_root OR NOT EXISTS "${V8_INCLUDE_DIR}/v8.h" OR NOT EXISTS "${V8_LIBRARY}")
    message(STATUS "V8: the cached headers (${V8_INCLUDE_DIR}) and library (${V8_LIBRARY}) are not one installation; looking again")
    unset(V8_INCLUDE_DIR CACHE)
    unset(V8_LIBRARY CACHE)
  endif()
endif()

if(NOT V8_INCLUDE_DIR OR NOT V8_LIBRARY)
  set(_v8_roots "")
  if(V8_ROOT)
    list(APPEND _v8_roots "${V8_ROOT}")
  endif()
  list(APPEND _v8_roots "${CMAKE_SOURCE_DIR}/build/deps/libnode/usr" "${CMAKE_BINARY_DIR}/deps/libnode/usr" "/usr")
  foreach(_v8_root IN LISTS _v8_roots)
    if(NOT EXISTS "${_v8_root}/include/node/v8.h")
      continue()
    endif()
    unset(_v8_lib CACHE)
    find_library(_v8_lib NAMES libnode.so.108 node
      PATHS "${_v8_root}/lib/x86_64-linux-gnu" "${_v8_root}/lib" NO_DEFAULT_PATH NO_CACHE)
    if(_v8_lib)
      set(V8_INCLUDE_DIR "${_v8_root}/include/node" CACHE PATH "V8 headers (include/node of the installation of V8_LIBRARY)" FORCE)
      set(V8_LIBRARY "${_v8_lib}" CACHE FILEPATH "libnode of the installation of V8_INCLUDE_DIR" FORCE)
      break()
    endif()
  endforeach()
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(V8 REQUIRED_VARS V8_LIBRARY V8_INCLUDE_DIR
  REASON_FAILURE_MESSAGE "no V8 headers and library under one root: ${_v8_fix}")

if(V8_FOUND)
  # The version check, skipped when neither file changed since it last passed.
  file(TIMESTAMP "${V8_INCLUDE_DIR}/v8-version.h" _v8_h_time "%s")
  get_filename_component(_v8_lib_real "${V8_LIBRARY}" REALPATH)
  file(TIMESTAMP "${_v8_lib_real}" _v8_l_time "%s")
  set(_v8_key "${V8_INCLUDE_DIR}|${_v8_h_time}|${_v8_lib_real}|${_v8_l_time}")
  if(NOT V8_VERSION_CHECKED STREQUAL _v8_key)
    get_filename_component(_v8_lib_dir "${_v8_lib_real}" DIRECTORY)
    set(_v8_check_dir "${CMAKE_BINARY_DIR}/CMakeFiles/V8VersionCheck")
    file(WRITE "${_v8_check_dir}/check.cpp" [=[
#include <v8-version.h>
#include <v8.h>
#include <cstdio>
int main() {
  std::printf("%d.%d.%d;%s", V8_MAJOR_VERSION, V8_MINOR_VERSION, V8_BUILD_NUMBER, v8::V8::GetVersion());
  return 0;
}
]=])
    try_run(_v8_run _v8_compiled "${_v8_check_dir}/build" "${_v8_check_dir}/check.cpp"
      CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${V8_INCLUDE_DIR}"
      LINK_LIBRARIES "${V8_LIBRARY}"
      LINK_OPTIONS "-Wl,-rpath,${_v8_lib_dir}"
      CXX_STANDARD 20
      COMPILE_OUTPUT_VARIABLE _v8_compile_out
      RUN_OUTPUT_VARIABLE _v8_run_out)
    if(NOT _v8_compiled OR NOT _v8_run EQUAL 0)
      message(FATAL_ERROR "V8: a program built with the headers in ${V8_INCLUDE_DIR} and ${V8_LIBRARY} "
        "does not build or run (${_v8_run}):\n${_v8_compile_out}\n${_v8_run_out}\nTo fix it, ${_v8_fix}.")
    endif()
    list(GET _v8_run_out 0 _v8_header_version)
    list(GET _v8_run_out 1 _v8_library_version)
    string(FIND "${_v8_library_version}." "${_v8_header_version}." _v8_at)
    if(NOT _v8_at EQUAL 0)
      message(FATAL_ERROR "V8: the headers in ${V8_INCLUDE_DIR} are V8 ${_v8_header_version} but the library "
        "${V8_LIBRARY} is V8 ${_v8_library_version}: they come from two installations. To fix it, ${_v8_fix}.")
    endif()
    _v8_root_of_include("${V8_INCLUDE_DIR}" _v8_root)
    message(STATUS "V8: ${_v8_library_version}, headers and library of ${_v8_root}")
    set(V8_VERSION_CHECKED "${_v8_key}" CACHE INTERNAL "headers and library whose versions were checked equal")
  endif()
endif()

if(V8_FOUND AND NOT TARGET V8::V8)
  add_library(V8::V8 SHARED IMPORTED)
  set_target_properties(V8::V8 PROPERTIES
    IMPORTED_LOCATION "${V8_LIBRARY}"
    # Debian's V8 is built without pointer compression, which is also the headers' default.
    INTERFACE_INCLUDE_DIRECTORIES "${V8_INCLUDE_DIR}")
  get_filename_component(V8_LIBRARY_DIR "${V8_LIBRARY}" DIRECTORY)
  set_property(TARGET V8::V8 APPEND PROPERTY INTERFACE_LINK_OPTIONS "-Wl,-rpath,${V8_LIBRARY_DIR}")
  if(GH_ASAN)
    # V8 is built without RTTI, so UBSan's vptr check cannot see its classes' type information.
    set_property(TARGET V8::V8 APPEND PROPERTY INTERFACE_COMPILE_OPTIONS -fno-sanitize=vptr)
    set_property(TARGET V8::V8 APPEND PROPERTY INTERFACE_LINK_OPTIONS -fno-sanitize=vptr)
  endif()
endif()
