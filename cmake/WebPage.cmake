# The browser build's page: index.html (src/platform/web/shell.html), index.js, index.wasm and
# index.data (the assets and the text resources, packed), written to TR_WEB_OUTPUT_DIR.
set(TR_WEB_OUTPUT_DIR ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the browser build's page is written")
set(tr_web ${CMAKE_SOURCE_DIR}/src/platform/web)

set_target_properties(tether-rally PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                      RUNTIME_OUTPUT_DIRECTORY ${TR_WEB_OUTPUT_DIR})
target_link_options(tether-rally PRIVATE
    --shell-file ${tr_web}/shell.html
    --pre-js ${tr_web}/pre.js
    # The assets at /assets, the text resources where the build wrote them.
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${TR_RESOURCE_DIR}@${TR_RESOURCE_DIR}"
    -lidbfs.js
    -sENVIRONMENT=web
    -sMINIFY_HTML=0 # this Emscripten's HTML minifier call is broken; the page is small anyway
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sEXPORTED_RUNTIME_METHODS=['FS','callMain']
    -sEXPORTED_FUNCTIONS=['_main']
)
set_property(TARGET tether-rally APPEND PROPERTY LINK_DEPENDS ${tr_web}/shell.html ${tr_web}/pre.js)
