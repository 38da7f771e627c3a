# The browser build's libraries: static WebAssembly builds of Debian's sources made by
# scripts/web-deps, one prefix each (TR_WEB_PREFIXES, a list). They stand in for what pkg-config
# finds on the desktop, under the same target name, so the layers link them the same way.
# OpenAL is Emscripten's own (on Web Audio), linked with -lopenal.
if(NOT TR_WEB_PREFIXES)
    message(FATAL_ERROR "The browser build needs TR_WEB_PREFIXES (make web passes what scripts/web-deps built)")
endif()

set(tr_web_includes)
foreach(prefix IN LISTS TR_WEB_PREFIXES)
    list(APPEND tr_web_includes ${prefix}/include)
    foreach(sub SDL2 freetype2)
        if(IS_DIRECTORY ${prefix}/include/${sub})
            list(APPEND tr_web_includes ${prefix}/include/${sub})
        endif()
    endforeach()
endforeach()

# In link order: a library before the ones it uses.
set(tr_web_lib_names SDL2_ttf SDL2_image SDL2 freetype png16 z box2d sqlite3 sndfile vorbisenc vorbis FLAC opus ogg)
set(tr_web_libs)
foreach(name IN LISTS tr_web_lib_names)
    set(found "")
    foreach(prefix IN LISTS TR_WEB_PREFIXES)
        if(EXISTS ${prefix}/lib/lib${name}.a)
            set(found ${prefix}/lib/lib${name}.a)
            break()
        endif()
    endforeach()
    if(NOT found)
        message(FATAL_ERROR "The browser build's lib${name}.a is in none of: ${TR_WEB_PREFIXES} (run scripts/web-deps)")
    endif()
    list(APPEND tr_web_libs ${found})
endforeach()

add_library(PkgConfig::TR_DEPS INTERFACE IMPORTED)
# src/platform/web/include fills what this Emscripten's C++ library lacks (<coroutine>).
target_include_directories(PkgConfig::TR_DEPS INTERFACE ${CMAKE_SOURCE_DIR}/src/platform/web/include ${tr_web_includes})
# C++ exceptions are caught (bad data files throw and are reported); Emscripten ignores them by default.
target_compile_options(PkgConfig::TR_DEPS INTERFACE -fexceptions)
# The <coroutine> stand-in takes the experimental types, which this clang says it will drop; the
# newer Emscripten that drops them ships <coroutine> itself.
target_compile_options(PkgConfig::TR_DEPS INTERFACE -Wno-deprecated-experimental-coroutine)
target_link_libraries(PkgConfig::TR_DEPS INTERFACE ${tr_web_libs} -lopenal -fexceptions)

find_package(nlohmann_json REQUIRED CONFIG PATHS ${TR_WEB_PREFIXES} PATH_SUFFIXES share/cmake/nlohmann_json
             NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
