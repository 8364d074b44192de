# Build helpers shared by every module.
#
# ludo_module(NAME [DIR dir] [DEPS ...] [PRIVATE_DEPS ...] [PCH_JSON])
#   A shared library made of every .cpp below DIR (default: the current folder). Shared, so that
#   components registering themselves from static initialisers are never dropped by the linker
#   and a library reached by two paths is still linked once.
# ludo_test(NAME [DIR dir] [DEPS ...] [PCH_JSON])
#   One test executable per module, discovered by CTest before the run.

get_filename_component(LUDO_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

function(ludo_add_subdirs root)
  if(NOT EXISTS ${LUDO_ROOT}/${root})
    return()
  endif()
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${LUDO_ROOT} ${LUDO_ROOT}/${root}/CMakeLists.txt)
  list(SORT lists)
  foreach(l ${lists})
    get_filename_component(d ${l} DIRECTORY)
    add_subdirectory(${LUDO_ROOT}/${d} ${CMAKE_BINARY_DIR}/${d})
  endforeach()
endfunction()

function(ludo_json_pch target)
  target_precompile_headers(${target} PRIVATE <nlohmann/json.hpp> <string> <vector> <memory> <functional>)
endfunction()

function(ludo_module name)
  cmake_parse_arguments(M "PCH_JSON" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  if(NOT srcs)
    # A module that has only headers so far still links as a library.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "// no sources yet\n")
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
  endif()
  add_library(${name} SHARED ${srcs})
  set_property(GLOBAL APPEND PROPERTY LUDO_MODULES ${name})
  target_include_directories(${name} PUBLIC ${LUDO_ROOT})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  target_link_libraries(${name} PRIVATE ${M_PRIVATE_DEPS})
  if(M_PCH_JSON)
    ludo_json_pch(${name})
  endif()
endfunction()

function(ludo_test name)
  cmake_parse_arguments(T "PCH_JSON" "DIR" "DEPS" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${LUDO_ROOT}/tests/support/TestEnvironment.cpp)
  target_include_directories(${name} PRIVATE ${LUDO_ROOT})
  target_compile_definitions(${name} PRIVATE LUDO_TEST_ASSETS="${CMAKE_BINARY_DIR}/assets")
  target_link_libraries(${name} PRIVATE ${T_DEPS})
  target_link_libraries(${name} PRIVATE GTest::gmock GTest::gtest_main)
  if(T_PCH_JSON)
    ludo_json_pch(${name})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES TIMEOUT 300)
endfunction()
