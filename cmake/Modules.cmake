# Libraries, tests and the include views that keep the code's layers apart.
#
# Every library is linked whole into each program that uses it, directly or through other
# libraries: its files register types, enumerations and resets from static constructors, and a
# program must not lose them because it happens to call nothing else in a file. `ma_<name>` is
# what everyone links; `ma_<name>_code` is the archive behind it.

# The include root of the engine: a folder holding only a link to engine/, so that what links an
# engine module sees engine/ and nothing else of the source tree.
set(MA_INCLUDE_VIEWS ${CMAKE_BINARY_DIR}/include_views)
set(MA_ENGINE_INCLUDE_ROOT ${MA_INCLUDE_VIEWS}/engine)
file(MAKE_DIRECTORY ${MA_ENGINE_INCLUDE_ROOT})
if(NOT EXISTS ${MA_ENGINE_INCLUDE_ROOT}/engine)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/engine ${MA_ENGINE_INCLUDE_ROOT}/engine SYMBOLIC)
endif()

# ma_whole_library(<target> SOURCES file... [INCLUDE dir] [DEPS target...] [PRIVATE_DEPS target...])
# A static archive <target>_code linked whole through the interface target <target>. INCLUDE is
# the archive's own (private) include root.
function(ma_whole_library target)
  cmake_parse_arguments(ARG "" "INCLUDE" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target}_code STATIC ${ARG_SOURCES})
  if(ARG_INCLUDE)
    target_include_directories(${target}_code PRIVATE ${ARG_INCLUDE})
  endif()
  target_link_libraries(${target}_code PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}_code>")
endfunction()

# ma_engine_module(NAME [DIRS dir...] DEPS target... [PRIVATE_DEPS target...])
# One library per engine module, from every .cpp in its folder(s).
function(ma_engine_module name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  ma_whole_library(ma_${name} SOURCES ${sources} DEPS ${ARG_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
  target_include_directories(ma_${name}_code PUBLIC ${MA_ENGINE_INCLUDE_ROOT})
  set_property(GLOBAL APPEND PROPERTY MA_ENGINE_LIBRARIES ma_${name})
endfunction()

# ma_game_library(<folder> [DEPENDS <folder>...])
# The library of game/<folder>: every .cpp in it, on every engine module. Its files may include
# their own folder, the folders named in DEPENDS and whatever those may include, and no other
# part of game/: they are compiled against a view of game/ that holds just those folders, so an
# include against the layer order fails to build. A folder may depend only on folders that come
# before it in the layer order of game/CMakeLists.txt.
function(ma_game_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(allowed ${name})
  set(deps "")
  foreach(dep IN LISTS ARG_DEPENDS)
    if(NOT TARGET ma_game_${dep})
      message(FATAL_ERROR "game/${name} depends on game/${dep}, which is not before it in the "
                          "layer order of game/CMakeLists.txt (or has no CMakeLists.txt)")
    endif()
    get_property(dep_allowed GLOBAL PROPERTY MA_GAME_ALLOWED_${dep})
    list(APPEND allowed ${dep_allowed})
    list(APPEND deps ma_game_${dep})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY MA_GAME_ALLOWED_${name} ${allowed})

  set(view ${MA_INCLUDE_VIEWS}/game_${name})
  file(REMOVE_RECURSE ${view}) # removes the links only, never what they point to
  file(MAKE_DIRECTORY ${view}/game)
  foreach(folder IN LISTS allowed)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/game/${folder} ${view}/game/${folder} SYMBOLIC)
  endforeach()

  get_property(engine GLOBAL PROPERTY MA_ENGINE_LIBRARIES)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    ma_whole_library(ma_game_${name} SOURCES ${sources} INCLUDE ${view} DEPS ${deps} ${engine})
  else() # headers only
    add_library(ma_game_${name} INTERFACE)
    target_link_libraries(ma_game_${name} INTERFACE ${deps} ${engine})
  endif()
  set_property(GLOBAL APPEND PROPERTY MA_GAME_LIBRARIES ma_game_${name})
endfunction()

# ma_test(NAME SOURCES file... LIBS target...)
# A GoogleTest program whose cases CTest lists one by one.
function(ma_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE MA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "MA_CONTENT_DIR=${CMAKE_SOURCE_DIR}/content")
endfunction()

# ma_fuzz_target(NAME SOURCES file... LIBS target... [SEEDS dir...])
# A libFuzzer program, built by clang only (nothing with another compiler). CI runs every one for
# a few seconds from its seeds (scripts/run-fuzzers.sh reads them from fuzz_targets.txt).
function(ma_fuzz_target name)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;SEEDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE MA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  list(JOIN ARG_SEEDS " " seeds)
  set_property(GLOBAL APPEND PROPERTY MA_FUZZ_LINES "$<TARGET_FILE:${name}> ${seeds}")
  set_property(GLOBAL APPEND PROPERTY MA_FUZZ_TARGETS ${name})
endfunction()

# After every fuzz target is declared: the list CI reads and one target that builds them all.
function(ma_fuzz_list)
  get_property(targets GLOBAL PROPERTY MA_FUZZ_TARGETS)
  get_property(lines GLOBAL PROPERTY MA_FUZZ_LINES)
  list(JOIN lines "\n" content)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz_targets.txt CONTENT "${content}\n")
  add_custom_target(fuzz_targets)
  if(targets)
    add_dependencies(fuzz_targets ${targets})
  endif()
endfunction()
