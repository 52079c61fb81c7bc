// SPDX-License-Identifier: MIT
// renderer.cpp -- how frames reach the screen: a graphics card's renderer with vsync, or the
// window's pixels
#include "platform/window/screen/renderer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "platform/window/screen/window.h"

namespace {

constexpr unsigned GlRenderer = 0x1F01;  // GL_RENDERER, the name of OpenGL's rasteriser

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Mesa's rasterisers that run on the processor: with them an OpenGL renderer only adds
// processor time and memory to what the window's own pixels cost.
bool SoftwareRasteriser(const std::string& rasteriser) {
    const std::string name = Lower(rasteriser);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

// Without a graphics card's device node there is no hardware rasteriser to find, and trying
// OpenGL would only load Mesa's software one.
bool GraphicsDevicePresent() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", error);
}

std::string RasteriserOf(const SDL_RendererInfo& info) {
    if (std::string(info.name).rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(GlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

namespace Platform {

bool ShouldTryAccelerated(const RendererFacts& facts) {
    if (!facts.driverHint.empty()) return Lower(facts.driverHint) != "software";
    return facts.graphicsDevice;
}

ScreenKind ChooseScreen(const RendererFacts& facts, const RendererDescription& made) {
    if (!made.made || Lower(made.name) == "software") return ScreenKind::WindowPixels;
    // A renderer named in the environment is the player's choice, whatever it runs on.
    if (!facts.driverHint.empty()) return ScreenKind::Accelerated;
    if (!made.accelerated || SoftwareRasteriser(made.rasteriser)) return ScreenKind::WindowPixels;
    return ScreenKind::Accelerated;
}

}  // namespace Platform

namespace Platform {

namespace {

// A graphics card's renderer, when one is to be used (see MakeRenderer).
RendererHandle AcceleratedRenderer(SDL_Window* window, bool& vsync) {
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const RendererFacts facts{hint ? hint : "", GraphicsDevicePresent()};
    if (!ShouldTryAccelerated(facts)) return nullptr;
    RendererHandle renderer(
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    RendererDescription made;
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer.get(), &info) == 0) {
        made.made = true;
        made.name = info.name;
        made.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        made.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        made.rasteriser = RasteriserOf(info);
    }
    if (ChooseScreen(facts, made) != ScreenKind::Accelerated) return nullptr;
    vsync = made.vsync;
    return renderer;
}

}  // namespace

// SDL_RENDER_DRIVER in the environment still chooses; without it a graphics card's renderer is
// used when its rasteriser is hardware, and the window's own pixels otherwise. A window that
// has no pixels of its own to give (Wayland with SDL_FRAMEBUFFER_ACCELERATION=0, say) shows
// its frames through whichever renderer SDL can make for it. So does a window on a Wayland
// output the desktop scales: SDL makes the window's own pixels in the desktop's units, which
// the compositor then enlarges and blurs, while a renderer draws in the output's own pixels.
// (On Wayland SDL's window pixels are that same renderer's texture, sent whole every time.)
RendererHandle MakeRenderer(SDL_Window* window, bool& vsync) {
    vsync = false;
    if (RendererHandle renderer = AcceleratedRenderer(window, vsync)) return renderer;
    int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
    const bool scaled = pixelWidth > width || pixelHeight > height;
    if (!scaled && SDL_GetWindowSurface(window)) return nullptr;
    SDL_ClearError();
    RendererHandle renderer(SDL_CreateRenderer(window, -1, 0));
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer.get(), &info) == 0)
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return renderer;
}

}  // namespace Platform
