// SPDX-License-Identifier: MIT
// picture.h -- decoding the game's BMP and JPEG pictures onto surfaces
#pragma once

#include <cstdint>
#include <string>

#include "platform/ddraw.h"

// Decodes the picture at hostPath, converts it to RGB565 and copies its w x h
// region at (srcX, srcY) onto target at (destX, destY). Pixels that are 0 after
// conversion are left unwritten, and so is whatever of the region lies outside
// the picture or the target. A missing file or one that is not a picture raises
// PelloranError "cannot load <the full path tried>: <reason>"; so does a picture narrower than
// needW or lower than needH, the part of it its user cannot do without.
void CopyPictureRegion(const std::string& hostPath, DirectDrawSurface7& target, int32_t destX,
                       int32_t destY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                       int32_t needW = 0, int32_t needH = 0);
