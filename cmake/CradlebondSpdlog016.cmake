# cradlebond_compile_against_spdlog_0_16(<target> <folder>): <target>'s units include spdlog
# 0.16 from <folder> (the folder holding spdlog/), header-only, and are told so by
# CRADLEBOND_SPDLOG_0_16. The folder comes before every other one on their include path, so that
# no other version that a package's folder may hold beside fmt or JSON is found first.
function(cradlebond_compile_against_spdlog_0_16 target folder)
  if(NOT EXISTS "${folder}/spdlog/logger.h")
    message(FATAL_ERROR "${folder}/spdlog/logger.h is missing: ${target} needs spdlog 0.16's "
      "headers there")
  endif()
  target_include_directories(${target} BEFORE PRIVATE ${folder})
  target_compile_definitions(${target} PRIVATE CRADLEBOND_SPDLOG_0_16)
endfunction()
