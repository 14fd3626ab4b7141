# Builds content/ into the folder that the programs load from, beside them.

file(GLOB_RECURSE content_files CONFIGURE_DEPENDS content/* config/*)
set(packed ${PROJECT_BINARY_DIR}/content)

add_custom_command(
  OUTPUT content.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${packed}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/content ${packed}
  COMMAND ${CMAKE_COMMAND} -E touch content.stamp
  DEPENDS ${content_files}
  COMMENT "Packing the content")
add_custom_target(content ALL DEPENDS content.stamp)

foreach(reader quorvex quorvex-server quorvex-drive quorvex-bench
               media_tests model_tests battle_tests server_tests client_tests)
  if(TARGET ${reader})
    add_dependencies(${reader} content)
  endif()
endforeach()
