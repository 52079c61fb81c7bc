# SPDX-License-Identifier: MIT
# web.cmake -- the game for the browser (make web): SDL2 and its companions from our own static
# builds (scripts/web-libs), the compiler's options, and the site's files beside the program.
set(PELLORAN_WEB_LIBS "" CACHE PATH "The prefix scripts/web-libs built the libraries into")
if(NOT EXISTS "${PELLORAN_WEB_LIBS}/lib/libSDL2.a")
    message(FATAL_ERROR "no SDL2 built for the browser in '${PELLORAN_WEB_LIBS}': "
        "run scripts/web-libs first (make web does)")
endif()

# The one target every room links for SDL, as pkg-config gives it on the desktop.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE
    ${PELLORAN_WEB_LIBS}/include/SDL2 ${PELLORAN_WEB_LIBS}/include)
target_link_libraries(PkgConfig::SDL2 INTERFACE
    ${PELLORAN_WEB_LIBS}/lib/libSDL2_ttf.a ${PELLORAN_WEB_LIBS}/lib/libSDL2_mixer.a
    ${PELLORAN_WEB_LIBS}/lib/libSDL2_image.a ${PELLORAN_WEB_LIBS}/lib/libSDL2.a
    ${PELLORAN_WEB_LIBS}/lib/libfreetype.a ${PELLORAN_WEB_LIBS}/lib/libjpeg.a)

# The game ends through an exception, which em++ leaves out unless asked. The SSE2 paths of the
# frame's code become WebAssembly's SIMD.
add_compile_options(-fexceptions -msimd128 -msse2)
add_link_options(-fexceptions)

# The site: the page, the program's JavaScript and WebAssembly, and one packed file of the
# pictures, the sounds and the desktop's own two fonts (the monospaced one of the game's text,
# the one of the notices over the picture), at the paths the game reads them from. Each font
# keeps only the printable ASCII the game writes, outlines, hinting and kerning as they are (the
# same glyphs, pixel for pixel), and none of the tables the game's text never reads (names,
# glyph names, the layout tables SDL_ttf reads only through HarfBuzz, which it is built
# without): 25 kB for the two in place of 400 kB compressed.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/fonts.cmake)
pelloran_cut_fonts(${CMAKE_BINARY_DIR}/font PELLORAN_WEB_FONT_SUBSETS)
set(PELLORAN_WEB_FONT_PACKING "")
foreach(font ${PELLORAN_FONTS})
    list(APPEND PELLORAN_WEB_FONT_PACKING
        "SHELL:--preload-file ${CMAKE_BINARY_DIR}/font/${font}.ttf@${PELLORAN_FONT_DIR}/${font}.ttf")
endforeach()
add_custom_target(pelloran_web_font DEPENDS ${PELLORAN_WEB_FONT_SUBSETS})
function(pelloran_web_page target)
    add_dependencies(${target} pelloran_web_font)
    target_link_options(${target} PRIVATE
        # The main loop stays as it is: every wait for the next frame gives the browser its turn.
        # The page's rest between frames (platform/common/clock.cpp) is a wait of its own.
        -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_IMPORTS=['PelloranPageRest']"
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
        -sENVIRONMENT=web -sEXIT_RUNTIME=1
        # SDL's browser audio resumes its context on the first click or key through the two
        # functions this file names (in a file: CMake would escape their dollar signs twice).
        @${CMAKE_SOURCE_DIR}/web/audio-link.rsp
        "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain']"
        -lidbfs.js
        "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/images@/data/images"
        "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/wavs@/data/wavs"
        ${PELLORAN_WEB_FONT_PACKING})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PELLORAN_WEB_FONT_SUBSETS})
endfunction()

# The headless frame benchmarks (bench/frame_bench.cpp) built for the browser, for make bench to
# run in Chromium beside the native ones (scripts/web-bench): the same code, the committed
# pictures packed at the path the benchmarks read them from. Built on demand only.
function(pelloran_web_bench)
    add_library(pelloran_web_benchmark INTERFACE IMPORTED)
    target_include_directories(pelloran_web_benchmark INTERFACE ${PELLORAN_WEB_LIBS}/include)
    target_link_libraries(pelloran_web_benchmark INTERFACE ${PELLORAN_WEB_LIBS}/lib/libbenchmark.a)
    add_executable(pelloran_web_bench EXCLUDE_FROM_ALL bench/main.cpp bench/frame_bench.cpp
        bench/reference.cpp bench/setup.cpp)
    target_link_libraries(pelloran_web_bench PRIVATE pelloran_tested pelloran_web_benchmark
        PkgConfig::SDL2)
    target_compile_definitions(pelloran_web_bench PRIVATE PELLORAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    target_link_options(pelloran_web_bench PRIVATE
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web -sEXIT_RUNTIME=1
        "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/images@${CMAKE_SOURCE_DIR}/data/images"
        "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/wavs@${CMAKE_SOURCE_DIR}/data/wavs")
endfunction()
