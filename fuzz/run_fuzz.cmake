# Runs one fuzz target for SECONDS seconds over its seed corpus and prints how many inputs it
# tried. New interesting inputs go to WORK, never to the seeds in the source tree; a crash leaves
# its input in WORK/artifacts and fails the test with the fuzzer's report.
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
set(log ${WORK}/fuzz.log)
execute_process(
  COMMAND ${FUZZER} ${WORK}/corpus ${SEEDS}
    -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024
    -print_final_stats=1 -artifact_prefix=${WORK}/artifacts/
  RESULT_VARIABLE status
  OUTPUT_FILE ${log}
  ERROR_FILE ${log})
file(READ ${log} output)
if(NOT status EQUAL 0)
  string(LENGTH "${output}" length)
  if(length GREATER 20000)
    math(EXPR from "${length} - 20000")
    string(SUBSTRING "${output}" ${from} -1 output)
  endif()
  message("${output}")
  message(FATAL_ERROR "fuzz ${NAME} failed (exit ${status}); full log ${log}, input in ${WORK}/artifacts")
endif()
string(REGEX MATCH "Done ([0-9]+) runs in ([0-9]+) second" done "${output}")
if(NOT done)
  message(FATAL_ERROR "fuzz ${NAME}: no run count in ${log}")
endif()
string(REGEX MATCH "stat::new_units_added: *([0-9]+)" units "${output}")
set(added ${CMAKE_MATCH_1})
string(REGEX MATCH "Done ([0-9]+) runs in ([0-9]+) second" done "${output}")
message("fuzz ${NAME}: ${CMAKE_MATCH_1} runs in ${CMAKE_MATCH_2} s, no failure (${added} new inputs kept in ${WORK}/corpus)")
