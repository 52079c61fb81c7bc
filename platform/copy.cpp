// copy.cpp -- Blt and BltFast: one copy policy for plain, keyed and stretched copies
#include <algorithm>
#include <cstring>
#include <vector>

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

void CopyUnscaled(DirectDrawSurface7& dst, const Clip& c, SourceView src, bool keyed,
                  uint16_t key) {
    uint16_t* pixels = dst.Pixels();
    const int64_t pitch = dst.PitchPixels();
    const size_t n = static_cast<size_t>(c.right - c.left);
    for (int32_t y = c.top; y < c.bottom; ++y) {
        uint16_t* out = pixels + y * pitch + c.left;
        const uint16_t* in = src.pixels + (c.offsetY + (y - c.top)) * src.pitch + c.offsetX;
        if (!keyed) {
            std::memcpy(out, in, n * sizeof(uint16_t));
            continue;
        }
        for (size_t x = 0; x < n; ++x)
            if (in[x] != key) out[x] = in[x];
    }
}

// Nearest neighbour with exact integer arithmetic: the destination pixel at offset dx
// from the destination rectangle's left edge takes the source pixel at offset
// floor(dx * srcW / dstW) from the source rectangle's left edge, and likewise in y. The
// mapping is made from the unclipped rectangle, so a clipped copy shows exactly the
// pixels that the unclipped copy would have shown there.
void CopyStretched(DirectDrawSurface7& dst, const Clip& c, SourceView src, int64_t srcW,
                   int64_t srcH, int64_t dstW, int64_t dstH, bool keyed, uint16_t key) {
    uint16_t* pixels = dst.Pixels();
    const int64_t pitch = dst.PitchPixels();
    std::vector<int64_t> column(static_cast<size_t>(c.right - c.left));
    for (size_t i = 0; i < column.size(); ++i)
        column[i] = ((c.offsetX + static_cast<int64_t>(i)) * srcW) / dstW;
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
int32_t Copy(DirectDrawSurface7& dst, const Area& d, DirectDrawSurface7* src, const RECT& s,
             bool keyed) {
    if (!src) return DDERR_INVALIDPARAMS;
    if (s.left < 0 || s.top < 0 || s.left >= s.right || s.top >= s.bottom ||
        s.right > src->Width() || s.bottom > src->Height())
        return DDERR_INVALIDRECT;
    if (d.left >= d.right || d.top >= d.bottom) return DDERR_INVALIDRECT;
    if (keyed && !src->HasColorKey()) return DDERR_NOCOLORKEY;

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

    // A copy within one surface reads from a snapshot of its source rectangle, so that
    // overlapping rectangles copy what was there before.
    std::vector<uint16_t> snapshot;
    SourceView view{src->Pixels() + static_cast<int64_t>(s.top) * src->PitchPixels() + s.left,
                    src->PitchPixels()};
    if (src == &dst) {
        snapshot.resize(static_cast<size_t>(srcW * srcH));
        for (int64_t y = 0; y < srcH; ++y)
            std::memcpy(&snapshot[static_cast<size_t>(y * srcW)], view.pixels + y * view.pitch,
                        static_cast<size_t>(srcW) * sizeof(uint16_t));
        view = SourceView{snapshot.data(), srcW};
    }

    const uint16_t key = src->ColorKey();
    if (srcW == dstW && srcH == dstH)
        CopyUnscaled(dst, c, view, keyed, key);
    else
        CopyStretched(dst, c, view, srcW, srcH, dstW, dstH, keyed, key);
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
