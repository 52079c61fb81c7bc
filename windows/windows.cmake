# SPDX-License-Identifier: MIT
# windows.cmake -- the game as a Windows program (make windows): SDL2 and its companions from our
# own static builds (scripts/windows-libs), linked whole into each program, so that the zip holds
# two programs and the data and no DLL.
set(PELLORAN_WINDOWS_LIBS "" CACHE PATH "The prefix scripts/windows-libs built the libraries into")
if(NOT EXISTS "${PELLORAN_WINDOWS_LIBS}/lib/libSDL2.a")
    message(FATAL_ERROR "no SDL2 built for Windows in '${PELLORAN_WINDOWS_LIBS}': "
        "run scripts/windows-libs first (make windows does)")
endif()

# The one target every room links for SDL, as pkg-config gives it on the desktop. A static
# install writes no .pc files for image, mixer and ttf, so the list is ours; the system
# libraries are the ones SDL2's own sdl2.pc names for a static link.
set(libs ${PELLORAN_WINDOWS_LIBS}/lib)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE
    ${PELLORAN_WINDOWS_LIBS}/include/SDL2 ${PELLORAN_WINDOWS_LIBS}/include)
target_link_libraries(PkgConfig::SDL2 INTERFACE
    ${libs}/libSDL2_ttf.a ${libs}/libSDL2_mixer.a ${libs}/libSDL2_image.a ${libs}/libSDL2.a
    ${libs}/libfreetype.a ${libs}/libjpeg.a z
    m kernel32 user32 gdi32 winmm imm32 ole32 oleaut32 version uuid advapi32 setupapi shell32
    dinput8)
# The C and C++ runtimes linked in too: the programs run from a folder without MinGW's DLLs.
add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--gc-sections)

# The fonts of the game's text and of the notices ship in the data folder, cut to the printable
# ASCII the game writes, as the browser's are (web/web.cmake): the same glyphs, pixel for pixel.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/fonts.cmake)
pelloran_cut_fonts(${CMAKE_BINARY_DIR}/data/fonts PELLORAN_WINDOWS_FONT_SUBSETS)
add_custom_target(pelloran_windows_fonts ALL DEPENDS ${PELLORAN_WINDOWS_FONT_SUBSETS})

# GCC 12 warns falsely of overlapping copies inside libstdc++'s own string code ("x" + a
# string), at -O2: GCC bug 105329.
add_compile_options(-Wno-restrict)

# The tests and benchmarks are built for Windows too, on GoogleTest and Google Benchmark from
# scripts/windows-libs, and CTest runs each program under Wine through scripts/wine-run (its
# private Wine prefix; make test's run makes one for all). The test programs are listed when the
# tests run, not when they are built: the build itself never starts Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
# Those that start programs and wait for them (the replay runner's own tests: make test compares
# the Windows one with the Linux one instead), limit the process's resources, talk to an X
# server, or change files' owners, rights and links.
set(PELLORAN_POSIX_ONLY_TESTS app_options_test app_script_test replay_test badinput_test
    platform_window_test platform_files_test)
# The best score's and the settings' files where Windows keeps them.
set(PELLORAN_WINDOWS_ONLY_TESTS platform_windows_files_test)
