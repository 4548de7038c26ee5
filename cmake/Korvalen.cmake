# korvalen_library(name dir... [EXCLUDE file...]): a static library of every .cpp in the folders.
function(korvalen_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_UNPARSED_ARGUMENTS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${ex}$")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# korvalen_data_outputs(file...): files a tool makes for the game folder or the pack stage.
function(korvalen_data_outputs)
  set_property(GLOBAL APPEND PROPERTY KORVALEN_DATA_OUTPUTS ${ARGN})
endfunction()

# korvalen_pack_inputs(file...): staged files that the pack writer must wait for.
function(korvalen_pack_inputs)
  set_property(GLOBAL APPEND PROPERTY KORVALEN_PACK_INPUTS ${ARGN})
endfunction()

# The game_data target makes every registered output; the program depends on it.
function(korvalen_finish_data)
  if(NOT KORVALEN_MAKE_DATA)
    return()
  endif()
  get_property(outputs GLOBAL PROPERTY KORVALEN_DATA_OUTPUTS)
  add_custom_target(game_data ALL DEPENDS ${outputs})
endfunction()
