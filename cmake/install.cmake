# `cmake --install` lays out the library for applications: headers under include/kaleidra (with
# their folders, as the sources include them), the static library, the DLL with its import
# library, and a package configuration, so that an application writes
#   find_package(Kaleidra REQUIRED)
#   target_link_libraries(app PRIVATE Kaleidra::kaleidra)          # static
#   target_link_libraries(app PRIVATE Kaleidra::kaleidra_shared)   # the DLL
include(CMakePackageConfigHelpers)

set(KA_INSTALL_CMAKEDIR lib/cmake/Kaleidra)

foreach(dir vcl core effects controls design packages)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/${dir}/ DESTINATION include/kaleidra/${dir}
    FILES_MATCHING PATTERN "*.h")
endforeach()

set_target_properties(kaleidra_static PROPERTIES EXPORT_NAME kaleidra)
set_target_properties(kaleidra PROPERTIES EXPORT_NAME kaleidra_shared)
install(TARGETS kaleidra_static kaleidra ka_options EXPORT KaleidraTargets
  ARCHIVE DESTINATION lib
  LIBRARY DESTINATION lib
  RUNTIME DESTINATION bin
  INCLUDES DESTINATION include/kaleidra)
install(EXPORT KaleidraTargets NAMESPACE Kaleidra:: DESTINATION ${KA_INSTALL_CMAKEDIR})

configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/KaleidraConfig.cmake.in
  ${CMAKE_BINARY_DIR}/KaleidraConfig.cmake INSTALL_DESTINATION ${KA_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/KaleidraConfigVersion.cmake
  VERSION 1.0.0 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/KaleidraConfig.cmake ${CMAKE_BINARY_DIR}/KaleidraConfigVersion.cmake
  DESTINATION ${KA_INSTALL_CMAKEDIR})
