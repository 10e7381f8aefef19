# A test program for the game flow subsystems: the game library and every engine module linked
# whole, so that the content types they register are all there.
function(flow_game_test name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  ma_test(${name} SOURCES ${sources} LIBS ma_core)
  ma_link_whole(${name} PRIVATE ma_game)
  foreach(module reflect assets scene prefs console physics render input ui audio anim tween)
    if(TARGET ma_${module})
      ma_link_whole(${name} PRIVATE ma_${module})
    endif()
  endforeach()
endfunction()
