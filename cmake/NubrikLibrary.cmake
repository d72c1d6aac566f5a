# One static library per source folder; the sources are whatever .cpp files
# the folder holds, so adding a class never needs an edit here. The
# dependencies follow the folder's includes: each must already be a target (or
# the platform's dynamic-loading library), and a name that is neither stops
# the configure step rather than dropping out of the link silently.
function(nubrik_library name dir)
  set(deps ${ARGN})
  foreach(d IN LISTS deps)
    if(NOT TARGET ${d} AND NOT d IN_LIST CMAKE_DL_LIBS)
      message(FATAL_ERROR "nubrik_library(${name}): unknown dependency ${d}")
    endif()
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${deps})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${deps})
  endif()
  set(NUBRIK_LIBS ${NUBRIK_LIBS} ${name} PARENT_SCOPE)
endfunction()
