/* SPDX-License-Identifier: MIT */
/* freetype-modules.h -- the FreeType modules the Windows build links (scripts/windows-libs): the
 * game's two fonts are TrueType with their own hinting instructions, drawn smooth (blended) and
 * in one bit (solid). No other font format, and no autohinter, which FreeType takes only for a
 * font without instructions. */
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
FT_USE_MODULE(FT_Renderer_Class, ft_raster1_renderer_class)
