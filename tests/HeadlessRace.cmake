# Runs the scripted two-player demo race twice and checks that it finishes with two results and
# that both runs print the same result.
foreach(run 1 2)
    file(REMOVE_RECURSE ${DIR}-${run})
    execute_process(COMMAND ${EXE} --headless --track 0 --players 2 --laps 2 --input-script ${SCRIPT}
                            --data-dir ${DIR}-${run}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out${run} ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "run ${run} exited with ${rc}\n${out${run}}\n${err}")
    endif()
endforeach()
if(NOT out1 STREQUAL out2)
    message(FATAL_ERROR "two runs differ:\n${out1}\n${out2}")
endif()
string(JSON finished GET "${out1}" finished)
string(JSON count LENGTH "${out1}" results)
if(NOT finished OR NOT count EQUAL 2)
    message(FATAL_ERROR "the race did not finish with two results:\n${out1}")
endif()
message(STATUS "${out1}")
