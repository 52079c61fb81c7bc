// sdl_ptr.h -- every SDL object the platform holds, owned through std::unique_ptr
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace Platform {

template <auto Free>
struct SdlDeleter {
    template <typename T>
    void operator()(T* object) const {
        if (object) Free(object);
    }
};

using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter<SDL_FreeSurface>>;
using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter<SDL_DestroyWindow>>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_DestroyRenderer>>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_DestroyTexture>>;
using FontHandle = std::unique_ptr<TTF_Font, SdlDeleter<TTF_CloseFont>>;
using RWopsHandle = std::unique_ptr<SDL_RWops, SdlDeleter<SDL_RWclose>>;

}  // namespace Platform
