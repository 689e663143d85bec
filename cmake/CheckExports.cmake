# Fails unless the shared library LIBRARY exports exactly the names in EXPECTED.

execute_process(COMMAND ${NM} --dynamic --defined-only --demangle --format=just-symbols ${LIBRARY}
                OUTPUT_VARIABLE symbols OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "\\([^\n]*" "" symbols "${symbols}")
string(REPLACE "\n" ";" exported "${symbols}")

set(missing ${EXPECTED})
list(REMOVE_ITEM missing ${exported})
list(REMOVE_ITEM exported ${EXPECTED})
if(missing OR exported)
  message(FATAL_ERROR "${LIBRARY}\n  lacks: ${missing}\n  also exports: ${exported}")
endif()
