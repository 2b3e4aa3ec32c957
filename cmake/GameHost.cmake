# Shared helpers for the project's targets.

# gh_test(NAME src... LIBS lib... [LABELS l...]): a GoogleTest executable registered with CTest.
function(gh_test name)
  cmake_parse_arguments(T "" "" "LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(labels ${T_LABELS})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${labels}" TIMEOUT 120)
endfunction()

# gh_add_children(): add_subdirectory for each child folder that has a CMakeLists.txt (bench/, fuzz/,
# tests/, examples/ hold one child per subsystem).
function(gh_add_children)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# gh_tsan_suppressions(TARGET [INTERFACE]): in ThreadSanitizer builds, gives TARGET (or, with INTERFACE,
# whatever links TARGET) the suppressions for uninstrumented system libraries (cmake/TsanSuppressions.cpp).
function(gh_tsan_suppressions target)
  if(GH_TSAN)
    set(scope PRIVATE)
    if(ARGN STREQUAL "INTERFACE")
      set(scope INTERFACE)
    endif()
    target_sources(${target} ${scope} "${CMAKE_SOURCE_DIR}/cmake/TsanSuppressions.cpp")
  endif()
endfunction()
