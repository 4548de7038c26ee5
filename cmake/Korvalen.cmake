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

# A custom command's outputs get a build rule only from a target in the same folder, so each
# registration makes a small target there and records its name.
function(_korvalen_data_target property)
  get_property(count GLOBAL PROPERTY KORVALEN_DATA_TARGET_COUNT)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY KORVALEN_DATA_TARGET_COUNT ${count})
  set(target korvalen_data_${count})
  add_custom_target(${target} DEPENDS ${ARGN})
  set_property(GLOBAL APPEND PROPERTY ${property} ${target})
endfunction()

# korvalen_data_outputs(file...): files a tool makes for the game folder or the pack stage.
function(korvalen_data_outputs)
  _korvalen_data_target(KORVALEN_DATA_TARGETS ${ARGN})
endfunction()

# korvalen_pack_inputs(file...): staged files that the pack writer must wait for.
function(korvalen_pack_inputs)
  _korvalen_data_target(KORVALEN_PACK_TARGETS ${ARGN})
endfunction()

# The game_data target makes every registered output and the pack; the program depends on it.
function(korvalen_finish_data)
  if(NOT KORVALEN_MAKE_DATA)
    return()
  endif()
  get_property(data_targets GLOBAL PROPERTY KORVALEN_DATA_TARGETS)
  get_property(pack_targets GLOBAL PROPERTY KORVALEN_PACK_TARGETS)
  add_custom_target(game_data ALL)
  if(data_targets)
    add_dependencies(game_data ${data_targets})
  endif()
  # The pack writer (tools/pack, target "pakwriter") packs every staged file under its game
  # path. It runs on every build; it is quick and replaces the pack atomically.
  if(TARGET pakwriter)
    add_custom_target(game_pack
      COMMAND pakwriter ${KORVALEN_STAGE_DIR} ${KORVALEN_GAME_DIR}/Media/media.pak
      COMMENT "Writing the media pack")
    add_dependencies(game_pack pakwriter)
    if(pack_targets)
      add_dependencies(game_pack ${pack_targets})
    endif()
    add_dependencies(game_data game_pack)
  endif()
  if(TARGET korvalen)
    add_dependencies(korvalen game_data)
  endif()
endfunction()
