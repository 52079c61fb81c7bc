// SPDX-License-Identifier: MIT
// surface.cpp -- RGB565 surfaces: creation, pixels, keys, colours, boxes and the flip
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/common/draw/draw.h"
#include "platform/common/draw/recipe.h"
#include "platform/common/draw/rows.h"
#include "platform/common/failure.h"
#include "platform/common/state.h"
#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/system.h"

uint16_t MapColour(int32_t bgr) {
    const uint32_t c = static_cast<uint32_t>(bgr);
    const uint32_t r = c & 0xFF;
    const uint32_t g = (c >> 8) & 0xFF;
    const uint32_t b = (c >> 16) & 0xFF;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

DirectDrawSurface7::DirectDrawSurface7(int32_t width, int32_t height, bool primary)
    : primary_(primary) {
    if (width <= 0 || height <= 0)
        throw PelloranError("CreateSurface: bad size " + std::to_string(width) + " x " +
                            std::to_string(height));
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565));
    if (!surface_) Platform::SdlFailure("CreateSurface", "SDL_CreateRGBSurfaceWithFormat");
    std::memset(surface_->pixels, 0, static_cast<size_t>(surface_->pitch) * surface_->h);
    width_ = width;
    height_ = height;
    pitchPixels_ = surface_->pitch / 2;
    recipe_ = std::make_unique<Platform::Recipe>(*this);
    if (primary) back_ = std::make_unique<DirectDrawSurface7>(width, height, false);
}

DirectDrawSurface7::~DirectDrawSurface7() {
    // A surface may outlive its session.
    if (Platform::CommonState* session = Platform::RunningSession(); session && primary_)
        session->screen->ForgetPrimary(*this);
    // Whoever is behind on calls that read this surface catches up while its pixels are here.
    recipe_->Changing();
}

namespace Platform {

void SurfaceFree::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

const SDL_Surface& SurfaceAccess::Read(const DirectDrawSurface7& surface) {
    surface.recipe_->CatchUp();
    return *surface.surface_;
}

SDL_Surface& SurfaceAccess::Write(DirectDrawSurface7& surface) {
    surface.recipe_->Forget();
    return *surface.surface_;
}

uint64_t SurfaceAccess::Version(const DirectDrawSurface7& surface) {
    return surface.recipe_->Version();
}

void SurfaceAccess::SwapPixels(DirectDrawSurface7& a, DirectDrawSurface7& b) {
    a.recipe_->Exchange(*b.recipe_);
    std::swap(a.surface_, b.surface_);
}

uint16_t* SurfaceAccess::DrawingPixels(DirectDrawSurface7& surface) {
    surface.recipe_->Changing();
    return static_cast<uint16_t*>(surface.surface_->pixels);
}

Recipe& SurfaceAccess::RecipeOf(DirectDrawSurface7& surface) {
    return *surface.recipe_;
}

const Making& SurfaceAccess::MakingOf(const DirectDrawSurface7& surface) {
    surface.recipe_->CatchUp();
    return surface.recipe_->Made();
}

}  // namespace Platform

uint16_t DirectDrawSurface7::GetPixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return ReadPixels()[static_cast<size_t>(y) * PitchPixels() + x];
}

void DirectDrawSurface7::SetPixel(int32_t x, int32_t y, uint16_t value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Pixels()[static_cast<size_t>(y) * PitchPixels() + x] = value;
}

uint16_t* DirectDrawSurface7::Pixels() {
    return static_cast<uint16_t*>(Platform::SurfaceAccess::Write(*this).pixels);
}
const uint16_t* DirectDrawSurface7::ReadPixels() const {
    return static_cast<const uint16_t*>(Platform::SurfaceAccess::Read(*this).pixels);
}
bool DirectDrawSurface7::HasColorKey() const {
    return keyed_;
}
uint16_t DirectDrawSurface7::ColorKey() const {
    return key_;
}
bool DirectDrawSurface7::IsPrimary() const {
    return primary_;
}

// The key is a pixel value of the surface's own format; only a single colour (low equal
// to high) is supported, which is all the game asks for (black, 0..0).
void DirectDrawSurface7::SetColorKey(int32_t flags, const DDCOLORKEY& key) {
    Platform::CheckFault("SetColorKey", this);
    if (!(flags & DDCKEY_SRCBLT))
        throw PelloranError("SetColorKey: only a source key is supported");
    if (key.low != key.high || key.low < 0 || key.low > 0xFFFF)
        throw PelloranError("SetColorKey: unsupported key range " + std::to_string(key.low) + ".." +
                            std::to_string(key.high));
    // What copies found out about this surface, and calls behind on it, assume the old key.
    recipe_->Changing();
    keyed_ = true;
    key_ = static_cast<uint16_t>(key.low);
}

void DirectDrawSurface7::SetFillColor(int32_t colour) {
    Platform::CheckFault("SetFillColor", this);
    fillColour_ = colour;
}

void DirectDrawSurface7::SetForeColor(int32_t colour) {
    Platform::CheckFault("SetForeColor", this);
    foreColour_ = colour;
}

// The corners may come in any order: the box is the rectangle left = min(x1, x2),
// top = min(y1, y2), right = max(x1, x2), bottom = max(y1, y2), right and bottom
// exclusive as for every rectangle of the game. Its interior takes the fill colour and
// its outermost ring of pixels the fore colour; whatever lies off the surface is clipped.
void DirectDrawSurface7::DrawBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Platform::CheckFault("DrawBox", this);
    const int32_t left = std::min(x1, x2), right = std::max(x1, x2);
    const int32_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    const bool onSurface = std::max(left, 0) < std::min(right, Width()) &&
                           std::max(top, 0) < std::min(bottom, Height());
    if (onSurface) {
        Platform::DrawCall call;
        call.kind = Platform::DrawCall::Kind::Box;
        call.fill = MapColour(fillColour_);
        call.fore = MapColour(foreColour_);
        call.left = left;
        call.top = top;
        call.right = right;
        call.bottom = bottom;
        const bool coversAll = left <= 0 && top <= 0 && right >= Width() && bottom >= Height();
        if (!recipe_->Repeats(call, coversAll)) Platform::RunBox(*this, call);
    }
    if (Platform::CommonState* session = Platform::RunningSession())
        session->screen->PresentIfPrimary(*this, "DrawBox", true);
}

void Platform::RunBox(DirectDrawSurface7& dst, const DrawCall& call) {
    const auto left = static_cast<int32_t>(call.left), right = static_cast<int32_t>(call.right);
    const auto top = static_cast<int32_t>(call.top), bottom = static_cast<int32_t>(call.bottom);
    const int32_t cl = std::max(left, 0), cr = std::min(right, dst.Width());
    const int32_t ct = std::max(top, 0), cb = std::min(bottom, dst.Height());
    uint16_t* pixels = SurfaceAccess::DrawingPixels(dst);
    const int32_t pitch = dst.PitchPixels();
    for (int32_t y = ct; y < cb; ++y) {
        uint16_t* row = pixels + static_cast<size_t>(y) * pitch;
        if (y == top || y == bottom - 1) {
            FillRow(row + cl, cr - cl, call.fore);
            continue;
        }
        FillRow(row + cl, cr - cl, call.fill);
        if (left == cl) row[left] = call.fore;
        if (right == cr) row[right - 1] = call.fore;
    }
}

void DirectDrawSurface7::Flip(DirectDrawSurface7* targetOverride, int32_t flags) {
    (void)flags;  // every flip waits for the display
    Platform::CheckFault("Flip", this);
    if (!primary_ || !back_) throw PelloranError("Flip: not the front of a flip chain");
    if (targetOverride && targetOverride != back_.get())
        throw PelloranError("Flip: the override surface is not in this flip chain");
    Platform::CommonState* session = Platform::RunningSession();
    // What was drawn straight onto the screen is seen there until the flip is due.
    if (session) session->screen->FinishVisibleDrawing("Flip");
    // The game sets the back buffer's key once and relies on it after every flip.
    Platform::SurfaceAccess::SwapPixels(*this, *back_);
    if (!session) return;
    session->screen->Flip(*this);
    ++session->counts.flips;
    if (session->flipWatcher) session->flipWatcher->Flipped(*this);
    if (session->frameHook) session->frameHook(session->counts.flips);
}

DirectDrawSurface7* DirectDrawSurface7::GetAttachedSurface(const DDSCAPS2& caps) {
    Platform::CheckFault("GetAttachedSurface", this);
    if (!(caps.lCaps & DDSCAPS_BACKBUFFER) || !back_)
        throw PelloranError("GetAttachedSurface: no such attached surface");
    return back_.get();
}
