// copy.cpp -- Blt and BltFast: one copy policy for plain, keyed and stretched copies
#include <algorithm>
#include <array>
#include <cstring>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/ddraw.h"
#include "platform/internal.h"
#include "platform/system.h"

namespace {

// A destination rectangle in 64 bits, so that x + width of a BltFast or the width of a
// huge Blt rectangle cannot overflow.
struct Area {
    int64_t left, top, right, bottom;
};

// Where the source pixels are read: (0, 0) is the source rectangle's top-left.
struct SourceView {
    const uint16_t* pixels;
    int64_t pitch;
};

// The part of the destination that lies on the surface, and where it starts inside the
// unclipped destination rectangle.
struct Clip {
    int32_t left, top, right, bottom;  // on the destination surface
    int64_t offsetX, offsetY;          // of (left, top) from the destination rectangle's corner
};

// Of one row of a keyed source: the columns from its first to just past its last visible
// pixel (begin == end for a row with none), whether all of them are visible, and where
// they start in the shape's own copy of the visible parts.
struct RowSpan {
    int32_t begin, end;
    uint32_t packed;
    bool solid;
};
// The visible parts of the rows lie one after the other in packed, so that a copy reads
// only those, from memory that stays in the cache, instead of whole rows of a big atlas.
struct Shape {
    int64_t width = 0;
    std::vector<RowSpan> rows;
    std::vector<uint16_t> packed;
};

// A stretched copy's source scaled once to the destination's size: copies from an unchanged
// source then read it unscaled. shape is found on the first keyed copy.
struct Scaled {
    std::vector<uint16_t> pixels;
    int64_t width = 0;
    Shape shape;
};

struct Key {
    uint64_t generation;
    int32_t left, top, right, bottom;
    int64_t width, height;  // of the destination for a scaled copy; 0 for a shape
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        const auto mix = [](uint64_t h, uint64_t v) { return (h ^ v) * 0x9E3779B97F4A7C15ull; };
        uint64_t h = mix(k.generation, static_cast<uint32_t>(k.left) |
                                           static_cast<uint64_t>(static_cast<uint32_t>(k.top)) << 32);
        h = mix(h, static_cast<uint32_t>(k.right) |
                       static_cast<uint64_t>(static_cast<uint32_t>(k.bottom)) << 32);
        h = mix(h, static_cast<uint64_t>(k.width) ^ static_cast<uint64_t>(k.height) << 32);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// What the copies found out about their sources. A source that changes gets a new
// generation, so an entry is never used for pixels other than those it was made from; the
// stale ones are dropped all at once when the entries hold too many pixels. Rectangles
// larger than a screen are copied directly, every time.
constexpr int64_t CachedPixelLimit = int64_t{1} << 22;
constexpr int64_t CachedLargest = int64_t{1} << 20;

// The shapes last used, by a cheap index of their rectangle, in front of the map: a frame
// copies the same few dozen sprites over and over.
constexpr size_t FrontSize = 256;
struct FrontEntry {
    Key key{};
    const Shape* shape = nullptr;
};

struct Caches {
    std::array<FrontEntry, FrontSize> front{};
    std::unordered_map<Key, Shape, KeyHash> shapes;
    std::unordered_map<Key, Scaled, KeyHash> scaled;
    int64_t shapePixels = 0;
    int64_t scaledPixels = 0;
};

Caches caches;

Shape FindShape(SourceView src, int64_t width, int64_t height, uint16_t key) {
    Shape shape;
    shape.width = width;
    shape.rows.resize(static_cast<size_t>(height));
    for (int64_t y = 0; y < height; ++y) {
        const uint16_t* row = src.pixels + y * src.pitch;
        int64_t begin = 0, end = width;
        while (begin < end && row[begin] == key) ++begin;
        while (end > begin && row[end - 1] == key) --end;
        const bool solid = std::find(row + begin, row + end, key) == row + end;
        shape.rows[static_cast<size_t>(y)] =
            RowSpan{static_cast<int32_t>(begin), static_cast<int32_t>(end),
                    static_cast<uint32_t>(shape.packed.size()), solid};
        shape.packed.insert(shape.packed.end(), row + begin, row + end);
    }
    return shape;
}

const Shape& ShapeOf(const DirectDrawSurface7& src, const RECT& s, SourceView view) {
    const Key k{src.Generation(), s.left, s.top, s.right, s.bottom, 0, 0};
    FrontEntry& front = caches.front[KeyHash{}(k) % FrontSize];
    if (front.shape && front.key == k) return *front.shape;
    auto found = caches.shapes.find(k);
    if (found == caches.shapes.end()) {
        const int64_t w = s.right - s.left, h = s.bottom - s.top;
        if (caches.shapePixels + w * h > CachedPixelLimit) {
            caches.shapes.clear();
            caches.front.fill(FrontEntry{});
            caches.shapePixels = 0;
        }
        caches.shapePixels += w * h;
        found = caches.shapes.emplace(k, FindShape(view, w, h, src.ColorKey())).first;
    }
    front = FrontEntry{k, &found->second};
    return found->second;
}

// Nearest neighbour with exact integer arithmetic: the pixel at offset dx from the
// destination rectangle's left edge takes the source pixel at offset floor(dx * srcW / dstW)
// from the source rectangle's left edge, and likewise in y.
std::vector<int64_t> ColumnMap(int64_t first, size_t count, int64_t srcW, int64_t dstW) {
    std::vector<int64_t> column(count);
    for (size_t i = 0; i < count; ++i)
        column[i] = ((first + static_cast<int64_t>(i)) * srcW) / dstW;
    return column;
}

Scaled& ScaledOf(const DirectDrawSurface7& src, const RECT& s, SourceView view, int64_t dstW,
                 int64_t dstH) {
    const Key k{src.Generation(), s.left, s.top, s.right, s.bottom, dstW, dstH};
    auto found = caches.scaled.find(k);
    if (found != caches.scaled.end()) return found->second;
    if (caches.scaledPixels + dstW * dstH > CachedPixelLimit) {
        caches.scaled.clear();
        caches.scaledPixels = 0;
    }
    Scaled scaled;
    scaled.width = dstW;
    scaled.pixels.resize(static_cast<size_t>(dstW * dstH));
    const int64_t srcW = s.right - s.left, srcH = s.bottom - s.top;
    const std::vector<int64_t> column = ColumnMap(0, static_cast<size_t>(dstW), srcW, dstW);
    for (int64_t y = 0; y < dstH; ++y) {
        const uint16_t* in = view.pixels + (y * srcH) / dstH * view.pitch;
        uint16_t* out = scaled.pixels.data() + y * dstW;
        for (int64_t x = 0; x < dstW; ++x) out[x] = in[column[static_cast<size_t>(x)]];
    }
    caches.scaledPixels += dstW * dstH;
    return caches.scaled.emplace(k, std::move(scaled)).first->second;
}

#if defined(__SSE2__)
inline __m128i Load8(const uint16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store8(uint16_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
#endif

// Plain. The rows of a sprite are short and of many lengths: they are stored in groups of
// eight pixels taken from both ends, overlapping in the middle, so that a row costs one
// decision on its length class rather than a loop; long rows go to memcpy.
inline void CopyRow(uint16_t* out, const uint16_t* in, int64_t n) {
#if defined(__SSE2__)
    if (n >= 16 && n <= 64) {
        if (n >= 32) {
            const __m128i a = Load8(in), b = Load8(in + 8), c = Load8(in + 16), d = Load8(in + 24);
            const __m128i e = Load8(in + n - 32), f = Load8(in + n - 24);
            const __m128i g = Load8(in + n - 16), h = Load8(in + n - 8);
            Store8(out, a);
            Store8(out + 8, b);
            Store8(out + 16, c);
            Store8(out + 24, d);
            Store8(out + n - 32, e);
            Store8(out + n - 24, f);
            Store8(out + n - 16, g);
            Store8(out + n - 8, h);
            return;
        }
        const __m128i a = Load8(in), b = Load8(in + 8);
        const __m128i c = Load8(in + n - 16), d = Load8(in + n - 8);
        Store8(out, a);
        Store8(out + 8, b);
        Store8(out + n - 16, c);
        Store8(out + n - 8, d);
        return;
    }
    if (n >= 8 && n < 16) {
        const __m128i a = Load8(in), b = Load8(in + n - 8);
        Store8(out, a);
        Store8(out + n - 8, b);
        return;
    }
#endif
    std::memcpy(out, in, static_cast<size_t>(n) * sizeof(uint16_t));
}

// Keyed: every pixel but the key. Writing a destination pixel back unchanged where the
// source holds the key is the same as skipping it, so groups of eight pixels are stored at
// once; the last group may overlap the one before, which gives the same result again.
inline void CopyRowKeyed(uint16_t* out, const uint16_t* in, int64_t n, uint16_t key) {
#if defined(__SSE2__)
    if (n >= 8) {
        const __m128i k = _mm_set1_epi16(static_cast<short>(key));
        auto eight = [&](int64_t x) {
            const __m128i s = Load8(in + x);
            const __m128i skip = _mm_cmpeq_epi16(s, k);
            Store8(out + x, _mm_or_si128(_mm_and_si128(skip, Load8(out + x)),
                                         _mm_andnot_si128(skip, s)));
        };
        int64_t x = 0;
        for (; x + 8 <= n; x += 8) eight(x);
        if (x < n) eight(n - 8);
        return;
    }
#endif
    for (int64_t x = 0; x < n; ++x)
        if (in[x] != key) out[x] = in[x];
}

void CopyUnscaled(DirectDrawSurface7& dst, const Clip& c, SourceView src, bool keyed,
                  uint16_t key, const Shape* shape) {
    const int64_t pitch = dst.PitchPixels();
    const int64_t n = c.right - c.left;
    uint16_t* out = dst.Pixels() + c.top * pitch + c.left;
    const uint16_t* in = src.pixels + c.offsetY * src.pitch + c.offsetX;
    const int32_t rows = c.bottom - c.top;
    if (!keyed) {
        for (int32_t y = 0; y < rows; ++y, out += pitch, in += src.pitch) CopyRow(out, in, n);
        return;
    }
    if (!shape) {
        for (int32_t y = 0; y < rows; ++y, out += pitch, in += src.pitch)
            CopyRowKeyed(out, in, n, key);
        return;
    }
    // Only the visible part of each row, and without comparing when it is all visible.
    const RowSpan* span = shape->rows.data() + c.offsetY;
    const uint16_t* packed = shape->packed.data();
    const bool wholeWidth = c.offsetX == 0 && n == shape->width;
    for (int32_t y = 0; y < rows; ++y, out += pitch, in += src.pitch, ++span) {
        int64_t begin = span->begin, end = span->end;
        if (!wholeWidth) {
            begin = std::max<int64_t>(begin, c.offsetX);
            end = std::min<int64_t>(end, c.offsetX + n);
        }
        if (begin >= end) continue;
        static const bool usePacked = getenv("PACKED") && getenv("PACKED")[0] == '1';
        const uint16_t* from = usePacked ? packed + span->packed + (begin - span->begin) : in + (begin - c.offsetX);
        if (span->solid)
            CopyRow(out + begin - c.offsetX, from, end - begin);
        else
            CopyRowKeyed(out + begin - c.offsetX, from, end - begin, key);
    }
}

// The mapping is made from the unclipped rectangle, so a clipped copy shows exactly the
// pixels that the unclipped copy would have shown there.
void CopyStretched(DirectDrawSurface7& dst, const Clip& c, SourceView src, int64_t srcW,
                   int64_t srcH, int64_t dstW, int64_t dstH, bool keyed, uint16_t key) {
    uint16_t* pixels = dst.Pixels();
    const int64_t pitch = dst.PitchPixels();
    const std::vector<int64_t> column =
        ColumnMap(c.offsetX, static_cast<size_t>(c.right - c.left), srcW, dstW);
    for (int32_t y = c.top; y < c.bottom; ++y) {
        const int64_t sy = ((c.offsetY + (y - c.top)) * srcH) / dstH;
        const uint16_t* in = src.pixels + sy * src.pitch;
        uint16_t* out = pixels + y * pitch + c.left;
        for (size_t x = 0; x < column.size(); ++x) {
            const uint16_t p = in[column[x]];
            if (!keyed || p != key) out[x] = p;
        }
    }
}

// The policy shared by Blt and BltFast. A source rectangle that is empty or not wholly
// inside its surface draws nothing and is an error result; the destination is clipped to
// its surface; nothing outside either surface's memory is ever touched.
int32_t Copy(DirectDrawSurface7& dst, const Area& d, DirectDrawSurface7* srcSurface,
             const RECT& s, bool keyed) {
    if (!srcSurface) return DDERR_INVALIDPARAMS;
    const DirectDrawSurface7& src = *srcSurface;  // read only: its generation stays
    if (s.left < 0 || s.top < 0 || s.left >= s.right || s.top >= s.bottom ||
        s.right > src.Width() || s.bottom > src.Height())
        return DDERR_INVALIDRECT;
    if (d.left >= d.right || d.top >= d.bottom) return DDERR_INVALIDRECT;
    if (keyed && !src.HasColorKey()) return DDERR_NOCOLORKEY;

    Clip c;
    c.left = static_cast<int32_t>(std::max<int64_t>(d.left, 0));
    c.top = static_cast<int32_t>(std::max<int64_t>(d.top, 0));
    c.right = static_cast<int32_t>(std::min<int64_t>(d.right, dst.Width()));
    c.bottom = static_cast<int32_t>(std::min<int64_t>(d.bottom, dst.Height()));
    if (c.left >= c.right || c.top >= c.bottom) return DD_OK;  // wholly off the surface
    c.offsetX = c.left - d.left;
    c.offsetY = c.top - d.top;

    const int64_t srcW = s.right - s.left, srcH = s.bottom - s.top;
    const int64_t dstW = d.right - d.left, dstH = d.bottom - d.top;
    const uint16_t key = src.ColorKey();
    SourceView view{src.Pixels() + static_cast<int64_t>(s.top) * src.PitchPixels() + s.left,
                    src.PitchPixels()};

    // A copy within one surface reads from a snapshot of its source rectangle, so that
    // overlapping rectangles copy what was there before. Nothing is remembered about it.
    if (&src == &dst) {
        std::vector<uint16_t> snapshot(static_cast<size_t>(srcW * srcH));
        for (int64_t y = 0; y < srcH; ++y)
            std::memcpy(&snapshot[static_cast<size_t>(y * srcW)], view.pixels + y * view.pitch,
                        static_cast<size_t>(srcW) * sizeof(uint16_t));
        view = SourceView{snapshot.data(), srcW};
        if (srcW == dstW && srcH == dstH)
            CopyUnscaled(dst, c, view, keyed, key, nullptr);
        else
            CopyStretched(dst, c, view, srcW, srcH, dstW, dstH, keyed, key);
        return DD_OK;
    }

    if (srcW == dstW && srcH == dstH) {
        const bool shaped = keyed && srcW * srcH <= CachedLargest;
        CopyUnscaled(dst, c, view, keyed, key, shaped ? &ShapeOf(src, s, view) : nullptr);
    } else if (dstW <= CachedLargest && dstH <= CachedLargest && dstW * dstH <= CachedLargest) {
        Scaled& scaled = ScaledOf(src, s, view, dstW, dstH);
        const SourceView scaledView{scaled.pixels.data(), scaled.width};
        if (keyed && scaled.shape.rows.empty()) scaled.shape = FindShape(scaledView, dstW, dstH, key);
        CopyUnscaled(dst, c, scaledView, keyed, key, keyed ? &scaled.shape : nullptr);
    } else {
        CopyStretched(dst, c, view, srcW, srcH, dstW, dstH, keyed, key);
    }
    return DD_OK;
}

}  // namespace

int32_t DirectDrawSurface7::Blt(const RECT& destRect, DirectDrawSurface7* src, const RECT& srcRect,
                                int32_t flags) {
    PlatformCheckFault("Blt", this);
    const Area d{destRect.left, destRect.top, destRect.right, destRect.bottom};
    const int32_t result = Copy(*this, d, src, srcRect, (flags & DDBLT_KEYSRC) != 0);
    if (result == DD_OK) Platform::PresentIfPrimary(*this, "Blt", false);
    return result;
}

int32_t DirectDrawSurface7::BltFast(int32_t x, int32_t y, DirectDrawSurface7* src,
                                    const RECT& srcRect, int32_t flags) {
    PlatformCheckFault("BltFast", this);
    const Area d{x, y,
                 static_cast<int64_t>(x) + (static_cast<int64_t>(srcRect.right) - srcRect.left),
                 static_cast<int64_t>(y) + (static_cast<int64_t>(srcRect.bottom) - srcRect.top)};
    const int32_t result = Copy(*this, d, src, srcRect, (flags & DDBLTFAST_SRCCOLORKEY) != 0);
    if (result == DD_OK) Platform::PresentIfPrimary(*this, "BltFast", false);
    return result;
}
