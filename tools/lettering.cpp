// SPDX-License-Identifier: MIT
// lettering.cpp -- letters, digits and the two banners, drawn from a TrueType font
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "render/atlas.h"
#include "tools/assets.h"

namespace Assets {

namespace {

// Glyphs are rasterised large and then sampled down, so the font's own hinting
// at small sizes never shows.
constexpr int32_t BigPoints = 200;
constexpr int32_t Oversample = 4;

struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

FontPtr OpenFont(const std::string& path) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    FontPtr font(TTF_OpenFont(path.c_str(), BigPoints));
    if (!font) throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
    TTF_SetFontHinting(font.get(), TTF_HINTING_NONE);
    return font;
}

// The coverage of rendered text, with the bounding box of its ink.
struct Mask {
    int32_t width = 0, height = 0;
    std::vector<float> alpha;
    int32_t inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;  // exclusive right, bottom

    float At(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return alpha[size_t(y) * size_t(width) + size_t(x)];
    }
    float Sample(float x, float y) const {
        float fx = x - 0.5f, fy = y - 0.5f;
        auto x0 = int32_t(std::floor(fx)), y0 = int32_t(std::floor(fy));
        float tx = fx - float(x0), ty = fy - float(y0);
        float top = At(x0, y0) + (At(x0 + 1, y0) - At(x0, y0)) * tx;
        float bottom = At(x0, y0 + 1) + (At(x0 + 1, y0 + 1) - At(x0, y0 + 1)) * tx;
        return top + (bottom - top) * ty;
    }
};

Mask RenderText(TTF_Font* font, const std::string& text) {
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw) throw std::runtime_error("cannot render \"" + text + "\": " + TTF_GetError());
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(raw, SDL_FreeSurface);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) throw std::runtime_error(std::string("cannot convert text: ") + SDL_GetError());
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> converted(argb, SDL_FreeSurface);

    Mask m;
    m.width = argb->w;
    m.height = argb->h;
    m.alpha.resize(size_t(m.width) * size_t(m.height));
    m.inkLeft = m.width;
    m.inkTop = m.height;
    for (int32_t y = 0; y < m.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch));
        for (int32_t x = 0; x < m.width; ++x) {
            float a = float(row[x] >> 24) / 255.0f;
            m.alpha[size_t(y) * size_t(m.width) + size_t(x)] = a;
            if (a > 0.25f) {
                m.inkLeft = std::min(m.inkLeft, x);
                m.inkTop = std::min(m.inkTop, y);
                m.inkRight = std::max(m.inkRight, x + 1);
                m.inkBottom = std::max(m.inkBottom, y + 1);
            }
        }
    }
    if (m.inkRight <= m.inkLeft) throw std::runtime_error("no ink in \"" + text + "\"");
    return m;
}

// How lettering is dressed: a fill that may vary over the ink (fx, fy in 0..1
// across the ink box on the canvas), a dark outline, and a drop shadow of the
// outline's colour towards the lower right.
struct Style {
    std::function<Rgb(float, float)> fill;
    Rgb outline;
    float outlineWidth;
    float shadowX, shadowY;
};

// Where the mask lands: canvas x = originX + scaleX * maskX, likewise y. The
// fill's vertical gradient runs from shadeTop to shadeBottom (canvas rows); a
// row of glyphs shares one, so tall and short letters are shaded alike.
struct Placement {
    float scaleX, scaleY, originX, originY;
    float shadeTop, shadeBottom;
};

// Draws the mask into the box (left, top, w, h) of the canvas and nowhere else.
void DrawLettering(Canvas& canvas, int32_t left, int32_t top, int32_t w, int32_t h,
                   const Mask& mask, const Placement& at, const Style& style) {
    const int32_t hw = w * Oversample, hh = h * Oversample;
    std::vector<uint8_t> ink(size_t(hw) * size_t(hh));
    for (int32_t y = 0; y < hh; ++y)
        for (int32_t x = 0; x < hw; ++x) {
            float cx = left + (x + 0.5f) / Oversample, cy = top + (y + 0.5f) / Oversample;
            float mx = (cx - at.originX) / at.scaleX, my = (cy - at.originY) / at.scaleY;
            ink[size_t(y) * size_t(hw) + size_t(x)] = mask.Sample(mx, my) > 0.5f;
        }
    auto inkAt = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < hw && y < hh && ink[size_t(y) * size_t(hw) + size_t(x)];
    };

    // The outline: the ink grown by a disc, once in place and once shifted as the shadow.
    const float r = style.outlineWidth * Oversample;
    const auto reach = int32_t(std::ceil(r));
    const auto sx = int32_t(std::lround(style.shadowX * Oversample));
    const auto sy = int32_t(std::lround(style.shadowY * Oversample));
    std::vector<uint8_t> halo(ink.size());
    for (int32_t y = 0; y < hh; ++y)
        for (int32_t x = 0; x < hw; ++x) {
            bool hit = false;
            for (int32_t dy = -reach; dy <= reach && !hit; ++dy)
                for (int32_t dx = -reach; dx <= reach && !hit; ++dx) {
                    if (float(dx * dx + dy * dy) > r * r) continue;
                    hit = inkAt(x + dx, y + dy) || inkAt(x + dx - sx, y + dy - sy);
                }
            halo[size_t(y) * size_t(hw) + size_t(x)] = hit;
        }

    float inkLeft = at.originX + at.scaleX * float(mask.inkLeft);
    float inkW = at.scaleX * float(mask.inkRight - mask.inkLeft);
    for (int32_t py = 0; py < h; ++py)
        for (int32_t px = 0; px < w; ++px) {
            int32_t fillHits = 0, haloHits = 0;
            for (int32_t y = py * Oversample; y < (py + 1) * Oversample; ++y)
                for (int32_t x = px * Oversample; x < (px + 1) * Oversample; ++x) {
                    fillHits += inkAt(x, y);
                    haloHits += halo[size_t(y) * size_t(hw) + size_t(x)];
                }
            float outer = float(haloHits) / float(Oversample * Oversample);
            if (outer < 0.3f) continue;
            float fx = Clamp01((left + px + 0.5f - inkLeft) / inkW);
            float fy = Clamp01((top + py + 0.5f - at.shadeTop) / (at.shadeBottom - at.shadeTop));
            float mix = float(fillHits) / float(std::max(haloHits, 1));
            canvas.Put(left + px, top + py, Mix(style.outline, style.fill(fx, fy), mix));
        }
}

// A row of glyphs sharing one baseline and one height: glyph k goes into the
// box at (boxLeft[k], 0), boxWidth x 39, narrowed where it would not fit.
void DrawGlyphRow(Canvas& canvas, TTF_Font* font, const std::string& chars,
                  const std::vector<int32_t>& boxLeft, int32_t boxWidth, float maxInkWidth,
                  float inkHeight, float narrowing, const Style& style) {
    constexpr int32_t boxHeight = 39;
    std::vector<Mask> masks;
    int32_t highest = -100000, lowest = 100000;
    std::vector<int32_t> tops;
    for (char c : chars) {
        masks.push_back(RenderText(font, std::string(1, c)));
        int minX, maxX, minY, maxY, advance;
        if (TTF_GlyphMetrics32(font, uint32_t(uint8_t(c)), &minX, &maxX, &minY, &maxY, &advance) !=
            0)
            throw std::runtime_error(std::string("no metrics for ") + c + ": " + TTF_GetError());
        tops.push_back(maxY);
        highest = std::max(highest, maxY);
        lowest = std::min(lowest, minY);
    }
    const float scaleY = inkHeight / float(highest - lowest);
    // The baseline, with the row's ink centred in the box (the shadow hangs below).
    const float baseline =
        (boxHeight - style.shadowY) * 0.5f - 0.5f * inkHeight + scaleY * float(highest);
    for (size_t k = 0; k < chars.size(); ++k) {
        const Mask& m = masks[k];
        float inkW = float(m.inkRight - m.inkLeft);
        float scaleX = std::min(scaleY * narrowing, maxInkWidth / inkW);
        float centre = boxLeft[k] + (boxWidth - style.shadowX) * 0.5f;
        Placement at{scaleX,
                     scaleY,
                     centre - scaleX * (m.inkLeft + 0.5f * inkW),
                     baseline - scaleY * (float(tops[k]) + float(m.inkTop)),
                     baseline - scaleY * float(highest),
                     baseline};
        DrawLettering(canvas, boxLeft[k], 0, boxWidth, boxHeight, m, at, style);
    }
}

// A dark rounded plate with a lit rim, so that a banner reads over the busy board.
void PaintPlate(Canvas& canvas) {
    const float w = float(canvas.width), h = float(canvas.height), corner = 11.0f;
    for (int32_t py = 0; py < canvas.height; ++py)
        for (int32_t px = 0; px < canvas.width; ++px) {
            auto distance = [&](float x, float y) {
                return RoundedBoxDistance(x, y, 0, 0, w, h, corner);
            };
            float cover = Coverage([&](float x, float y) { return distance(x, y) < 0; }, px, py);
            if (cover < 0.5f) continue;
            float d = -distance(px + 0.5f, py + 0.5f);
            Rgb c = Mix(Rgb{40, 46, 78}, Rgb{16, 18, 34}, (py + 0.5f) / h);
            c = Mix(c, Rgb{110, 126, 190}, 1.0f - SmoothStep(0.6f, 1.8f, d));
            canvas.Put(px, py, c);
        }
}

// A banner: the text fitted onto its plate with a margin, kept in proportion.
Canvas PaintBanner(const std::string& fontPath, const std::string& text, int32_t w, int32_t h,
                   const Style& style) {
    auto font = OpenFont(fontPath);
    Mask m = RenderText(font.get(), text);
    constexpr float margin = 5.0f;
    float inkW = float(m.inkRight - m.inkLeft), inkH = float(m.inkBottom - m.inkTop);
    float scale =
        std::min((w - 2 * margin - style.shadowX) / inkW, (h - 2 * margin - style.shadowY) / inkH);
    float left = (w - style.shadowX - scale * inkW) * 0.5f,
          top = (h - style.shadowY - scale * inkH) * 0.5f;
    Placement at{
        scale, scale, left - scale * m.inkLeft, top - scale * m.inkTop, top, top + scale * inkH};
    Canvas canvas(w, h);
    PaintPlate(canvas);
    DrawLettering(canvas, 0, 0, w, h, m, at, style);
    return canvas;
}

Rgb Gradient(Rgb top, Rgb bottom, float fy) {
    return Mix(top, bottom, SmoothStep(0.0f, 1.0f, fy));
}

}  // namespace

Canvas PaintLetters(const std::string& fontPath) {
    // The game reads this picture from its column LetterMargin on.
    using namespace MainM;
    Canvas canvas(LetterMargin + LetterStripW, AtlasTile);
    auto font = OpenFont(fontPath);
    std::string letters;
    std::vector<int32_t> lefts;
    for (int32_t n = 0; n < 26; ++n) {
        letters += char('a' + n);
        lefts.push_back(LetterMargin + LetterLeft(n));
    }
    Style style{[](float, float fy) {
                    return Gradient({246, 248, 255}, {168, 190, 236}, fy);
                },
                {26, 26, 28},
                1.8f,
                0.8f,
                1.2f};
    DrawGlyphRow(canvas, font.get(), letters, lefts, LetterWidth, 17.0f, 29.0f, 0.92f, style);
    return canvas;
}

Canvas PaintDigits(const std::string& fontPath, bool bestScore) {
    using namespace MainM;
    Canvas canvas(DigitStripW, AtlasTile);
    auto font = OpenFont(fontPath);
    std::vector<int32_t> lefts;
    for (int32_t d = 0; d < 10; ++d) lefts.push_back(DigitPitch * d);
    Style score{[](float, float fy) {
                    return Gradient({246, 248, 255}, {168, 190, 236}, fy);
                },
                {26, 26, 28},
                1.8f,
                0.8f,
                1.2f};
    Style best{[](float, float fy) {
                   return Gradient({255, 236, 150}, {238, 150, 40}, fy);
               },
               {28, 26, 24},
               2.2f,
               0.8f,
               1.2f};
    DrawGlyphRow(canvas, font.get(), "0123456789", lefts, MainM::DigitWidth, 19.0f, 28.0f, 0.95f,
                 bestScore ? best : score);
    return canvas;
}

Canvas PaintGameOverBanner(const std::string& fontPath) {
    Style style{[](float, float fy) {
                    return Gradient({255, 214, 130}, {226, 52, 44}, fy);
                },
                {26, 10, 14},
                2.0f,
                1.0f,
                1.5f};
    return PaintBanner(fontPath, "game over", MainM::GameOverBannerW, MainM::GameOverBannerH,
                       style);
}

Canvas PaintTitleBanner(const std::string& fontPath) {
    // A rainbow from red to magenta, lighter at the top of the letters.
    Style style{
        [](float fx, float fy) {
            float hue = fx * 5.0f;
            auto k = int32_t(std::floor(hue));
            float t = hue - float(k);
            static const Rgb stops[6] = {{255, 84, 80},  {255, 220, 60}, {70, 220, 90},
                                         {50, 220, 236}, {86, 130, 255}, {236, 90, 236}};
            Rgb c = k >= 5 ? stops[5] : Mix(stops[k], stops[k + 1], t);
            return Mix(Mix(c, {255, 255, 255}, 0.45f), Scale(c, 0.8f), SmoothStep(0.0f, 1.0f, fy));
        },
        {14, 14, 24},
        2.0f,
        1.0f,
        1.5f};
    return PaintBanner(fontPath, "Pelloran", MainM::TitleBannerW, MainM::TitleBannerH, style);
}

}  // namespace Assets
