# ma_engine_module(NAME [DIRS dir...] DEPS target...)
# One static library per engine module, from every .cpp in its folder(s).
function(ma_engine_module name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  add_library(ma_${name} STATIC ${sources})
  target_include_directories(ma_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(ma_${name} PUBLIC ${ARG_DEPS})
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

# Links a library whole into a program (test, benchmark, the app), so the type tables that its
# files register at start-up are kept. Its objects go into the program itself: they are then
# linked exactly once, however often the library also comes in through other libraries'
# dependencies (a whole archive repeated in the link line would define everything twice).
function(ma_link_whole target visibility lib)
  target_link_libraries(${target} ${visibility} ${lib})
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:${lib}>)
endfunction()
