// SPDX-License-Identifier: MIT
// notice.cpp -- the notice over the picture: white text on a dark box below the board, made at
// the size the picture is shown at, for a few seconds; the help card in the same style, centred
#include "platform/window/screen/notice.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

#include "platform/common/os.h"
#include "platform/common/sdl_ptr.h"
#include "platform/ddraw.h"

namespace Platform {

namespace {

constexpr const char* FontFile = "DejaVuSans.ttf";
// At 480 rows of picture the text is 18 pixels high; it grows with the picture.
constexpr int32_t TextRowsAt480 = 18;
// The card holds some fifteen lines of up to eighty letters: smaller type.
constexpr int32_t CardRowsAt480 = 13;
constexpr int32_t PaddingAt480 = 6;
// The band below the board (rows 420 to 479 of the picture) holds it, centred on row 450.
constexpr int32_t CentreRowAt480 = 450;
constexpr uint8_t BoxAlpha = 200;

// Multiplies in 64 bits before dividing, so a large window cannot overflow, and rounds down: 18 at
// 1080 shown rows of a 480-row picture gives 40. Never below 1.
int32_t Scaled(int32_t at480, int32_t pictureRows, int32_t pictureHeight) {
    return std::max<int32_t>(1, static_cast<int32_t>(static_cast<int64_t>(at480) * pictureRows /
                                                     std::max(pictureHeight, 1)));
}

}  // namespace

TTF_Font* Notice::Font(int32_t pixels) {
    if (font_ && fontPixels_ == pixels) return font_.get();
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    font_.reset(TTF_OpenFont(Os::FontPath(FontFile).c_str(), pixels));
    fontPixels_ = font_ ? pixels : 0;
    return font_.get();
}

// The picture of what shows for a picture shown pictureRows high, or null when it cannot be made.
SDL_Surface* Notice::Image(int32_t pictureRows, int32_t pictureHeight) {
    const bool card = CardOpen();
    const std::string& shown = card ? card_ : text_;
    if (image_ && madeFor_ == pictureRows && madeText_ == shown && madeCard_ == card)
        return image_.get();
    image_.reset();
    texture_.reset();
    const int32_t pixels =
        std::max(10, Scaled(card ? CardRowsAt480 : TextRowsAt480, pictureRows, pictureHeight));
    TTF_Font* font = Font(pixels);
    if (!font) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    // Wrapped at no width, the card's text breaks at its own line ends only.
    SurfaceHandle text{card ? TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), white, 0)
                            : TTF_RenderUTF8_Blended(font, shown.c_str(), white)};
    if (!text) return nullptr;
    const int32_t pad = Scaled(card ? 2 * PaddingAt480 : PaddingAt480, pictureRows, pictureHeight);
    SurfaceHandle image{SDL_CreateRGBSurfaceWithFormat(0, text->w + 4 * pad, text->h + 2 * pad, 32,
                                                       SDL_PIXELFORMAT_ARGB8888)};
    if (!image ||
        SDL_FillRect(image.get(), nullptr, SDL_MapRGBA(image->format, 0, 0, 0, BoxAlpha)) != 0)
        return nullptr;
    SDL_Rect at{2 * pad, pad, text->w, text->h};
    if (SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_BLEND) != 0 ||
        SDL_BlitSurface(text.get(), nullptr, image.get(), &at) != 0 ||
        SDL_SetSurfaceBlendMode(image.get(), SDL_BLENDMODE_BLEND) != 0)
        return nullptr;
    image_ = std::move(image);
    madeFor_ = pictureRows;
    madeText_ = shown;
    madeCard_ = card;
    return image_.get();
}

void Notice::Show(const std::string& text, uint32_t now, uint32_t lasting) {
    text_ = text;
    since_ = now;
    lasting_ = lasting;
    showing_ = !text.empty();
}

void Notice::Follow(const std::string& text, uint32_t now, uint32_t lasting) {
    if (text.empty()) return;
    waiting_.push_back(Waiting{text, lasting});
    if (showing_ && now - since_ < lasting_) return;
    Show(waiting_.front().text, now, waiting_.front().lasting);
    waiting_.erase(waiting_.begin());
}

void Notice::Hide(const std::string& text, uint32_t now) {
    std::erase_if(waiting_, [&text](const Waiting& w) { return w.text == text; });
    if (!showing_ || text_ != text || now - since_ >= lasting_) return;
    lasting_ = now - since_;
}

std::string Notice::At(uint32_t now) const {
    return CardOpen() ? card_ : NoticeAt(now);
}

std::string Notice::NoticeAt(uint32_t now) const {
    if (!showing_ || now - since_ >= lasting_) return "";
    return text_;
}

bool Notice::Ended(uint32_t now) {
    if (!showing_ || now - since_ < lasting_) return false;
    showing_ = false;
    if (!waiting_.empty()) {
        Show(waiting_.front().text, now, waiting_.front().lasting);
        waiting_.erase(waiting_.begin());
    }
    return true;
}

SDL_Rect NoticePlace(const PictureArea& area, int32_t pictureHeight, int32_t width,
                     int32_t height) {
    // With 960 rows shown of 480, the centre lies 900 below the area's top, and a box 48 high
    // starts at 876.
    const int32_t centre = area.y + Scaled(CentreRowAt480, area.height, pictureHeight);
    return SDL_Rect{area.x + (area.width - width) / 2, centre - height / 2, width, height};
}

SDL_Rect CardPlace(const PictureArea& area, int32_t width, int32_t height) {
    return SDL_Rect{area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width,
                    height};
}

// Left and top round down, right and bottom round up, so partly covered pixels count: for 640
// columns shown 1920 wide, output 100 to 200 gives 33 to 67. Clamping drops what lies outside the
// picture.
PictureRect PictureUnder(const PictureArea& area, int32_t pictureWidth, int32_t pictureHeight,
                         const SDL_Rect& place) {
    if (area.width <= 0 || area.height <= 0) return PictureRect{0, 0, 0, 0};
    const auto down = [](int64_t at, int32_t start, int32_t size, int32_t picture) {
        return static_cast<int32_t>(std::clamp<int64_t>((at - start) * picture / size, 0, picture));
    };
    const auto up = [](int64_t at, int32_t start, int32_t size, int32_t picture) {
        return static_cast<int32_t>(
            std::clamp<int64_t>(((at - start) * picture + size - 1) / size, 0, picture));
    };
    return PictureRect{
        down(place.x, area.x, area.width, pictureWidth),
        down(place.y, area.y, area.height, pictureHeight),
        up(static_cast<int64_t>(place.x) + place.w, area.x, area.width, pictureWidth),
        up(static_cast<int64_t>(place.y) + place.h, area.y, area.height, pictureHeight)};
}

SDL_Rect Notice::Area(const PictureArea& area, int32_t pictureHeight, uint32_t now) {
    if (At(now).empty() || area.height <= 0) return SDL_Rect{0, 0, 0, 0};
    SDL_Surface* image = Image(area.height, pictureHeight);
    if (!image) return SDL_Rect{0, 0, 0, 0};
    if (CardOpen()) return CardPlace(area, image->w, image->h);
    return NoticePlace(area, pictureHeight, image->w, image->h);
}

bool Notice::DrawOnto(SDL_Surface* out, const PictureArea& area, int32_t pictureHeight,
                      uint32_t now, SDL_Rect& where) {
    where = Area(area, pictureHeight, now);
    if (where.w <= 0) return true;
    // SDL writes the clipped rectangle back into the one it is given, so a copy keeps where whole.
    SDL_Rect to = where;
    return SDL_BlitSurface(image_.get(), nullptr, out, &to) == 0;
}

bool Notice::DrawWith(SDL_Renderer* renderer, const PictureArea& area, int32_t pictureHeight,
                      uint32_t now) {
    const SDL_Rect where = Area(area, pictureHeight, now);
    if (where.w <= 0) return true;
    // A texture belongs to the renderer that made it, so another renderer needs its own.
    if (!texture_ || textureOf_ != renderer) {
        texture_.reset(SDL_CreateTextureFromSurface(renderer, image_.get()));
        textureOf_ = renderer;
        if (!texture_ || SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND) != 0)
            return false;
    }
    return SDL_RenderCopy(renderer, texture_.get(), nullptr, &where) == 0;
}

}  // namespace Platform
