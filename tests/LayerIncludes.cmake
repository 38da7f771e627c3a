# The game and its scenes reach the platform's libraries only through the engine: no source of
# src/game or src/scenes includes SDL, Box2D, OpenAL, libsndfile or SQLite. (nlohmann/json is part
# of the engine's interface for data readers and allowed.) Run with -DSRC=<source dir>.
set(forbidden "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL[^>\"]*|box2d/[^>\"]*|AL/[^>\"]*|sndfile[^>\"]*|sqlite3[^>\"]*)[>\"]")
set(found "")
foreach(layer game scenes)
    file(GLOB_RECURSE sources ${SRC}/src/${layer}/*.h ${SRC}/src/${layer}/*.cpp)
    foreach(source ${sources})
        file(STRINGS ${source} lines REGEX "${forbidden}")
        foreach(line ${lines})
            string(APPEND found "\n  ${source}: ${line}")
        endforeach()
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "third-party headers outside the engine:${found}")
endif()
