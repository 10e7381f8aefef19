# A test program of a game subsystem, on the whole game (and so every engine module).
function(flow_game_test name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  ma_test(${name} SOURCES ${sources} LIBS ma_game)
endfunction()
