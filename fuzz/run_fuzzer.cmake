# Runs one fuzz program for SECONDS over its committed seeds (CORPUS, left as it is) and a work folder
# (WORK) for what it finds; a crash, a leak or a failed check fails the test and leaves the input in WORK.
file(MAKE_DIRECTORY ${WORK}/found)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=20 -rss_limit_mb=2560 -max_len=65536
    -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/found ${CORPUS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the input is in ${WORK}/")
endif()
