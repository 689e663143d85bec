# The language, warnings and output folders of every target.

set(CMAKE_C_STANDARD 11)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_INSTALL_RPATH $ORIGIN)

include_directories(${PROJECT_SOURCE_DIR})
add_compile_options(-Wall -Wextra -Wshadow -Werror)

if(WIN32)
  # Against desktop Windows' headers, as the terminal's: wide calls, no min and max macros, and none
  # of the desktop's own subsystems, such as the print spooler, whose names clash with exports.
  add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
  # The C and C++ runtimes are linked in, so that a DLL needs only the system's own DLLs.
  add_link_options(-static-libgcc -static-libstdc++ LINKER:--no-undefined)
  set(CMAKE_SHARED_LIBRARY_PREFIX "")
  set(CMAKE_IMPORT_LIBRARY_PREFIX "")
  return()
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
  # A library with a unique symbol can never be unloaded.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-gnu-unique>)
endif()

if(OV410_SANITIZERS)
  add_compile_options(-fsanitize=${OV410_SANITIZERS} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${OV410_SANITIZERS})
else()
  add_link_options(LINKER:--no-undefined)
endif()

# Binding late takes the loader's lock, which is held while a library that is being unloaded waits
# for its threads.
add_link_options(LINKER:-z,now)
