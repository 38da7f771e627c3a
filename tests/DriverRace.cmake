# Runs a short headless race with computer drivers (casual for player 0, expert for player 1) twice
# with the same seed and checks that both runs print the same result: the drivers' timing errors
# come from the run's seed, so a seeded run repeats exactly.
foreach(run 1 2)
    file(REMOVE_RECURSE ${DIR}-${run})
    execute_process(COMMAND ${EXE} --headless --track 1 --players 2 --laps 1 --seed 7 --frames 2400
                            --driver 0=casual --driver 1=expert --data-dir ${DIR}-${run}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out${run} ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "run ${run} exited with ${rc}\n${out${run}}\n${err}")
    endif()
endforeach()
if(NOT out1 STREQUAL out2)
    message(FATAL_ERROR "two runs with the same seed differ:\n${out1}\n${out2}")
endif()
string(JSON count LENGTH "${out1}" results)
string(JSON blowUps GET "${out1}" results 0 blowUps)
if(NOT count EQUAL 2)
    message(FATAL_ERROR "the race did not report two players:\n${out1}")
endif()
message(STATUS "${out1}")
