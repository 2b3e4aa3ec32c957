# Finds what scripts/setup.sh keeps of V8's own source package in build/deps/v8src: the include
# folder (v8-fast-api-calls.h, v8-inspector.h, which libnode-dev lacks) and the inspector protocol
# (js_protocol.json). They are used only when their V8 version equals that of the headers V8::V8 is
# built with. Defines V8Source_FOUND, V8SOURCE_INCLUDE_DIR and V8SOURCE_PROTOCOL_JSON.
find_path(V8SOURCE_INCLUDE_DIR v8-fast-api-calls.h
  HINTS "${CMAKE_SOURCE_DIR}/build/deps/v8src/include" "${CMAKE_BINARY_DIR}/deps/v8src/include" NO_DEFAULT_PATH)
find_file(V8SOURCE_PROTOCOL_JSON js_protocol.json
  HINTS "${CMAKE_SOURCE_DIR}/build/deps/v8src" "${CMAKE_BINARY_DIR}/deps/v8src" NO_DEFAULT_PATH)

function(gh_v8_version header out)
  file(STRINGS "${header}" lines REGEX "^#define V8_(MAJOR_VERSION|MINOR_VERSION|BUILD_NUMBER|PATCH_LEVEL) ")
  set(version "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^#define V8_[A-Z_]+ +([0-9]+).*" "\\1" n "${line}")
    string(APPEND version "${n}.")
  endforeach()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

set(V8Source_FOUND FALSE)
if(V8SOURCE_INCLUDE_DIR AND V8SOURCE_PROTOCOL_JSON AND V8_INCLUDE_DIR AND EXISTS "${V8_INCLUDE_DIR}/v8-version.h")
  gh_v8_version("${V8_INCLUDE_DIR}/v8-version.h" library_version)
  gh_v8_version("${V8SOURCE_INCLUDE_DIR}/v8-version.h" source_version)
  if(library_version STREQUAL source_version)
    set(V8Source_FOUND TRUE)
  else()
    message(WARNING "V8 source headers ${V8SOURCE_INCLUDE_DIR} are V8 ${source_version}, the library's ${library_version}: "
                    "not used (rerun scripts/setup.sh after removing build/deps/v8src)")
  endif()
endif()
if(NOT V8Source_FOUND)
  message(STATUS "V8 source headers not found: no fast API calls and no /json/protocol (run scripts/setup.sh)")
endif()
