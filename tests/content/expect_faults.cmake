# Runs the idiom checker on a fixture of bad entries: it must fail and name every one of them.
execute_process(COMMAND ${NODE} ${CHECKER} ${FIXTURE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "checker exited with ${rc}, expected 1 (faults found)")
endif()
set(expected
    "bad_idioms.tsv:3: 守株待兔: pinyin"
    "bad_idioms.tsv:4: 龙马精神虎: has 5 characters"
    "bad_idioms.tsv:5: 三心二: has 3 characters"
    "bad_idioms.tsv:6: 天马地牛: not a four-character simplified entry"
    "bad_idioms.tsv:7: 画蛇添足: duplicate of line 2"
    "bad_idioms.tsv:8: 女扮男装: pinyin must use tone marks"
    "bad_idioms.tsv:9: 一心一意: empty explanation"
    "check_idioms: 7 fault(s) in 8 entries")
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "checker did not report: ${line}")
  endif()
endforeach()
