// SPDX-License-Identifier: MIT
// scene.h -- whole frames: the live scene, the still scene and the presented frame
#pragma once

namespace MainM {

// Backdrop, grid, travel step, flicker, cells, score line on backSurface.
void DrawLiveScene();
// The same picture without travel, flicker or selection; wildcards as BallRow tile 8.
void DrawStillScene();
// Live scene, cursor on top, flip.
void PresentFrame();

}  // namespace MainM
