# The browser build's libraries, for an Emscripten configure (see the Makefile's `web` target).
# The C libraries come from AK_WEB_DEPS, an install prefix that scripts/build-web-deps filled from
# Debian's source packages; they are linked by full path, since emcc turns -lSDL2_mixer and the
# like into its download-only ports. The header-only libraries come from the installed Debian
# headers, through a folder that holds only them (all of /usr/include would bring the host's C
# library headers into the build).
set(AK_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH "The browser build's C libraries")
if(NOT EXISTS "${AK_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser-build libraries in ${AK_WEB_DEPS}: run scripts/build-web-deps")
endif()

set(AK_WEB_HEADERS "${CMAKE_BINARY_DIR}/deps/headers")
foreach(dir nlohmann spdlog fmt CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  file(MAKE_DIRECTORY "${AK_WEB_HEADERS}")
  file(CREATE_LINK "/usr/include/${dir}" "${AK_WEB_HEADERS}/${dir}" SYMBOLIC)
endforeach()

add_library(ak_web_headers INTERFACE)
target_include_directories(ak_web_headers SYSTEM INTERFACE "${AK_WEB_HEADERS}")
# spdlog and its fmt compiled into the program, header-only.
target_compile_definitions(ak_web_headers INTERFACE SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL
  FMT_HEADER_ONLY)
add_library(nlohmann_json::nlohmann_json ALIAS ak_web_headers)
add_library(spdlog::spdlog ALIAS ak_web_headers)
add_library(CLI11::CLI11 ALIAS ak_web_headers)
# No threads in the page: the thread pool runs its items on the main thread.
add_library(Threads::Threads INTERFACE IMPORTED)

function(ak_web_library target file)
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${AK_WEB_DEPS}/lib/${file}")
  target_include_directories(${target} INTERFACE "${AK_WEB_DEPS}/include"
    "${AK_WEB_DEPS}/include/SDL2")
endfunction()
ak_web_library(SQLite::SQLite3 libsqlite3.a)
ak_web_library(ak_web_sdl2 libSDL2.a)
ak_web_library(ak_web_sdl2_image libSDL2_image.a)
ak_web_library(ak_web_freetype libfreetype.a)
ak_web_library(ak_web_sdl2_ttf libSDL2_ttf.a)
ak_web_library(ak_web_sdl2_mixer libSDL2_mixer.a)
add_library(ak_web_sdl INTERFACE)
target_link_libraries(ak_web_sdl INTERFACE ak_web_sdl2_image ak_web_sdl2_ttf ak_web_freetype
  ak_web_sdl2_mixer ak_web_sdl2)

# Exceptions are caught in the game (bad content, bad saves): emcc's default only aborts.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
