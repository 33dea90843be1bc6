# The browser build (the `web` preset, made by scripts/web.sh): the same sources compiled with
# emscripten, SDL2, Bullet and SQLite from build/web-deps, GL as WebGL2, OpenAL as Web Audio.
# Included by the root CMakeLists.txt in place of the desktop's package look-ups.
set(LONGHAUL_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix")
if(NOT EXISTS "${LONGHAUL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "the browser build's libraries are missing: run ./scripts/web.sh")
endif()
# The libraries live outside emscripten's sysroot; pkg-config names them there.
list(APPEND CMAKE_FIND_ROOT_PATH "${LONGHAUL_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${LONGHAUL_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Header-only libraries (copied from the machine's packages into the prefix) and the GL loader's
# stand-in; OpenAL and threads need no library of their own here.
include_directories(SYSTEM "${LONGHAUL_WEB_PREFIX}/include" "${CMAKE_SOURCE_DIR}/web/include")
foreach(target glm::glm nlohmann_json::nlohmann_json PkgConfig::EPOXY PkgConfig::OPENAL Threads::Threads)
  add_library(${target} INTERFACE IMPORTED)
endforeach()
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)

# Content errors are exceptions the game catches; emscripten leaves catching off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# A routine that ends resumes its parent by a tail call, which WebAssembly has only with its
# tail-call feature (Chrome 112, Firefox 121, Safari 18.2 and later). This compiler finds the
# coroutine types under their older names (web/include/coroutine) and warns on every routine.
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
# Its C++ library lacks the floating-point from_chars and to_chars.
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/web/include/charconv_floats.h")
# ... and the range algorithms, which the shop and the job board use.
function(longhaul_web_ranges)
  foreach(target lh_garage lh_jobs)
    if(TARGET ${target})
      target_compile_options(${target} PRIVATE
        "SHELL:-include ${CMAKE_SOURCE_DIR}/web/include/ranges_algorithms.h")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL longhaul_web_ranges)
add_link_options(-mtail-call)

# The assets and fonts are packed into longhaul.data and found at these paths in the browser.
set(LONGHAUL_ASSETS_DIR "/assets")
set(LONGHAUL_WEB_FONTS "/usr/share/fonts/truetype/dejavu")

# longhaul_web_executable(<target>): links the game as longhaul.js/.wasm/.data for the page
# web/longhaul.html (emscripten's own page step is not used).
function(longhaul_web_executable target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3
    -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=134217728
    -sFORCE_FILESYSTEM -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS
    -sENVIRONMENT=web
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${LONGHAUL_WEB_FONTS}/DejaVuSans.ttf@${LONGHAUL_WEB_FONTS}/DejaVuSans.ttf"
    "SHELL:--preload-file ${LONGHAUL_WEB_FONTS}/DejaVuSans-Bold.ttf@${LONGHAUL_WEB_FONTS}/DejaVuSans-Bold.ttf")
  # A changed asset packs the data file again.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets})
endfunction()
