// SPDX-License-Identifier: MIT
// sdl_ptr.h -- how the platform owns an SDL object: std::unique_ptr with SDL's own free call
#pragma once

#include <SDL.h>

#include <memory>

namespace Platform {

template <auto Free>
struct SdlDeleter {
    template <typename T>
    void operator()(T* object) const {
        if (object) Free(object);
    }
};

// A file or a block of memory read as one; pictures and sounds are read through it. The other
// handles are declared by the room that holds them, and SurfaceHandle (SDL_Surface) is in
// platform/ddraw.h, whose users never see SDL.
using RWopsHandle = std::unique_ptr<SDL_RWops, SdlDeleter<SDL_RWclose>>;

}  // namespace Platform
