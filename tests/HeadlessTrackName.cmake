# Starts a short headless race on track 0 and on track 1 from the command line and checks that the
# printed result names the track that was raced (the name under which its times are stored).
file(READ ${TRACKS} list)
foreach(track 0 1)
    string(JSON name GET "${list}" tracks ${track} name)
    file(REMOVE_RECURSE ${DIR}-${track})
    execute_process(COMMAND ${EXE} --headless --track ${track} --players 1 --laps 1 --frames 30
                            --data-dir ${DIR}-${track}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "track ${track} exited with ${rc}\n${out}\n${err}")
    endif()
    string(JSON raced GET "${out}" track)
    if(NOT raced STREQUAL name)
        message(FATAL_ERROR "track ${track} is ${name}, but the race reports \"${raced}\":\n${out}")
    endif()
endforeach()
