// SPDX-License-Identifier: MIT
// ddraw.h -- our DirectDraw: RGB565 surfaces, keyed and stretched copies, boxes, text, the flip
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace Platform {
// The SDL surface behind a DirectDrawSurface7, freed with it. (The other SDL handles are in
// platform/sdl_ptr.h; this one is here because the game's headers never see SDL.)
struct SurfaceFree {
    void operator()(SDL_Surface* surface) const;
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceFree>;
struct SurfaceAccess;  // what only the platform may do with a surface (platform/common/draw/draw.h)
class Recipe;  // how a surface's pixels came about, and its version (platform/common/draw/recipe.h)
struct CopyCache;  // what copies found out about a surface as their source
                   // (platform/common/draw/copy.cpp)
struct CopyCacheFree {
    void operator()(CopyCache* cache) const;
};
}  // namespace Platform

// Rectangles: left, top, right, bottom; right and bottom exclusive.
struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct DDCOLORKEY {
    int32_t low;
    int32_t high;
};

struct DDSCAPS2 {
    int32_t lCaps;
};

struct DDSURFACEDESC2 {
    int32_t lFlags;
    int32_t lHeight;
    int32_t lWidth;
    int32_t lBackBufferCount;
    DDSCAPS2 ddsCaps;
};

// Flag values as DirectX publishes them.
inline constexpr int32_t DDSD_CAPS = 1;
inline constexpr int32_t DDSD_HEIGHT = 2;
inline constexpr int32_t DDSD_WIDTH = 4;
inline constexpr int32_t DDSD_BACKBUFFERCOUNT = 0x20;
inline constexpr int32_t DDSCAPS_COMPLEX = 8;
inline constexpr int32_t DDSCAPS_BACKBUFFER = 4;
inline constexpr int32_t DDSCAPS_FLIP = 0x10;
inline constexpr int32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
inline constexpr int32_t DDSCAPS_PRIMARYSURFACE = 0x200;
inline constexpr int32_t DDSCAPS_SYSTEMMEMORY = 0x800;
inline constexpr int32_t DDSCL_FULLSCREEN = 1;
inline constexpr int32_t DDSCL_NORMAL = 8;
inline constexpr int32_t DDSCL_EXCLUSIVE = 0x10;
inline constexpr int32_t DDBLT_KEYSRC = 0x8000;
inline constexpr int32_t DDBLT_WAIT = 0x1000000;
inline constexpr int32_t DDBLTFAST_SRCCOLORKEY = 1;
inline constexpr int32_t DDFLIP_WAIT = 1;
inline constexpr int32_t DDCKEY_SRCBLT = 8;

// Results of a copy. The game never looks at them; tests do.
inline constexpr int32_t DD_OK = 0;
inline constexpr int32_t DDERR_INVALIDRECT = 1;
inline constexpr int32_t DDERR_INVALIDPARAMS = 2;
inline constexpr int32_t DDERR_NOCOLORKEY = 3;   // a keyed copy from a surface without a key
inline constexpr int32_t DDERR_SURFACELOST = 4;  // the display failed under the copy

// Maps a GDI colour 0x00BBGGRR to its RGB565 pixel value.
uint16_t MapColour(int32_t bgr);

// One 16-bit surface. Owned through std::unique_ptr; the back buffer of the
// primary surface is owned by the primary and handed out as a plain pointer.
class DirectDrawSurface7 {
  public:
    DirectDrawSurface7(int32_t width, int32_t height, bool primary);
    ~DirectDrawSurface7();
    DirectDrawSurface7(const DirectDrawSurface7&) = delete;
    DirectDrawSurface7& operator=(const DirectDrawSurface7&) = delete;

    // Copies srcRect of src into destRect, stretching when the sizes differ.
    // DDBLT_KEYSRC skips source pixels equal to the source's key. A source rect
    // not wholly inside src draws nothing and returns DDERR_INVALIDRECT; a
    // destination reaching past this surface's edge is clipped. Never throws.
    int32_t Blt(const RECT& destRect, DirectDrawSurface7* src, const RECT& srcRect, int32_t flags);
    // Unscaled copy with its top-left at (x, y); DDBLTFAST_SRCCOLORKEY keys it.
    int32_t BltFast(int32_t x, int32_t y, DirectDrawSurface7* src, const RECT& srcRect,
                    int32_t flags);
    void SetColorKey(int32_t flags, const DDCOLORKEY& key);
    void SetFillColor(int32_t colour);
    void SetForeColor(int32_t colour);
    // A box with corners (x1, y1) and (x2, y2), filled with the fill colour and
    // outlined one pixel wide in the fore colour (black unless set).
    void DrawBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Text in the fore colour with its top-left at (x, y), transparent background.
    // wordBreak is DirectX's layout flag; the game always passes false and nothing else is
    // supported.
    void DrawText(int32_t x, int32_t y, const std::string& text, bool wordBreak);
    // Primary only: front and back exchange their pixels, then the front is shown.
    void Flip(DirectDrawSurface7* targetOverride, int32_t flags);
    DirectDrawSurface7* GetAttachedSurface(const DDSCAPS2& caps);

    // Our own: size, pixels and the key, for loading, tests and fast paths. Reading the pixels
    // changes nothing anyone can see: a frame drawn again may have calls not yet run
    // (common/draw/recipe.h), and a read runs them first, giving the pixels they leave.
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    uint16_t GetPixel(int32_t x, int32_t y) const;        // 0 outside the surface
    void SetPixel(int32_t x, int32_t y, uint16_t value);  // ignored outside
    // Asking for writable pixels counts as changing them: write before the next copy from
    // this surface, and ask again for writes after it.
    uint16_t* Pixels();
    // The pixels to read, until the surface next changes.
    const uint16_t* ReadPixels() const;
    int32_t PitchPixels() const { return pitchPixels_; }  // uint16_t per row
    bool HasColorKey() const;
    uint16_t ColorKey() const;
    bool IsPrimary() const;

  private:
    friend struct Platform::SurfaceAccess;

    Platform::SurfaceHandle surface_;
    // Its size, the same for the pixels of both surfaces of a flip chain.
    int32_t width_ = 0, height_ = 0, pitchPixels_ = 0;
    bool primary_ = false;
    bool keyed_ = false;
    uint16_t key_ = 0;
    int32_t fillColour_ = 0;
    int32_t foreColour_ = 0;
    std::unique_ptr<Platform::Recipe> recipe_;
    std::unique_ptr<Platform::CopyCache, Platform::CopyCacheFree> copies_;  // made when first read
    std::unique_ptr<DirectDrawSurface7> back_;
};

using SurfacePtr = std::unique_ptr<DirectDrawSurface7>;

class DirectDraw7 {
  public:
    DirectDraw7();
    ~DirectDraw7();
    void SetCooperativeLevel(int32_t windowHandle, int32_t flags);
    // Records the 640 x 480 x 16 logical mode; the window back end goes full screen.
    void SetDisplayMode(int32_t width, int32_t height, int32_t bpp, int32_t refresh, int32_t flags);
    void RestoreDisplayMode();
    // A new surface is cleared to black. Raises PelloranError on a bad description.
    SurfacePtr CreateSurface(const DDSURFACEDESC2& desc);
};

using DirectDrawPtr = std::unique_ptr<DirectDraw7>;

// "" is the default display driver.
DirectDrawPtr DirectDrawCreate(const std::string& driver);
