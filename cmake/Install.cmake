# What `cmake --install` lays down: every shared library in one folder, where LoadLibraryW looks for
# them, the public headers, the CMake package OV410, and on Linux a pkg-config file for each of the
# twelve. On Windows the DLLs go stripped into bin/, where an application that ships them puts them
# beside itself, and their import libraries into lib/.

include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(kit_libraries OV410Lib KWAN210LIB rfgate OVKSUHF OV410UHF OV_UHF RFBRIDGE TELVIORFID
                  TLVXCERASAPI CeNorbelRas OVUTIL RFIDSHELL)

install(DIRECTORY include/ov410 TYPE INCLUDE)

# What the twelve stand on. The outside libraries are the simulator's stand-ins.
set(supporting_libraries wince wininet NORBELRFID TLVXZIPCE uhfrfid PZDRFID hhpImgrSdk
                         ov410_outside ov410_simulator)
if(WIN32)
  # Debug information would make the DLLs many times their size.
  install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
  install(TARGETS ${kit_libraries} ${supporting_libraries} CECALLS EXPORT OV410
          INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
else()
  # The layer's headers have a folder of their own, so that only those who ask get a <windows.h>.
  set(layer_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/ov410/wince)
  install(DIRECTORY wince/include/ DESTINATION ${layer_include_dir})
  install(TARGETS ${kit_libraries} ${supporting_libraries} EXPORT OV410
          INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} ${layer_include_dir})
endif()

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/OV410)
install(EXPORT OV410 NAMESPACE OV410:: FILE OV410Config.cmake DESTINATION ${package_dir})
write_basic_package_version_file(OV410ConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/OV410ConfigVersion.cmake DESTINATION ${package_dir})

if(WIN32)
  return()
endif()

# The files find the installation from their own place, so it can be moved.
cmake_path(RELATIVE_PATH CMAKE_INSTALL_FULL_INCLUDEDIR BASE_DIRECTORY ${CMAKE_INSTALL_FULL_LIBDIR}
           OUTPUT_VARIABLE from_libraries_to_headers)
foreach(library IN LISTS kit_libraries)
  configure_file(cmake/library.pc.in pkgconfig/${library}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${library}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
