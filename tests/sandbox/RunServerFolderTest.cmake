# Runs a one-line script `config CONFIG` with `OPTION FOLDER` against a server folder that holds
# an owner's config.json and PluginInfo.json, and checks what became of them. With --server-dir
# the script stops with exit status 2, naming the folder, and both files stay byte for byte;
# with --scratch-server-dir the command does what it says, and so it does with --server-dir in a
# folder that had no config.json (FRESH). Needs SANDBOX, EMULATOR, WORK, OPTION and CONFIG
# (none, file or text); FRESH is optional.
set(server ${WORK}/server)
set(plugin_folder ${server}/ArkApi/Plugins/Cradlebond)
file(REMOVE_RECURSE ${WORK})
# Line ends, a byte order mark and no final line feed, as an owner's editor may leave them.
string(ASCII 239 187 191 bom)
set(owners "${bom}{\"General\": {\"ImprintCommand\": \"/tame\"}}\r\n// kept\r\n")
if(NOT FRESH)
  file(WRITE ${plugin_folder}/config.json "${owners}")
endif()
file(WRITE ${plugin_folder}/PluginInfo.json "{\"FullName\": \"Cradlebond\"}")
file(WRITE ${WORK}/replacement.json "{\"General\": {}}\n")
set(lines_of_none "config none")
set(lines_of_file "config file replacement.json")
set(lines_of_text "config text \"{}\"")
file(WRITE ${WORK}/script.sbx "${lines_of_${CONFIG}}\n")

execute_process(
  COMMAND ${EMULATOR} ${SANDBOX} ${OPTION} ${server} ${WORK}/script.sbx
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)

function(expect_file path expected what)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${what}: ${path} is gone")
  endif()
  file(READ ${path} found HEX)
  string(HEX "${expected}" wanted)
  if(NOT found STREQUAL wanted)
    message(FATAL_ERROR "${what}: ${path} holds ${found}, not ${wanted}")
  endif()
endfunction()

set(run "config ${CONFIG} with ${OPTION}")
expect_file(${plugin_folder}/PluginInfo.json "{\"FullName\": \"Cradlebond\"}" "${run}")
if(OPTION STREQUAL "--server-dir" AND NOT FRESH)
  if(NOT status EQUAL 2 OR NOT errors MATCHES "script.sbx:1: config would change the configuration file in ${server}, the server folder given with --server-dir")
    message(FATAL_ERROR "${run} exited with ${status}, not 2 naming the folder:\n${output}${errors}")
  endif()
  expect_file(${plugin_folder}/config.json "${owners}" "${run}")
elseif(NOT status EQUAL 0)
  message(FATAL_ERROR "${run} exited with ${status}:\n${output}${errors}")
elseif(CONFIG STREQUAL "none")
  if(EXISTS ${plugin_folder}/config.json)
    message(FATAL_ERROR "${run} left config.json in place")
  endif()
elseif(CONFIG STREQUAL "file")
  expect_file(${plugin_folder}/config.json "{\"General\": {}}\n" "${run}")
else()
  expect_file(${plugin_folder}/config.json "{}" "${run}")
endif()
file(REMOVE_RECURSE ${WORK})
