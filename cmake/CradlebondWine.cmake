# A Windows build on another system runs its programs under wine: every test whose command is
# one of this build's programs, and the script tests, which pass CRADLEBOND_EMULATOR on. The
# tests that need wine require the fixture "wine", a wine server that lasts from the first of
# them to the last.
set(CRADLEBOND_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${PROJECT_BINARY_DIR}/wine-run
  @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
set(CRADLEBOND_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR})

function(cradlebond_add_wine_fixture)
  add_test(NAME wine.server.start COMMAND ${CRADLEBOND_EMULATOR} --start-server)
  add_test(NAME wine.server.stop COMMAND ${CRADLEBOND_EMULATOR} --stop-server)
  set_tests_properties(wine.server.start PROPERTIES FIXTURES_SETUP wine TIMEOUT 600)
  set_tests_properties(wine.server.stop PROPERTIES FIXTURES_CLEANUP wine)
  # wine itself reports 0 for a Linux program, whatever it returned, so a host program handed
  # to wine-run by mistake would pass unrun; wine-run must refuse it instead.
  find_program(CRADLEBOND_FALSE_PROGRAM false REQUIRED)
  add_test(NAME wine.refuses_linux_program
    COMMAND ${CRADLEBOND_EMULATOR} ${CRADLEBOND_FALSE_PROGRAM})
  set_tests_properties(wine.refuses_linux_program PROPERTIES
    PASS_REGULAR_EXPRESSION "is no Windows program")
endfunction()
