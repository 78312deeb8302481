# The server package: the plugin's folder as the plugin host expects it below a server's folder,
# ArkApi/Plugins/Cradlebond/, holding the plugin, the resident library it binds from its own
# folder, and the example configuration. The archive's top is the server's folder, so it is
# unpacked there. The sandbox, the stand-in libraries and the tests stay out of it.
#
#   cmake --build --preset default --target package    (a .tar.gz; a .zip with the windows preset)
#   cmake --install build/default --component server --prefix SERVER_FOLDER
set(CRADLEBOND_PLUGIN_FOLDER ArkApi/Plugins/Cradlebond)

install(TARGETS Cradlebond CradlebondResident
  LIBRARY DESTINATION ${CRADLEBOND_PLUGIN_FOLDER} COMPONENT server
  RUNTIME DESTINATION ${CRADLEBOND_PLUGIN_FOLDER} COMPONENT server)
install(FILES ${PROJECT_SOURCE_DIR}/examples/config.json
  DESTINATION ${CRADLEBOND_PLUGIN_FOLDER} COMPONENT server)

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x64)
else()
  set(CPACK_GENERATOR TGZ)
  set(CPACK_SYSTEM_NAME linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_PACKAGE_NAME Cradlebond)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Cradlebond-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_COMPONENTS_ALL server)
set(CPACK_STRIP_FILES ON)
include(CPack)
