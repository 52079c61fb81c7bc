// sdl_ptr.h -- every SDL object the platform holds, owned through std::unique_ptr
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>

#include "platform/ddraw.h"

namespace Platform {

template <auto Free>
struct SdlDeleter {
    template <typename T>
    void operator()(T* object) const {
        if (object) Free(object);
    }
};

using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter<SDL_DestroyWindow>>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_DestroyRenderer>>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_DestroyTexture>>;
using FontHandle = std::unique_ptr<TTF_Font, SdlDeleter<TTF_CloseFont>>;
using RWopsHandle = std::unique_ptr<SDL_RWops, SdlDeleter<SDL_RWclose>>;
using ChunkHandle = std::unique_ptr<Mix_Chunk, SdlDeleter<Mix_FreeChunk>>;
// SurfaceHandle (SDL_Surface, freed with SDL_FreeSurface) is in platform/ddraw.h, whose
// users never see SDL.

}  // namespace Platform
