# One static library per source folder; the sources are whatever .cpp files
# the folder holds, so adding a class never needs an edit here.
#
# The dependencies are declared exactly as the folder's includes run, and the
# configure step checks it both ways: a folder that includes a header of
# another library folder (by its path from the source root, "gui/IControl.h")
# or a header of an outside dependency (<tinyxml.h>) must declare that
# library, and a declared library the folder includes nothing of is an
# error too. A library folder's headers can only be included once it is
# declared, so the dependencies point one way. Each dependency must already
# be a target (or the platform's dynamic-loading library): a name that is
# neither stops the configure step rather than dropping out of the link.

# Declares the headers that stand for an outside dependency: a library folder
# that includes <header> needs the dependency, and one that declares it
# includes at least one of them. An empty dependency (the dynamic-loading
# library on a system whose C library holds it) asks for nothing.
function(nubrik_outside_dependency dep)
  if(NOT dep)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY NUBRIK_OUTSIDE_DEPENDENCIES ${dep})
  foreach(header IN LISTS ARGN)
    set_property(GLOBAL PROPERTY "NUBRIK_HEADER_<${header}>" ${dep})
  endforeach()
endfunction()

# The dependencies the files of a folder include, as library and outside
# dependency names, into out_var, and for each the first place that includes
# it ("file includes header") at the same position of where_var; includes of
# folders that are no library declared so far go into unknown_var.
function(_nubrik_included_dependencies dir out_var where_var unknown_var)
  file(GLOB files ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
  set(found "")
  set(where "")
  set(unknown "")
  foreach(f IN LISTS files)
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${f})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
      set(dep "")
      if(line MATCHES "include[ \t]*\"([^\"]+)\"")
        set(header "${CMAKE_MATCH_1}")
        get_filename_component(folder "${header}" DIRECTORY)
        if(folder STREQUAL "" OR folder STREQUAL dir)
          continue()
        endif()
        get_property(dep GLOBAL PROPERTY "NUBRIK_LIBRARY_OF_${folder}")
        if(NOT dep)
          list(APPEND unknown "${rel} includes ${header}")
        endif()
      elseif(line MATCHES "include[ \t]*<([^>]+)>")
        set(header "<${CMAKE_MATCH_1}>")
        get_property(dep GLOBAL PROPERTY "NUBRIK_HEADER_${header}")
      endif()
      if(dep AND NOT dep IN_LIST found)
        list(APPEND found ${dep})
        list(APPEND where "${rel} includes ${header}")
      endif()
    endforeach()
  endforeach()
  set(${out_var} ${found} PARENT_SCOPE)
  set(${where_var} ${where} PARENT_SCOPE)
  set(${unknown_var} ${unknown} PARENT_SCOPE)
endfunction()

function(nubrik_library name dir)
  set(deps ${ARGN})
  foreach(d IN LISTS deps)
    if(NOT TARGET ${d} AND NOT d IN_LIST CMAKE_DL_LIBS)
      message(FATAL_ERROR "nubrik_library(${name}): unknown dependency ${d}")
    endif()
  endforeach()

  _nubrik_included_dependencies(${dir} included where unknown)
  get_property(libraries GLOBAL PROPERTY NUBRIK_LIBRARIES)
  get_property(outside GLOBAL PROPERTY NUBRIK_OUTSIDE_DEPENDENCIES)
  set(problems "")
  foreach(p IN LISTS unknown)
    list(APPEND problems "  ${p}, whose folder is no library declared before ${name}")
  endforeach()
  foreach(d w IN ZIP_LISTS included where)
    if(NOT d IN_LIST deps)
      list(APPEND problems "  ${w} (${d}), which is not declared")
    endif()
  endforeach()
  foreach(d IN LISTS deps)
    if((d IN_LIST libraries OR d IN_LIST outside) AND NOT d IN_LIST included)
      list(APPEND problems "  ${d} is declared, but ${dir}/ includes none of it")
    endif()
  endforeach()
  if(problems)
    list(JOIN problems "\n" text)
    message(FATAL_ERROR "nubrik_library(${name}): the dependencies differ from the includes:\n${text}")
  endif()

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
  set_property(GLOBAL APPEND PROPERTY NUBRIK_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY "NUBRIK_LIBRARY_OF_${dir}" ${name})
  set(NUBRIK_LIBS ${NUBRIK_LIBS} ${name} PARENT_SCOPE)
endfunction()
