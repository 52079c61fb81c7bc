# SPDX-License-Identifier: MIT
# fonts.cmake -- the game's two fonts cut to the characters it writes, for builds that ship them
# (the page and Windows) instead of finding them on the system.
set(PELLORAN_FONTS DejaVuSansMono DejaVuSans)
set(PELLORAN_FONT_DIR /usr/share/fonts/truetype/dejavu)

# Cuts each font into DIR; the cut files' paths go into the variable named OUT.
function(pelloran_cut_fonts dir out)
    set(cut "")
    foreach(font ${PELLORAN_FONTS})
        set(subset ${dir}/${font}.ttf)
        add_custom_command(OUTPUT ${subset}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
            COMMAND /usr/bin/python3 -m fontTools.subset ${PELLORAN_FONT_DIR}/${font}.ttf
                --unicodes=U+0020-007E --hinting --notdef-outline --legacy-kern
                --layout-features= --name-IDs= --drop-tables+=GSUB,GPOS,GDEF,FFTM
                --output-file=${subset}
            DEPENDS ${PELLORAN_FONT_DIR}/${font}.ttf
            COMMENT "The font ${font}, the characters the game writes")
        list(APPEND cut ${subset})
    endforeach()
    set(${out} ${cut} PARENT_SCOPE)
endfunction()
