# Checks that the code only looks down its layers (run by ctest as Layers.IncludesOnlyLookDown):
#   - a file in src/<folder>/ includes from src/ only its own folder or a folder before it in LAYERS;
#   - engine/ never includes from src/;
#   - SDL, OpenGL and Dear ImGui headers appear only in engine/sdl/;
#   - engine/sdl/ is included only from engine/sdl/ itself and src/app/.
# Usage: cmake -DSOURCE_DIR=<repository> "-DLAYERS=words;services;..." -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)

set(violations "")

# The layer of a file under src/ (its first folder there), or "" outside src/.
function(layer_of path out)
  if(path MATCHES "^src/([^/]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp
     ${SOURCE_DIR}/tools/*.h ${SOURCE_DIR}/tools/*.cpp)
foreach(file ${sources})
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  layer_of(${file} own_layer)
  list(FIND LAYERS "${own_layer}" own_rank)
  if(own_layer AND own_rank EQUAL -1)
    list(APPEND violations "${file}: src/${own_layer} is not in the layer order")
  endif()
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" included "${line}")
    # src/ only looks down.
    if(included MATCHES "^src/([^/]+)/")
      set(target_layer ${CMAKE_MATCH_1})
      if(file MATCHES "^engine/")
        list(APPEND violations "${file}: includes ${included}, but the engine knows nothing of the game")
      elseif(own_layer)
        list(FIND LAYERS ${target_layer} target_rank)
        if(target_rank GREATER own_rank OR target_rank EQUAL -1)
          list(APPEND violations
               "${file}: includes ${included}, but src/${own_layer} may not use src/${target_layer} (a higher layer)")
        endif()
      endif()
    endif()
    # The window, the GL renderer and the overlay stay in engine/sdl.
    if(included MATCHES "^(SDL|SDL2/|epoxy/|GL/|GLES|imgui|backends/imgui)" AND NOT file MATCHES "^engine/sdl/")
      list(APPEND violations "${file}: includes ${included}, which only engine/sdl may use")
    endif()
    if(included MATCHES "^engine/sdl/" AND NOT file MATCHES "^(engine/sdl|src/app)/")
      list(APPEND violations "${file}: includes ${included}, but only src/app may use engine/sdl")
    endif()
  endforeach()
endforeach()

list(LENGTH sources checked)
if(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "${count} include(s) against the layers (order, lowest first: ${LAYERS}):\n  ${text}")
endif()
message(STATUS "${checked} files checked: every include looks down (layers, lowest first: ${LAYERS})")
