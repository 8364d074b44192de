# Build helpers shared by every module, test and tool. A module's CMakeLists.txt is one line:
#
#   ludo_module(NAME [DEPS ...] [PRIVATE_DEPS ...] [DEFINES ...] [PLUGINS ...] [PCH_JSON])
#     An object library made of every .cpp below its folder. DEPS are what its public headers need
#     (modules of ours and imported targets such as SDL2::SDL2); PRIVATE_DEPS what only its
#     sources need; DEFINES are private compile definitions (NAME=value); PLUGINS the plugins it
#     loads at run time, built with every program that reaches the module.
#
# A plugin's CMakeLists.txt is one line too:
#
#   ludo_plugin(NAME [DEPS ...])
#     A shared object of every .cpp below its folder, in every preset, that a module loads when it
#     first needs it (engine/platform/Plugin.h) instead of every program linking it: for large
#     libraries that only a few programs use, whose loading would otherwise slow every start-up.
#     DEPS are imported targets only: a plugin works on plain data and links no module of ours, so
#     there is never a second copy of a module's state in it. Only what it marks
#     visibility("default") is exported.
#
# and a test folder's is one line too:
#
#   ludo_test(NAME [DEPS ...] [DEFINES ...] [ALL_MODULES] [PCH_JSON])
#     One test executable of every .cpp below its folder, discovered by CTest before the run.
#     ALL_MODULES links every module of the tree (for tests that load every authored file).
#
# Modules of ours are named without "::"; everything with "::" is an imported target. A program
# (ludo_test, the app, tools and benchmarks through ludo_link) gets the objects of every module it
# reaches, each module once, whole: a component that only registers itself from a static
# initialiser is never dropped, a module reached by several paths is linked once, and start-up
# pays no dynamic loading and no symbol relocations for the module layout.
#
# With LUDO_SHARED_MODULES (the sanitizer and debug presets, which build the tests) each module is
# a shared library instead, loaded whole with its static initialisers: sixty test programs then
# share one copy of every module instead of each linking all of them, which keeps the test build's
# size and link time in proportion to what changed. The shipped build (Release) keeps the objects.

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

# Every module of ours that the names given reach, each once, dependencies before their users
# (the order the static initialisers of the modules run in). Imported targets are skipped.
function(ludo_module_closure out)
  set(done "")
  set(order "")
  # Iterative depth-first walk: a stack of names, a name pushed again after its dependencies.
  set(stack "")
  foreach(m ${ARGN})
    if(NOT m MATCHES "::" AND NOT m MATCHES "^\\$<" AND NOT m MATCHES "^-")
      list(PREPEND stack "${m}")
    endif()
  endforeach()
  while(stack)
    list(POP_FRONT stack m)
    if(m MATCHES "^@")
      string(SUBSTRING "${m}" 1 -1 m)
      if(NOT m IN_LIST order)
        list(APPEND order ${m})
      endif()
      continue()
    endif()
    if(m IN_LIST done)
      continue()
    endif()
    list(APPEND done ${m})
    get_property(modules GLOBAL PROPERTY LUDO_MODULES)
    if(NOT m IN_LIST modules)
      message(FATAL_ERROR "${m} is not a module of this tree (modules are named without \"::\")")
    endif()
    get_property(deps GLOBAL PROPERTY LUDO_MODULE_DEPS_${m})
    list(PREPEND stack "@${m}")
    list(REVERSE deps)
    foreach(d ${deps})
      if(NOT d IN_LIST done)
        list(PREPEND stack "${d}")
      endif()
    endforeach()
  endwhile()
  set(${out} ${order} PARENT_SCOPE)
endfunction()

# Links modules of ours and imported targets into a program (an executable):
#   ludo_link(target PRIVATE <module or imported target>...)
# Every module the named ones reach is linked directly, once, whole.
function(ludo_link target scope)
  set(mods "")
  set(other "")
  foreach(d ${ARGN})
    if(d MATCHES "::" OR d MATCHES "^\\$<" OR d MATCHES "^-")
      list(APPEND other ${d})
    else()
      list(APPEND mods ${d})
    endif()
  endforeach()
  ludo_module_closure(all ${mods})
  if(LUDO_SHARED_MODULES)
    # A module a program reaches only for its registrations is loaded all the same.
    target_link_options(${target} PRIVATE -Wl,--no-as-needed)
  endif()
  target_link_libraries(${target} ${scope} ${all} ${other})
  foreach(m ${all})
    get_property(plugins GLOBAL PROPERTY LUDO_MODULE_PLUGINS_${m})
    if(plugins)
      add_dependencies(${target} ${plugins})
    endif()
  endforeach()
endfunction()

function(ludo_module name)
  cmake_parse_arguments(M "PCH_JSON" "" "DEPS;PRIVATE_DEPS;DEFINES;PLUGINS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    # A module that has only headers so far still links as a library.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "// no sources yet\n")
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
  endif()
  if(LUDO_SHARED_MODULES)
    add_library(${name} SHARED ${srcs})
    # No <name>_EXPORTS define: the compile lines stay those of the object build, so a compiler
    # cache serves both.
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
  else()
    add_library(${name} OBJECT ${srcs})
  endif()
  set_property(GLOBAL APPEND PROPERTY LUDO_MODULES ${name})
  set(own "")
  foreach(d ${M_DEPS} ${M_PRIVATE_DEPS})
    if(NOT d MATCHES "::")
      list(APPEND own ${d})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY LUDO_MODULE_DEPS_${name} ${own})
  set_property(GLOBAL PROPERTY LUDO_MODULE_PLUGINS_${name} ${M_PLUGINS})
  target_include_directories(${name} PUBLIC ${LUDO_ROOT})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  target_link_libraries(${name} PRIVATE ${M_PRIVATE_DEPS})
  target_compile_definitions(${name} PRIVATE ${M_DEFINES})
  if(M_PCH_JSON)
    ludo_json_pch(${name})
  endif()
endfunction()

function(ludo_plugin name)
  cmake_parse_arguments(P "" "" "DEPS" ${ARGN})
  foreach(d ${P_DEPS})
    if(NOT d MATCHES "::")
      message(FATAL_ERROR "the plugin ${name} links ${d}: a plugin links no module of ours")
    endif()
  endforeach()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} MODULE ${srcs})
  target_include_directories(${name} PRIVATE ${LUDO_ROOT})
  target_link_libraries(${name} PRIVATE ${P_DEPS})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# Every module of the tree (call once every module folder is added), minus those named.
function(ludo_all_modules out)
  get_property(all GLOBAL PROPERTY LUDO_MODULES)
  if(ARGN)
    list(REMOVE_ITEM all ${ARGN})
  endif()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(ludo_test name)
  cmake_parse_arguments(T "PCH_JSON;ALL_MODULES" "" "DEPS;DEFINES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${LUDO_ROOT}/tests/support/TestEnvironment.cpp)
  target_include_directories(${name} PRIVATE ${LUDO_ROOT})
  # A test program's own code is compiled once and run once, so it is not optimised: that halves
  # its compile time under the sanitizers. The modules it tests keep their build's flags.
  target_compile_options(${name} PRIVATE -O0)
  target_compile_definitions(${name} PRIVATE LUDO_TEST_ASSETS="${CMAKE_BINARY_DIR}/assets"
                                             LUDO_SOURCE_DIR="${LUDO_ROOT}" ${T_DEFINES})
  set(deps ${T_DEPS})
  if(T_ALL_MODULES)
    ludo_all_modules(all)
    list(APPEND deps ${all})
    list(REMOVE_DUPLICATES deps)
  endif()
  ludo_link(${name} PRIVATE ${deps} GTest::gmock GTest::gtest_main)
  # Tests read the built assets, and those with the audio module the rendered sound recipes.
  add_dependencies(${name} ludo_assets)
  ludo_module_closure(reached ${deps})
  if(engine_audio IN_LIST reached)
    add_dependencies(${name} ludo_sound_cache)
  endif()
  if(T_PCH_JSON)
    ludo_json_pch(${name})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES TIMEOUT 300)
endfunction()

# ludo_game_cli_test(NAME GAME_ID "English name" INPUT_SCRIPT [STORES] [DIFFICULTY LEVEL] [SEED N])
#   The game played whole by the executable from the command line (against the computer, or alone
#   for a single-player game), the fingers from INPUT_SCRIPT, at LEVEL (Hard against the computer,
#   Medium alone) with seed N (3); STORES: the run must write the preference store
#   (tests/support/partita_da_riga_di_comando.sh says what it checks).
function(ludo_game_cli_test name id english script)
  cmake_parse_arguments(C "STORES" "DIFFICULTY;SEED" "" ${ARGN})
  set(env "SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${LUDO_ROOT}/scripts/lsan.supp")
  if(C_STORES)
    list(APPEND env "LUDO_CLI_STORES=1")
  endif()
  if(C_DIFFICULTY)
    list(APPEND env "LUDO_CLI_DIFFICULTY=${C_DIFFICULTY}")
  endif()
  if(C_SEED)
    list(APPEND env "LUDO_CLI_SEED=${C_SEED}")
  endif()
  add_test(NAME ${name}
           COMMAND bash ${LUDO_ROOT}/tests/support/partita_da_riga_di_comando.sh $<TARGET_FILE:ludoverra>
                   ${id} "${english}" ${script})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "${env}")
endfunction()
