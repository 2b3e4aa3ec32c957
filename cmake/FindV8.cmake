# Finds V8 from Debian's libnode-dev, installed system-wide or unpacked by scripts/setup.sh into
# build/deps/libnode. Defines the imported target V8::V8.
find_path(V8_INCLUDE_DIR v8.h
  HINTS "${CMAKE_SOURCE_DIR}/build/deps/libnode/usr/include/node" "${CMAKE_BINARY_DIR}/deps/libnode/usr/include/node"
  PATHS /usr/include/node NO_DEFAULT_PATH)
find_library(V8_LIBRARY NAMES node.so.108 node
  HINTS "${CMAKE_SOURCE_DIR}/build/deps/libnode/usr/lib/x86_64-linux-gnu" "${CMAKE_BINARY_DIR}/deps/libnode/usr/lib/x86_64-linux-gnu"
  PATHS /usr/lib/x86_64-linux-gnu NO_DEFAULT_PATH)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(V8 REQUIRED_VARS V8_LIBRARY V8_INCLUDE_DIR)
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
