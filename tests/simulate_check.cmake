# The `idleship simulate` tool: a two-hour round prints its rows to the terminal and to CSV and
# ends with status 1 because the rollback was not reached; bad arguments get an error line.
set(csv ${WORK}/simulate_check.csv)
file(REMOVE ${csv})
execute_process(COMMAND ${CLI} simulate --hours 2 --rounds 1 --csv ${csv}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a round cut short should exit with 1, got ${rc}\n${out}${err}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "unexpected errors:\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
list(LENGTH lines n)
list(GET lines 0 header)
if(NOT n EQUAL 4 OR NOT header MATCHES "^ hour +round +stage +Si levels"
   OR NOT out MATCHES "\n +1 +1 [^\n]+\n +2 +1 [^\n]+\nround 1 did not reach 事务回滚 in 2 h\n$")
  message(FATAL_ERROR "unexpected table:\n${out}")
endif()
file(STRINGS ${csv} rows)
list(LENGTH rows n)
list(GET rows 0 header)
if(NOT n EQUAL 3 OR NOT header STREQUAL
   "hour,round,stage,si_levels,last_science,yabou,bit,raw,material,item,record")
  message(FATAL_ERROR "unexpected CSV:\n${rows}")
endif()
foreach(i 1 2)
  list(GET rows ${i} row)
  if(NOT row MATCHES "^${i},1,[0-9]+,[0-9]+,[0-9]+,[0-9]+,[0-9]+,[0-9.e+]+,[0-9.e+]+,[0-9.e+]+,[0-9.e+]+$")
    message(FATAL_ERROR "unexpected CSV row ${i}: ${row}")
  endif()
endforeach()

# Bad arguments: status 2 (1 for a file that cannot be written), one error line, no play.
set(cases
  "--hours 0|--hours needs a whole number from 1 to 100000, not 0"
  "--hours 2x|--hours needs a whole number from 1 to 100000, not 2x"
  "--rounds 99999999999999999999|--rounds needs a whole number from 1"
  "--rounds|--rounds needs a value"
  "--fast|unknown argument --fast"
  "--csv ${WORK}/no/such/dir/x.csv|cannot write ${WORK}/no/such/dir/x.csv")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 args)
  list(GET parts 1 message)
  separate_arguments(args)
  execute_process(COMMAND ${CLI} simulate ${args}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  string(FIND "${err}" "${message}" at)
  if(rc EQUAL 0 OR NOT out STREQUAL "" OR NOT at EQUAL 0)
    message(FATAL_ERROR "simulate ${args}: status ${rc}\nstdout: ${out}\nstderr: ${err}")
  endif()
endforeach()
