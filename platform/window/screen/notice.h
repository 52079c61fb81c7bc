// SPDX-License-Identifier: MIT
// notice.h -- a short notice (sound off, the volume, the question before the game ends) that the
// screen draws over the picture it sends for a few seconds, and the help card, never into the
// picture itself
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/sdl_ptr.h"
#include "platform/ddraw.h"
#include "platform/window/screen/fit.h"

namespace Platform {

inline constexpr uint32_t NoticeMilliseconds = 2000;

// Where the notice goes over a picture shown in area, for a notice of width x height output
// pixels: centred across it, in the band below the board.
SDL_Rect NoticePlace(const PictureArea& area, int32_t pictureHeight, int32_t width, int32_t height);
// Where the help card goes: centred on the picture.
SDL_Rect CardPlace(const PictureArea& area, int32_t width, int32_t height);
// The part of the picture (its own pixels, rounded outwards) under a place on the output.
PictureRect PictureUnder(const PictureArea& area, int32_t pictureWidth, int32_t pictureHeight,
                         const SDL_Rect& place);

// The notice showing, its text and when it began, the notices waiting for their turn, the help
// card, and the picture of what shows as drawn for the size the picture is shown at. The
// screen's own.
class Notice {
  public:
    // Shows text from now (the event clock's milliseconds) on for lasting milliseconds, in place
    // of any notice showing; those waiting still follow. The screen is to be painted again.
    void Show(const std::string& text, uint32_t now, uint32_t lasting = NoticeMilliseconds);
    // Shows text once the notice showing and those waiting before it have had their time, or at
    // once when none shows.
    void Follow(const std::string& text, uint32_t now, uint32_t lasting);
    // Ends the notice showing now when it is text (a question answered), and takes it from those
    // waiting, so that an offer answered before its turn is never said.
    void Hide(const std::string& text, uint32_t now);
    // What shows at now: the help card while it is open, else the notice; empty when none.
    std::string At(uint32_t now) const;
    // The notice at now, shown or under the card; empty when none.
    std::string NoticeAt(uint32_t now) const;
    // True once when the notice showing has had its time: the screen is to be painted without
    // it, or with the next one waiting, which begins now.
    bool Ended(uint32_t now);

    // The help card (its lines apart by '\n') over the picture until it is closed.
    void OpenCard(const std::string& text) { card_ = text; }
    void CloseCard() { card_.clear(); }
    bool CardOpen() const { return !card_.empty(); }

    // The notice showing at now, drawn over the picture in area: onto the window's pixels (where
    // says where it went; empty when nothing showed) or with the renderer. False, with SDL's
    // error set, when it cannot be drawn.
    bool DrawOnto(SDL_Surface* out, const PictureArea& area, int32_t pictureHeight, uint32_t now,
                  SDL_Rect& where);
    bool DrawWith(SDL_Renderer* renderer, const PictureArea& area, int32_t pictureHeight,
                  uint32_t now);
    // The place the notice showing takes over a picture in area (empty when none).
    SDL_Rect Area(const PictureArea& area, int32_t pictureHeight, uint32_t now);

  private:
    using FontHandle = std::unique_ptr<TTF_Font, SdlDeleter<TTF_CloseFont>>;
    using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_DestroyTexture>>;

    struct Waiting {
        std::string text;
        uint32_t lasting;
    };
    SDL_Surface* Image(int32_t pictureRows, int32_t pictureHeight);
    // The font for text pixels high, opened when another size is asked for.
    TTF_Font* Font(int32_t pixels);

    std::string text_;
    uint32_t since_ = 0;
    uint32_t lasting_ = NoticeMilliseconds;
    bool showing_ = false;
    std::vector<Waiting> waiting_;
    std::string card_;
    // The notice as drawn for one size of picture, kept while the text and the size stay.
    int32_t madeFor_ = 0;
    std::string madeText_;
    bool madeCard_ = false;
    SurfaceHandle image_;
    SDL_Renderer* textureOf_ = nullptr;
    TextureHandle texture_;
    FontHandle font_;
    int32_t fontPixels_ = 0;
};

}  // namespace Platform
