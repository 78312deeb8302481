# Bounded fuzzing of one libFuzzer target (see fuzz/CMakeLists.txt): about a minute, or
# $ENV{CRADLEBOND_FUZZ_SECONDS}, from its checked-in corpus and the one it grows in WORK_DIR,
# with its dictionary if it has one. A finding (a crash, a sanitizer report, a broken
# expectation of the target) fails the test; the input that found it is left in
# WORK_DIR/findings/NAME/.
set(seconds 60)
if(DEFINED ENV{CRADLEBOND_FUZZ_SECONDS})
  set(seconds $ENV{CRADLEBOND_FUZZ_SECONDS})
endif()
set(corpus ${WORK_DIR}/corpus/${NAME})
set(findings ${WORK_DIR}/findings/${NAME})
set(log ${WORK_DIR}/${NAME}.log)
file(MAKE_DIRECTORY ${corpus} ${findings})
set(dictionary "")
if(EXISTS ${SOURCE_DIR}/${NAME}.dict)
  set(dictionary -dict=${SOURCE_DIR}/${NAME}.dict)
endif()
math(EXPR limit "${seconds} + 300")
set(ENV{ASAN_OPTIONS} "detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1")
set(ENV{UBSAN_OPTIONS} "print_stacktrace=1:halt_on_error=1")
execute_process(
  COMMAND ${FUZZER} -max_total_time=${seconds} -print_final_stats=1 -timeout=10
    -rss_limit_mb=4096 -artifact_prefix=${findings}/ ${dictionary}
    ${corpus} ${SOURCE_DIR}/corpus/${NAME}
  INPUT_FILE /dev/null
  OUTPUT_FILE ${log}
  ERROR_FILE ${log}
  TIMEOUT ${limit}
  RESULT_VARIABLE status)
file(STRINGS ${log} stats REGEX "^stat::number_of_executed_units:")
set(runs "")
if(stats)
  list(GET stats -1 last)
  string(REGEX REPLACE "^stat::number_of_executed_units: *" "" runs "${last}")
endif()
if(NOT status EQUAL 0 OR runs STREQUAL "")
  file(READ ${log} output)
  string(LENGTH "${output}" length)
  if(length GREATER 8000)
    math(EXPR start "${length} - 8000")
    string(SUBSTRING "${output}" ${start} -1 output)
  endif()
  message(FATAL_ERROR "fuzz_${NAME} failed (${status}); the end of its output:\n${output}")
endif()
file(GLOB inputs ${corpus}/*)
list(LENGTH inputs count)
message("fuzz_${NAME}: ${runs} executions in ${seconds} s, corpus ${count} inputs, no finding")
