# ov410_add_library(<name> DEF <file> SOURCES <file>... [LIBRARIES <target>...])
#
# Declares lib<name>.so, which exports the names of its .def file and nothing else. After the line
# EXPORTS, each line of that file is one of
#
#     Name
#     Name @7        with a fixed ordinal
#     Name DATA      a variable
#     Name ; C++     with C++ linkage
#
# and a semicolon starts a comment.
function(ov410_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" DEF "SOURCES;LIBRARIES")
  cmake_path(ABSOLUTE_PATH arg_DEF)
  if(WIN32)
    _ov410_add_dll(${name} ${arg_DEF} "${arg_SOURCES}" "${arg_LIBRARIES}")
    return()
  endif()
  set(version_script ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  _ov410_write_version_script(${arg_DEF} ${version_script} exports)
  _ov410_write_ordinals(${arg_DEF} ${CMAKE_CURRENT_BINARY_DIR}/${name}_ordinals.c ordinals)

  add_library(${name} SHARED ${arg_SOURCES} ${ordinals})
  add_library(OV410::${name} ALIAS ${name})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>)
  target_link_libraries(${name} PUBLIC wince PRIVATE ov410_common ${arg_LIBRARIES})
  target_link_options(${name} PRIVATE LINKER:--version-script=${version_script}
                      LINKER:--no-undefined-version LINKER:-Bsymbolic-functions)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${version_script})

  add_test(NAME ${name}.ExportsItsDefFile
           COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:${name}>
                   "-DEXPECTED=${exports}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckExports.cmake)
endfunction()

function(_ov410_write_version_script def_file script_file exports_variable)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def_file})
  file(STRINGS ${def_file} lines REGEX "^ +[A-Za-z_]")

  set(script "{\n  global:\n")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "[A-Za-z0-9_]+" export "${line}")
    list(APPEND exports ${export})
    if(line MATCHES "C\\+\\+$")
      string(APPEND script "    extern \"C++\" { ${export}?*; };\n")
    else()
      string(APPEND script "    ${export};\n")
    endif()
  endforeach()
  string(APPEND script "  local: *;\n};\n")

  file(CONFIGURE OUTPUT ${script_file} CONTENT "${script}")
  set(${exports_variable} ${exports} PARENT_SCOPE)
endfunction()

# The layer finds an export by its fixed ordinal in a list that the library carries, made here from
# the lines "Name @7" of its .def file. A library without such lines carries none.
function(_ov410_write_ordinals def_file source_file source_variable)
  file(STRINGS ${def_file} lines REGEX "^ +[A-Za-z_][A-Za-z0-9_]* +@[0-9]+")
  set(entries "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^ +([A-Za-z_][A-Za-z0-9_]*) +@([0-9]+)" matched "${line}")
    string(APPEND entries "\n    \"${CMAKE_MATCH_2} ${CMAKE_MATCH_1}\\0\"")
  endforeach()
  set(${source_variable} "" PARENT_SCOPE)
  if(entries)
    file(CONFIGURE OUTPUT ${source_file}
         CONTENT "#include \"wince/src/export_ordinals.h\"\n\nOV410_EXPORT_ORDINALS(${entries})\n")
    set(${source_variable} ${source_file} PARENT_SCOPE)
  endif()
endfunction()

# On Windows the linker takes the .def file itself, once the names of C++ linkage are replaced by
# the compiler's decorated names, which are read from the objects just before the link.
function(_ov410_add_dll name def_file sources libraries)
  add_library(${name} SHARED ${sources})
  add_library(OV410::${name} ALIAS ${name})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>)
  target_link_libraries(${name} PUBLIC wince PRIVATE ov410_common ${libraries})

  # The sources may be the objects of a library that is built under two names.
  set(objects "$<TARGET_OBJECTS:${name}>")
  if(sources MATCHES "^\\$<TARGET_OBJECTS:[A-Za-z0-9_]+>$")
    set(objects "${sources}")
  endif()
  ov410_link_def_file(${name} ${def_file} "${objects}")
endfunction()

# ov410_link_def_file(<target> <def file> <objects>)
#
# Links a DLL with its .def file, made for the linker from the objects just before the link.
function(ov410_link_def_file name def_file objects)
  set(linker_def ${CMAKE_CURRENT_BINARY_DIR}/${name}.def)
  add_custom_command(
    TARGET ${name} PRE_LINK
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDEF=${def_file} -DOUTPUT=${linker_def}
            "-DOBJECTS=${objects}" -P ${PROJECT_SOURCE_DIR}/cmake/WriteLinkerDef.cmake
    VERBATIM)
  target_link_options(${name} PRIVATE ${linker_def})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${def_file}
               ${PROJECT_SOURCE_DIR}/cmake/WriteLinkerDef.cmake)
endfunction()
