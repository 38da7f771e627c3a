# Runs a headless race of one computer driver (LEVEL) on TRACK with SEED for LAPS laps and checks
# that the car finishes without a blow-up. Each case is a race that once went wrong for a reason
# the drivers no longer have; its comment in CMakeLists.txt says which.
file(REMOVE_RECURSE ${DIR})
execute_process(COMMAND ${EXE} --headless --track ${TRACK} --players 1 --laps ${LAPS} --seed ${SEED}
                        --frames ${FRAMES} --driver 0=${LEVEL} --data-dir ${DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the race exited with ${rc}\n${out}\n${err}")
endif()
string(FIND "${out}" "{\"finished\"" at REVERSE)
if(at LESS 0)
    message(FATAL_ERROR "the race printed no result:\n${out}")
endif()
string(SUBSTRING "${out}" ${at} -1 result)
string(JSON finished GET "${result}" results 0 finished)
string(JSON blowUps GET "${result}" results 0 blowUps)
if(NOT finished OR NOT blowUps EQUAL 0)
    message(FATAL_ERROR "the ${LEVEL} driver did not get round ${LAPS} laps cleanly (finished ${finished}, blow-ups ${blowUps}):\n${result}")
endif()
message(STATUS "${result}")
