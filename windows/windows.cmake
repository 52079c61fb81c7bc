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
# Each function in a section of its own, for --gc-sections to drop what nothing calls.
add_compile_options(-ffunction-sections -fdata-sections)

# The fonts of the game's text and of the notices ship in the data folder, cut to the printable
# ASCII the game writes, as the browser's are (web/web.cmake): the same glyphs, pixel for pixel.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/fonts.cmake)
pelloran_cut_fonts(${CMAKE_BINARY_DIR}/data/fonts PELLORAN_WINDOWS_FONT_SUBSETS)
add_custom_target(pelloran_windows_fonts ALL DEPENDS ${PELLORAN_WINDOWS_FONT_SUBSETS})

# Each program's icon (the desktop entry's, drawn by our generator at every size Explorer asks
# for: the small ones as pictures, 256 as PNG), its version and its manifest, compiled in by
# windres.
enable_language(RC)
set(PELLORAN_ICON_SIZES 16 24 32 48)
set(PELLORAN_ICON ${CMAKE_BINARY_DIR}/pelloran.ico)
set(icon_pngs)
foreach(size ${PELLORAN_ICON_SIZES} 256)
    list(APPEND icon_pngs ${CMAKE_SOURCE_DIR}/data/icons/${size}x${size}/pelloran.png)
endforeach()
list(POP_BACK icon_pngs icon_png_256)
add_custom_command(OUTPUT ${PELLORAN_ICON}
    COMMAND icotool -c -o ${PELLORAN_ICON} ${icon_pngs} -r ${icon_png_256}
    DEPENDS ${icon_pngs} ${icon_png_256} VERBATIM)
add_custom_target(pelloran_icon DEPENDS ${PELLORAN_ICON})
string(REPLACE "." "," PELLORAN_VERSION_COMMAS "${PROJECT_VERSION}.0")
set(PELLORAN_VERSION4 "${PROJECT_VERSION}.0")
set(PELLORAN_MANIFEST ${CMAKE_BINARY_DIR}/pelloran.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/pelloran.manifest.in ${PELLORAN_MANIFEST} @ONLY)
function(pelloran_windows_program target description)
    set(PELLORAN_RC_NAME ${target})
    set(PELLORAN_RC_FILE ${target}.exe)
    set(PELLORAN_RC_DESCRIPTION "${description}")
    set(PELLORAN_RC_ICON ${PELLORAN_ICON})
    set(PELLORAN_RC_MANIFEST ${PELLORAN_MANIFEST})
    set(rc ${CMAKE_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/windows/resources.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${PELLORAN_ICON};${PELLORAN_MANIFEST}")
    add_dependencies(${target} pelloran_icon)
endfunction()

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
