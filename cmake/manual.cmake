# SPDX-License-Identifier: MIT
# manual.cmake -- the manual page as installed: dist/pelloran.6.in with the names of the player's
# files as the paths module has them (platform/paths.h), and the data folder this build installs.
file(STRINGS ${CMAKE_SOURCE_DIR}/platform/paths.h PELLORAN_PATH_LINES
    REGEX "^inline constexpr const char\\* [A-Za-z]+ = \"[^\"]*\";$")
foreach(line ${PELLORAN_PATH_LINES})
    string(REGEX REPLACE "^inline constexpr const char\\* ([A-Za-z]+) = \"([^\"]*)\";$" "\\1;\\2"
        pair "${line}")
    list(GET pair 0 name)
    list(GET pair 1 value)
    set(PELLORAN_PATH_${name} "${value}")
endforeach()
foreach(name BestScoreFile DamagedSuffix PlayersFolderName SettingsFileName)
    if(NOT DEFINED PELLORAN_PATH_${name})
        message(FATAL_ERROR "platform/paths.h names no ${name} on a line of its own")
    endif()
endforeach()
# A change of paths.h configures the page again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/paths.h)
configure_file(${CMAKE_SOURCE_DIR}/dist/pelloran.6.in ${CMAKE_BINARY_DIR}/pelloran.6 @ONLY)
