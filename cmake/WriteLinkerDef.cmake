# Writes the .def file DEF to OUTPUT for the Windows linker. A name of C++ linkage ("Name ; C++")
# becomes the decorated name that OBJECTS define for it. On 32-bit x86 a WINAPI function is named
# with the size of its arguments, as _Name@24; its name becomes Name@24, which the linker's
# --kill-at exports as Name while the import library keeps what the callers compile to. Every other
# line stays as it is.

execute_process(COMMAND ${NM} --defined-only --extern-only --format=just-symbols ${OBJECTS}
                OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" symbols "${symbols}")

# A semicolon would split the lines of a CMake list.
file(READ ${DEF} content)
string(REPLACE ";" "<semicolon>" content "${content}")
string(REPLACE "\n" ";" lines "${content}")

set(written "")
foreach(line IN LISTS lines)
  if(line MATCHES "^( +)([A-Za-z0-9_]+) *<semicolon> *C\\+\\+$")
    set(indent ${CMAKE_MATCH_1})
    set(export ${CMAKE_MATCH_2})
    string(LENGTH ${export} length)
    set(decorated "")
    # On 32-bit Windows every C name has an underscore before it, which a .def file leaves out.
    foreach(symbol IN LISTS symbols)
      if(symbol MATCHES "^_?(_Z${length}${export}[A-Za-z].*)$")
        list(APPEND decorated ${CMAKE_MATCH_1})
      endif()
    endforeach()
    list(LENGTH decorated found)
    if(NOT found EQUAL 1)
      message(FATAL_ERROR "${DEF}: ${export} has ${found} definitions of C++ linkage: ${decorated}")
    endif()
    set(line "${indent}${decorated}")
  elseif(line MATCHES "^( +)([A-Za-z0-9_]+)(.*)$")
    set(indent ${CMAKE_MATCH_1})
    set(export ${CMAKE_MATCH_2})
    set(rest "${CMAKE_MATCH_3}")
    foreach(symbol IN LISTS symbols)
      if(symbol MATCHES "^_${export}(@[0-9]+)$")
        set(line "${indent}${export}${CMAKE_MATCH_1}${rest}")
      endif()
    endforeach()
  endif()
  string(REPLACE "<semicolon>" ";" line "${line}")
  string(APPEND written "${line}\n")
endforeach()
string(REGEX REPLACE "\n$" "" written "${written}")
file(WRITE ${OUTPUT} "${written}")
