# Boots the game headless for 120 frames into a fresh data folder and checks that it exits cleanly
# and leaves a preference file behind.
file(REMOVE_RECURSE ${DIR})
execute_process(COMMAND ${EXE} --headless --frames 120 --data-dir ${DIR} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "headless boot exited with ${rc}\n${out}\n${err}")
endif()
if(NOT EXISTS ${DIR}/preferences.db)
    message(FATAL_ERROR "no preference file in ${DIR}\n${out}\n${err}")
endif()
