// SPDX-License-Identifier: MIT
// renderer.h -- which renderer brings the window back end's frames to the screen: a graphics
// card's, or the window's own pixels
#pragma once

#include <string>

namespace Platform {

// What the choice of renderer goes by: SDL_RENDER_DRIVER from the environment (empty when
// unset) and whether the machine has a graphics card's device node.
struct RendererFacts {
    std::string driverHint;
    bool graphicsDevice = false;
};
// A renderer as made: its name, whether SDL calls it accelerated and gave it vsync, and the
// rasteriser its OpenGL names (empty when it is not OpenGL).
struct RendererDescription {
    bool made = false;
    std::string name;
    bool accelerated = false;
    bool vsync = false;
    std::string rasteriser;
};
enum class ScreenKind { WindowPixels, Accelerated };
bool ShouldTryAccelerated(const RendererFacts& facts);
ScreenKind ChooseScreen(const RendererFacts& facts, const RendererDescription& made);

}  // namespace Platform
