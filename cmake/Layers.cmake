# One static library per layer. Sources are collected from the layer's folder
# (sub-folders included) so adding a file needs no edit here.
#
#   vellmoor_layer(<name> [EXCLUDE file...] [DEPENDS target...])
#
# Include paths are rooted at the source tree ("foundation/String.h"); which
# layer may include which is checked by tools/check-layers (a test).
function(vellmoor_layer name)
  cmake_parse_arguments(L "" "" "EXCLUDE;DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(excluded ${L_EXCLUDE})
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
  endforeach()
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPENDS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPENDS})
endfunction()
