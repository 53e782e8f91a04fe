# The game program as a page: index.html (from web/shell.html), index.js, index.wasm and
# index.data, which packs the assets, the synthesised sounds and the font.
set(AK_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${AK_WEB_FONT})
  message(FATAL_ERROR "${AK_WEB_FONT} is missing: run scripts/install-deps")
endif()
# One name a line: on emcc's command line the `$` of these names does not survive CMake.
set(AK_WEB_LIBRARY_FUNCS ${CMAKE_BINARY_DIR}/web_library_funcs.txt)
file(WRITE ${AK_WEB_LIBRARY_FUNCS} "$autoResumeAudioContext\n$dynCall\n")
set_target_properties(archer-keep PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_link_options(archer-keep PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=ccall,FS
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${AK_WEB_LIBRARY_FUNCS}"
  -lidbfs.js
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${AK_ASSETS_DIR}@/assets"
  "SHELL:--preload-file ${AK_SOUNDS_DIR}@/sounds"
  "SHELL:--preload-file ${AK_WEB_FONT}@/fonts/DejaVuSans.ttf")
set_property(TARGET archer-keep APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html
  ${CMAKE_SOURCE_DIR}/web/pre.js)
