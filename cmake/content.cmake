# Builds content/ into the folder that the programs load from, beside them.

file(GLOB_RECURSE content_files CONFIGURE_DEPENDS content/* config/*)
# The code names texts, sprites, templates and sounds of its own, which the packer checks too.
file(GLOB_RECURSE code_files CONFIGURE_DEPENDS src/*.h src/*.cpp)
set(packed ${PROJECT_BINARY_DIR}/content)

# Changes with the set of files, so that removing one packs again too.
file(CONFIGURE OUTPUT content.list CONTENT "${content_files}")

add_custom_command(
  OUTPUT content.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${packed}
  COMMAND quorvex-pack --strict --code ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/content
          ${PROJECT_SOURCE_DIR}/config ${packed}
  COMMAND ${CMAKE_COMMAND} -E touch content.stamp
  DEPENDS quorvex-pack ${content_files} ${code_files} ${PROJECT_BINARY_DIR}/content.list
  COMMENT "Packing the content")
add_custom_target(content ALL DEPENDS content.stamp)

foreach(reader quorvex quorvex-server quorvex-drive quorvex-bench quorvex-balance
               media_tests model_tests battle_tests server_tests client_tests)
  if(TARGET ${reader})
    add_dependencies(${reader} content)
  endif()
endforeach()
