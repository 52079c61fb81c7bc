# SPDX-License-Identifier: MIT
# windows-tests.cmake -- the Windows build's proof under Wine, in the Linux build's tests: given
# the Windows build's folder (make test builds it first and names it), its replay runner against
# this build's, its game on a private X server, its installer.
set(PELLORAN_WINDOWS_BUILD "" CACHE PATH
    "The Windows build's programs (build-windows/game), to test under Wine beside this build's")
if(NOT PELLORAN_WINDOWS_BUILD)
    return()
endif()
cmake_path(ABSOLUTE_PATH PELLORAN_WINDOWS_BUILD BASE_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE windows_build)
# Long games full of moves, refusals and clears, game over, a senseless script, non-ASCII folders:
# the same state lines, byte for byte, from pelloran-replay.exe under Wine as from ours.
add_test(NAME windows_replay_matches_linux
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/windows-check ${CMAKE_BINARY_DIR} ${windows_build})
set_tests_properties(windows_replay_matches_linux PROPERTIES TIMEOUT 300)
# The game itself under Wine on a private X server, beside this build's first frame.
add_test(NAME e2e_windows_game
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/game.sh $<TARGET_FILE:pelloran>
        ${CMAKE_SOURCE_DIR} ${windows_build})
set_tests_properties(e2e_windows_game PROPERTIES TIMEOUT 300 PROCESSORS ${E2E_SLOTS}
    RESOURCE_GROUPS ${E2E_DESKTOP} ENVIRONMENT "SDL_AUDIODRIVER=dummy")
# The installer, silent under Wine: installs, its game plays, its uninstaller takes away exactly
# what it put there.
add_test(NAME windows_installer
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/installer.sh ${CMAKE_BINARY_DIR}
        ${CMAKE_SOURCE_DIR} ${windows_build}/../pelloran-${PROJECT_VERSION}-setup.exe)
set_tests_properties(windows_installer PROPERTIES TIMEOUT 300)
