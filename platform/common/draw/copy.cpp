// SPDX-License-Identifier: MIT
// copy.cpp -- Blt and BltFast: one copy policy for plain, keyed and stretched copies
#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/common/draw/draw.h"
#include "platform/common/draw/recipe.h"
#include "platform/common/draw/rows.h"
#include "platform/common/failure.h"
#include "platform/common/state.h"
#include "platform/ddraw.h"
#include "platform/system.h"

using Platform::CopyRow;
using Platform::CopyRowKeyed;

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

// The visible part of one row of a keyed source rectangle: from its first to just past its
// last pixel that is not the key, whether none in between is the key, and where its pixels
// start in the shape's own copy.
struct Run {
    int32_t row, begin, length;
    uint32_t packed;
    bool solid;
};

// What a keyed copy needs of its source rectangle, found once: the rows' visible runs (rows
// with none have no run), their pixels one after the other, so that a copy reads only those,
// from memory that stays in the cache, instead of whole rows of a big atlas.
struct Shape {
    int64_t width = 0, height = 0;
    std::vector<Run> runs;
    std::vector<uint16_t> packed;
};

// A stretched copy's source scaled once to the destination's size: copies from an unchanged
// source then copy that unscaled. The shape is found on its first keyed copy.
struct Scaled {
    std::vector<uint16_t> pixels;
    int64_t width = 0;
    bool shaped = false;
    Shape shape;
};

struct Key {
    uint64_t version;
    int32_t left, top, right, bottom;
    int64_t width, height;  // of the destination for a scaled copy; 0 for a shape
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        const auto mix = [](uint64_t h, uint64_t v) { return (h ^ v) * 0x9E3779B97F4A7C15ull; };
        const auto pair = [](int64_t a, int64_t b) {
            return static_cast<uint32_t>(a) | static_cast<uint64_t>(static_cast<uint32_t>(b)) << 32;
        };
        uint64_t h = mix(k.version, pair(k.left, k.top));
        h = mix(h, pair(k.right, k.bottom));
        h = mix(h, pair(k.width, k.height));
        return static_cast<size_t>(h ^ (h >> 32));
    }
};

// A source that changes gets a new version, so an entry is never used for pixels other than
// those it was made from; the stale ones are dropped all at once when the entries hold too
// many pixels. Rectangles larger than a screen are copied directly, every time.
constexpr int64_t CachedPixelLimit = int64_t{1} << 22;
constexpr int64_t CachedLargest = int64_t{1} << 20;

// The shapes last used, by the top byte of their key's hash, in front of the map: a frame
// copies the same few dozen sprites over and over.
constexpr size_t FrontSize = 256;
struct FrontEntry {
    Key key{};
    const Shape* shape = nullptr;
};

}  // namespace

// What the copies found out about one source surface; it goes with the surface.
struct Platform::CopyCache {
    std::array<FrontEntry, FrontSize> front{};
    std::unordered_map<Key, Shape, KeyHash> shapes;
    std::unordered_map<Key, Scaled, KeyHash> scaled;
    int64_t shapePixels = 0;
    int64_t scaledPixels = 0;
};

void Platform::CopyCacheFree::operator()(CopyCache* cache) const {
    delete cache;
}

Platform::CopyCache& Platform::SurfaceAccess::CopiesOf(DirectDrawSurface7& surface) {
    if (!surface.copies_) surface.copies_.reset(new CopyCache);
    return *surface.copies_;
}

namespace {

Shape FindShape(SourceView src, int64_t width, int64_t height, uint16_t key) {
    Shape shape;
    shape.width = width;
    shape.height = height;
    for (int64_t y = 0; y < height; ++y) {
        const uint16_t* row = src.pixels + y * src.pitch;
        int64_t begin = 0, end = width;
        while (begin < end && row[begin] == key) ++begin;
        while (end > begin && row[end - 1] == key) --end;
        if (begin == end) continue;
        const bool solid = std::find(row + begin, row + end, key) == row + end;
        shape.runs.push_back(Run{static_cast<int32_t>(y), static_cast<int32_t>(begin),
                                 static_cast<int32_t>(end - begin),
                                 static_cast<uint32_t>(shape.packed.size()), solid});
        shape.packed.insert(shape.packed.end(), row + begin, row + end);
    }
    return shape;
}

const Shape& ShapeOf(DirectDrawSurface7& src, const RECT& s, SourceView view) {
    Platform::CopyCache& caches = Platform::SurfaceAccess::CopiesOf(src);
    const Key k{Platform::SurfaceAccess::Version(src), s.left, s.top, s.right, s.bottom, 0, 0};
    FrontEntry& front = caches.front[static_cast<uint64_t>(KeyHash{}(k)) >> 56];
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

Scaled& ScaledOf(DirectDrawSurface7& src, const RECT& s, SourceView view, int64_t dstW,
                 int64_t dstH) {
    Platform::CopyCache& caches = Platform::SurfaceAccess::CopiesOf(src);
    const Key k{
        Platform::SurfaceAccess::Version(src), s.left, s.top, s.right, s.bottom, dstW, dstH};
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

// Asking for them counts as the change they are asked for.
uint16_t* DestinationPixels(DirectDrawSurface7& dst) {
    return Platform::SurfaceAccess::DrawingPixels(dst);
}

Clip ClipOf(const DirectDrawSurface7& dst, const Area& d) {
    Clip c;
    c.left = static_cast<int32_t>(std::max<int64_t>(d.left, 0));
    c.top = static_cast<int32_t>(std::max<int64_t>(d.top, 0));
    c.right = static_cast<int32_t>(std::min<int64_t>(d.right, dst.Width()));
    c.bottom = static_cast<int32_t>(std::min<int64_t>(d.bottom, dst.Height()));
    c.offsetX = c.left - d.left;
    c.offsetY = c.top - d.top;
    return c;
}

void CopyUnscaled(DirectDrawSurface7& dst, const Clip& c, SourceView src, bool keyed,
                  uint16_t key) {
    const int64_t pitch = dst.PitchPixels();
    const int64_t n = c.right - c.left;
    uint16_t* out = DestinationPixels(dst) + c.top * pitch + c.left;
    const uint16_t* in = src.pixels + c.offsetY * src.pitch + c.offsetX;
    // Whole rows of both (a stretched backdrop onto the screen): one block, at memcpy's best.
    if (!keyed && n == pitch && src.pitch == n) {
        std::memcpy(out, in, static_cast<size_t>((c.bottom - c.top) * n) * sizeof(uint16_t));
        return;
    }
    for (int32_t y = c.top; y < c.bottom; ++y, out += pitch, in += src.pitch) {
        if (keyed)
            CopyRowKeyed(out, in, n, key);
        else
            CopyRow(out, in, n);
    }
}

#if defined(PELLORAN_X86_VECTORS)
PELLORAN_TARGET_AVX2 void CopyWholeShapeAvx2(uint16_t* out, int64_t pitch, const Shape& shape,
                                             uint16_t key) {
    const uint16_t* packed = shape.packed.data();
    for (const Run& r : shape.runs) {
        uint16_t* to = out + r.row * pitch + r.begin;
        if (r.solid)
            Platform::CopyRowAvx2(to, packed + r.packed, r.length);
        else
            Platform::CopyRowKeyedAvx2(to, packed + r.packed, r.length, key);
    }
}
#endif

// Only the visible runs, and without comparing where a run is all visible.
void CopyShape(DirectDrawSurface7& dst, const Clip& c, const Shape& shape, uint16_t key) {
    const int64_t pitch = dst.PitchPixels();
    uint16_t* out = DestinationPixels(dst) + c.top * pitch + c.left;
    const uint16_t* packed = shape.packed.data();
    const int64_t rows = c.bottom - c.top, columns = c.right - c.left;
    if (c.offsetX == 0 && c.offsetY == 0 && columns == shape.width && rows == shape.height) {
#if defined(PELLORAN_X86_VECTORS)
        if (Platform::Processor().avx2) {
            CopyWholeShapeAvx2(out, pitch, shape, key);
            return;
        }
#endif
        for (const Run& r : shape.runs) {
            uint16_t* to = out + r.row * pitch + r.begin;
            if (r.solid)
                CopyRow(to, packed + r.packed, r.length);
            else
                CopyRowKeyed(to, packed + r.packed, r.length, key);
        }
        return;
    }
    for (const Run& r : shape.runs) {
        if (r.row < c.offsetY || r.row >= c.offsetY + rows) continue;
        const int64_t begin = std::max<int64_t>(r.begin, c.offsetX);
        const int64_t end = std::min<int64_t>(r.begin + r.length, c.offsetX + columns);
        if (begin >= end) continue;
        uint16_t* to = out + (r.row - c.offsetY) * pitch + (begin - c.offsetX);
        const uint16_t* from = packed + r.packed + (begin - r.begin);
        if (r.solid)
            CopyRow(to, from, end - begin);
        else
            CopyRowKeyed(to, from, end - begin, key);
    }
}

// The mapping is made from the unclipped rectangle, so a clipped copy shows exactly the
// pixels that the unclipped copy would have shown there.
void CopyStretched(DirectDrawSurface7& dst, const Clip& c, SourceView src, int64_t srcW,
                   int64_t srcH, int64_t dstW, int64_t dstH, bool keyed, uint16_t key) {
    const int64_t pitch = dst.PitchPixels();
    uint16_t* pixels = DestinationPixels(dst);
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
int32_t Copy(DirectDrawSurface7& dst, const Area& d, DirectDrawSurface7* srcSurface, const RECT& s,
             bool keyed) {
    if (!srcSurface) return DDERR_INVALIDPARAMS;
    DirectDrawSurface7& src = *srcSurface;
    if (s.left < 0 || s.top < 0 || s.left >= s.right || s.top >= s.bottom ||
        s.right > src.Width() || s.bottom > src.Height())
        return DDERR_INVALIDRECT;
    if (d.left >= d.right || d.top >= d.bottom) return DDERR_INVALIDRECT;
    if (keyed && !src.HasColorKey()) return DDERR_NOCOLORKEY;

    const Clip c = ClipOf(dst, d);
    if (c.left >= c.right || c.top >= c.bottom) return DD_OK;  // wholly off the surface

    const int64_t srcW = s.right - s.left, srcH = s.bottom - s.top;
    const int64_t dstW = d.right - d.left, dstH = d.bottom - d.top;
    // A copy within one surface reads its source rectangle, up to date, into a snapshot, so
    // that overlapping rectangles copy what was there before; no recipe records it.
    if (&src == &dst) {
        const int64_t srcPitch = src.PitchPixels();
        const uint16_t* from = src.ReadPixels() + s.top * srcPitch + s.left;
        std::vector<uint16_t> snapshot(static_cast<size_t>(srcW * srcH));
        for (int64_t y = 0; y < srcH; ++y)
            std::memcpy(&snapshot[static_cast<size_t>(y * srcW)], from + y * srcPitch,
                        static_cast<size_t>(srcW) * sizeof(uint16_t));
        Platform::SurfaceAccess::Write(dst);
        const SourceView view{snapshot.data(), srcW};
        if (srcW != dstW || srcH != dstH)
            CopyStretched(dst, c, view, srcW, srcH, dstW, dstH, keyed, src.ColorKey());
        else
            CopyUnscaled(dst, c, view, keyed, src.ColorKey());
        return DD_OK;
    }

    Platform::DrawCall call;
    call.keyed = keyed;
    call.source = &src;
    call.sourceVersion = Platform::SurfaceAccess::Version(src);
    call.sourceLeft = s.left;
    call.sourceTop = s.top;
    call.sourceRight = s.right;
    call.sourceBottom = s.bottom;
    call.left = d.left;
    call.top = d.top;
    call.right = d.right;
    call.bottom = d.bottom;
    const bool coversAll =
        !keyed && c.left == 0 && c.top == 0 && c.right == dst.Width() && c.bottom == dst.Height();
    if (!Platform::SurfaceAccess::RecipeOf(dst).Repeats(call, coversAll))
        Platform::RunCopy(dst, call);
    return DD_OK;
}

}  // namespace

// A checked copy from another surface, clipped to a part of dst.
void Platform::RunCopy(DirectDrawSurface7& dst, const DrawCall& call) {
    DirectDrawSurface7& src = *call.source;
    const RECT s{call.sourceLeft, call.sourceTop, call.sourceRight, call.sourceBottom};
    const Area d{call.left, call.top, call.right, call.bottom};
    const Clip c = ClipOf(dst, d);
    const int64_t srcW = s.right - s.left, srcH = s.bottom - s.top;
    const int64_t dstW = d.right - d.left, dstH = d.bottom - d.top;
    const bool scaled = srcW != dstW || srcH != dstH, keyed = call.keyed;
    const uint16_t key = src.ColorKey();
    const int64_t srcPitch = src.PitchPixels();
    const SourceView view{src.ReadPixels() + s.top * srcPitch + s.left, srcPitch};
    if (!scaled) {
        if (keyed && srcW * srcH <= CachedLargest)
            CopyShape(dst, c, ShapeOf(src, s, view), key);
        else
            CopyUnscaled(dst, c, view, keyed, key);
    } else if (dstW <= CachedLargest && dstH <= CachedLargest && dstW * dstH <= CachedLargest) {
        Scaled& entry = ScaledOf(src, s, view, dstW, dstH);
        const SourceView scaledView{entry.pixels.data(), entry.width};
        if (keyed && !entry.shaped) {
            entry.shape = FindShape(scaledView, dstW, dstH, key);
            entry.shaped = true;
        }
        if (keyed)
            CopyShape(dst, c, entry.shape, key);
        else
            CopyUnscaled(dst, c, scaledView, false, key);
    } else {
        CopyStretched(dst, c, view, srcW, srcH, dstW, dstH, keyed, key);
    }
}

int32_t DirectDrawSurface7::Blt(const RECT& destRect, DirectDrawSurface7* src, const RECT& srcRect,
                                int32_t flags) {
    if (Platform::FaultDue("Blt", this)) return DDERR_SURFACELOST;
    const Area d{destRect.left, destRect.top, destRect.right, destRect.bottom};
    const int32_t result = Copy(*this, d, src, srcRect, (flags & DDBLT_KEYSRC) != 0);
    // A surface may outlive its session: without one nothing is shown.
    if (result == DD_OK && primary_)
        if (Platform::CommonState* session = Platform::RunningSession())
            session->screen->PresentIfPrimary(*this, "Blt", false);
    return result;
}

int32_t DirectDrawSurface7::BltFast(int32_t x, int32_t y, DirectDrawSurface7* src,
                                    const RECT& srcRect, int32_t flags) {
    if (Platform::FaultDue("BltFast", this)) return DDERR_SURFACELOST;
    const Area d{x, y,
                 static_cast<int64_t>(x) + (static_cast<int64_t>(srcRect.right) - srcRect.left),
                 static_cast<int64_t>(y) + (static_cast<int64_t>(srcRect.bottom) - srcRect.top)};
    const int32_t result = Copy(*this, d, src, srcRect, (flags & DDBLTFAST_SRCCOLORKEY) != 0);
    if (result == DD_OK && primary_)
        if (Platform::CommonState* session = Platform::RunningSession())
            session->screen->PresentIfPrimary(*this, "BltFast", false);
    return result;
}
