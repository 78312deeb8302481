# What owners download, and what `cmake --install` puts below a prefix.
#
# The server package: the plugin's folder as the plugin host expects it below a server's folder,
# ArkApi/Plugins/Cradlebond/, holding the plugin, the resident library it binds from its own
# folder, what those two need that neither the host nor the system provides, the host's
# PluginInfo.json, the example configuration under a name of its own, a short readme and the
# licence. The archive's top is
# the server's folder, so it is unpacked there.
#
# A plugin built against the sandbox's stand-in host loads in the sandbox alone: its package
# (for-sandbox) is a folder to unpack beside the sandbox, plugin-for-sandbox/, with the two
# libraries, a readme that says where it goes, and the licence; nothing in it has a server's
# layout. `cmake --install` still lays that build out as a server's folder, for the sandbox's
# --server-dir.
#
# The sandbox package: one folder that runs where it is unpacked: cradlebond-sandbox, the
# stand-in host and permissions libraries laid out as the build lays them out, the plugin files
# and the examples; on Windows also the compiler's runtime, so that it needs nothing else
# installed (on Linux the system's spdlog, fmt and libedit, as the README.txt says).
#
#   cmake --workflow --preset linux-package     (both .tar.gz files, build/linux-package)
#   cmake --workflow --preset windows-package   (both .zip files, build/windows)
#   cmake --install build/default --strip --prefix SERVER_FOLDER
#   cmake --install build/default --strip --component sandbox --prefix FOLDER
set(CRADLEBOND_PLUGIN_FOLDER ArkApi/Plugins/Cradlebond)
if(WIN32)
  set(CRADLEBOND_PACKAGE_SYSTEM windows-x64)
else()
  set(CRADLEBOND_PACKAGE_SYSTEM linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
# Only the live build's plugin is named as the server's: a plugin built against the sandbox's
# host loads in the sandbox alone, and its name and layout say so.
set(CRADLEBOND_FOR_SANDBOX_FOLDER plugin-for-sandbox)
if(CRADLEBOND_LIVE_HOST)
  set(CRADLEBOND_SERVER_PACKAGE Cradlebond-${PROJECT_VERSION}-${CRADLEBOND_PACKAGE_SYSTEM})
else()
  set(CRADLEBOND_SERVER_PACKAGE
    Cradlebond-for-sandbox-${PROJECT_VERSION}-${CRADLEBOND_PACKAGE_SYSTEM})
endif()
set(CRADLEBOND_SANDBOX_PACKAGE Cradlebond-sandbox-${PROJECT_VERSION}-${CRADLEBOND_PACKAGE_SYSTEM})

# Texts for owners, with the names of this platform's files.
set(CRADLEBOND_PLUGIN_FILE ${CMAKE_SHARED_MODULE_PREFIX}Cradlebond${CMAKE_SHARED_MODULE_SUFFIX})
set(CRADLEBOND_RESIDENT_FILE
  ${CMAKE_SHARED_MODULE_PREFIX}CradlebondResident${CMAKE_SHARED_MODULE_SUFFIX})
if(CRADLEBOND_LIVE_HOST)
  set(CRADLEBOND_LOADED_BY "These files are built with Visual C++ against the live host's
import library, for a live server's plugin host.")
elseif(MSVC)
  set(CRADLEBOND_LOADED_BY "These files are built with Visual C++ against the Cradlebond
sandbox's stand-in host: they load in cradlebond-sandbox.exe only, and are not
for any server.")
elseif(WIN32)
  set(CRADLEBOND_LOADED_BY "These files are built with mingw-w64 against the Cradlebond
sandbox's stand-in host: they load in cradlebond-sandbox.exe (the sandbox
package) and nowhere else. A live server's plugin host needs the plugin built
with Visual C++ against the host's own import library.")
else()
  set(CRADLEBOND_LOADED_BY "These files are built against the Cradlebond sandbox's
stand-in host: they load in cradlebond-sandbox --plugin PATH on Linux, and in no
live server, whose plugin host is a Windows program.")
endif()
# The sandbox's readme, in this platform's words.
if(WIN32)
  set(CRADLEBOND_SANDBOX_COMMAND cradlebond-sandbox.exe)
  set(CRADLEBOND_SANDBOX_FILE cradlebond-sandbox.exe)
  set(CRADLEBOND_SEPARATOR "\\")
  set(CRADLEBOND_SANDBOX_NEEDS "It needs nothing else installed.")
  set(CRADLEBOND_MISSING_LIBRARY "\"... .dll was not found\", or the program does not start: a file of the package
is missing. Unpack the whole package again, with its permissions folder.")
else()
  set(CRADLEBOND_SANDBOX_COMMAND ./cradlebond-sandbox)
  set(CRADLEBOND_SANDBOX_FILE cradlebond-sandbox)
  set(CRADLEBOND_SEPARATOR "/")
  set(CRADLEBOND_SANDBOX_NEEDS "It needs the system's spdlog, fmt and libedit; on Debian 12:
  sudo apt install libspdlog1.10 libfmt9 libedit2")
  set(CRADLEBOND_MISSING_LIBRARY "\"error while loading shared libraries\": for libspdlog, libfmt or libedit,
install the Debian packages above; for libArkApi.so a file of the package is
missing: unpack the whole package again, with its permissions folder.")
endif()
# A text file in a Windows package ends its lines with CR LF, which every Windows editor shows as
# lines (the Notepad of Windows Server 2016 shows LF alone as one long line). configure_file
# converts the template's line ends only, not those inside a variable's text, so the whole text
# is converted after it.
function(cradlebond_owner_text template output)
  configure_file(${template} ${output} @ONLY)
  if(WIN32)
    file(READ ${output} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${output} "${text}")
  endif()
endfunction()
set(owner_texts ${PROJECT_BINARY_DIR}/owner-texts)
cradlebond_owner_text(${PROJECT_SOURCE_DIR}/packaging/server-readme.txt.in
  ${owner_texts}/server/README.txt)
cradlebond_owner_text(${PROJECT_SOURCE_DIR}/packaging/sandbox-readme.txt.in
  ${owner_texts}/sandbox/README.txt)
cradlebond_owner_text(${PROJECT_SOURCE_DIR}/packaging/for-sandbox-readme.txt.in
  ${owner_texts}/for-sandbox/README.txt)
# Copied as they are but for their line ends (none holds an @, which would be read as a
# variable's mark).
cradlebond_owner_text(${PROJECT_SOURCE_DIR}/LICENSE ${owner_texts}/LICENSE.txt)
file(GLOB examples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.sbx
  ${PROJECT_SOURCE_DIR}/examples/*.json)
set(owner_examples)
foreach(example ${examples})
  get_filename_component(name ${example} NAME)
  cradlebond_owner_text(${example} ${owner_texts}/examples/${name})
  list(APPEND owner_examples ${owner_texts}/examples/${name})
endforeach()
# What the host's plugin manager reads beside the plugin. Its Version is a JSON number, which
# holds the project's major and minor version only. No Dependencies: the permissions plugin is
# optional, and the host would log every plugin listed there that is missing as an error.
set(CRADLEBOND_PLUGIN_INFO_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
cradlebond_owner_text(${PROJECT_SOURCE_DIR}/packaging/PluginInfo.json.in
  ${owner_texts}/server/PluginInfo.json)

# Runtime libraries that a packaged file imports, found by reading its imports (objdump), so
# that the package holds what the files need and not a list kept by hand; they are taken from
# where the build put them beside the programs. The host's library (ArkApi.dll) and the
# system's are not shipped.
set(CRADLEBOND_SYSTEM_DLLS "^(api-ms-win-|ext-ms-)" "^(kernel32|msvcrt|ucrtbase|ntdll|user32|\
advapi32|shell32|ole32|oleaut32|ws2_32|bcrypt|crypt32|dbghelp|psapi|shlwapi|version|winmm)\\.dll$")
function(cradlebond_install_runtime set destination component)
  if(NOT MINGW)
    return()
  endif()
  install(RUNTIME_DEPENDENCY_SET ${set}
    DESTINATION ${destination} COMPONENT ${component} ${ARGN}
    PRE_EXCLUDE_REGEXES ${CRADLEBOND_SYSTEM_DLLS} "^arkapi\\.dll$"
    DIRECTORIES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endfunction()
if(MINGW)
  # Cross builds read the imports with the target's objdump.
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${CMAKE_OBJDUMP})
  set(server_runtime RUNTIME_DEPENDENCY_SET cradlebond_server_runtime)
  set(sandbox_runtime RUNTIME_DEPENDENCY_SET cradlebond_sandbox_runtime)
endif()

install(TARGETS Cradlebond CradlebondResident ${server_runtime}
  LIBRARY DESTINATION ${CRADLEBOND_PLUGIN_FOLDER} COMPONENT server
  RUNTIME DESTINATION ${CRADLEBOND_PLUGIN_FOLDER} COMPONENT server)
cradlebond_install_runtime(cradlebond_server_runtime ${CRADLEBOND_PLUGIN_FOLDER} server)
install(FILES ${owner_texts}/server/README.txt ${owner_texts}/LICENSE.txt
    ${owner_texts}/server/PluginInfo.json
  DESTINATION ${CRADLEBOND_PLUGIN_FOLDER} COMPONENT server)

# An owner's config.json is theirs: no package holds a file of that name, so unpacking an update
# over an installed plugin never replaces it. The example ships as config.example.json; an owner
# copies it on a first install. `cmake --install` does that copy itself, only where no
# config.json is yet (a component of its own, which no archive holds).
install(FILES ${owner_texts}/examples/config.json
  DESTINATION ${CRADLEBOND_PLUGIN_FOLDER} COMPONENT server RENAME config.example.json)
install(CODE "
  set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CRADLEBOND_PLUGIN_FOLDER}\")
  if(EXISTS \"\${folder}/config.json\")
    message(STATUS \"Kept: \${folder}/config.json\")
  else()
    message(STATUS \"First configuration: \${folder}/config.json (from config.example.json)\")
    file(COPY_FILE \"\${folder}/config.example.json\" \"\${folder}/config.json\")
  endif()"
  COMPONENT first_config)

if(TARGET cradlebond-sandbox)
  # Only where asked for by name (the package, or --component sandbox): a plain install below a
  # server's folder puts nothing of the sandbox there. The import libraries of the two shared
  # libraries are for linking only: no package has them. The installed sandbox finds the
  # stand-in host beside itself, as the built one finds it in the build's folder.
  set_target_properties(cradlebond-sandbox PROPERTIES INSTALL_RPATH $ORIGIN)
  set(only_by_name COMPONENT sandbox EXCLUDE_FROM_ALL)
  set(no_import_libraries ARCHIVE DESTINATION lib COMPONENT import_libraries EXCLUDE_FROM_ALL)
  set(sandbox_folder ${CRADLEBOND_SANDBOX_PACKAGE})
  install(TARGETS cradlebond-sandbox ArkApi Cradlebond CradlebondResident ${sandbox_runtime}
    RUNTIME DESTINATION ${sandbox_folder} ${only_by_name}
    LIBRARY DESTINATION ${sandbox_folder} ${only_by_name}
    ${no_import_libraries})
  install(TARGETS Permissions ${sandbox_runtime}
    RUNTIME DESTINATION ${sandbox_folder}/permissions ${only_by_name}
    LIBRARY DESTINATION ${sandbox_folder}/permissions ${only_by_name}
    ${no_import_libraries})
  cradlebond_install_runtime(cradlebond_sandbox_runtime ${sandbox_folder} sandbox EXCLUDE_FROM_ALL)
  install(FILES ${owner_examples} DESTINATION ${sandbox_folder}/examples ${only_by_name})
  install(FILES ${owner_texts}/sandbox/README.txt ${owner_texts}/LICENSE.txt
    DESTINATION ${sandbox_folder} ${only_by_name})
endif()
if(CRADLEBOND_LIVE_HOST)
  set(plugin_component server)
else()
  set(plugin_component for_sandbox)
  set(for_sandbox COMPONENT for_sandbox EXCLUDE_FROM_ALL)
  install(TARGETS Cradlebond CradlebondResident
    LIBRARY DESTINATION ${CRADLEBOND_FOR_SANDBOX_FOLDER} ${for_sandbox}
    RUNTIME DESTINATION ${CRADLEBOND_FOR_SANDBOX_FOLDER} ${for_sandbox}
    ARCHIVE DESTINATION lib COMPONENT import_libraries EXCLUDE_FROM_ALL)
  install(FILES ${owner_texts}/for-sandbox/README.txt ${owner_texts}/LICENSE.txt
    DESTINATION ${CRADLEBOND_FOR_SANDBOX_FOLDER} ${for_sandbox})
endif()
if(TARGET cradlebond-sandbox)
  set(CPACK_COMPONENTS_ALL ${plugin_component} sandbox)
else()
  set(CPACK_COMPONENTS_ALL ${plugin_component})
endif()

if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_PACKAGE_NAME Cradlebond)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME ${CRADLEBOND_PACKAGE_SYSTEM})
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_SERVER_FILE_NAME ${CRADLEBOND_SERVER_PACKAGE})
set(CPACK_ARCHIVE_FOR_SANDBOX_FILE_NAME ${CRADLEBOND_SERVER_PACKAGE})
set(CPACK_ARCHIVE_SANDBOX_FILE_NAME ${CRADLEBOND_SANDBOX_PACKAGE})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
