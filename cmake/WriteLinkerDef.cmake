# Writes the .def file DEF to OUTPUT for the Windows linker. A name of C++ linkage ("Name ; C++")
# becomes the decorated name that OBJECTS define for it; every other line stays as it is.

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
  endif()
  string(REPLACE "<semicolon>" ";" line "${line}")
  string(APPEND written "${line}\n")
endforeach()
string(REGEX REPLACE "\n$" "" written "${written}")
file(WRITE ${OUTPUT} "${written}")
