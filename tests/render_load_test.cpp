// SPDX-License-Identifier: MIT
// render_load_test.cpp -- pictures into the atlas and the backdrop, from fixture files made here
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model/mainm.h"
#include "platform/error.h"
#include "platform/testing/testing.h"
#include "render/atlas.h"
#include "render/directx.h"
#include "tests/harness.h"

using namespace MainM;

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// A 24-bit bottom-up Windows bitmap, written byte by byte.
std::vector<uint8_t> BmpBytes(int32_t w, int32_t h,
                              const std::function<Rgb(int32_t, int32_t)>& at) {
    // Each row of a bitmap is padded to a multiple of four bytes: a width of 237 needs 711 bytes
    // and takes 712.
    const int32_t rowBytes = (3 * w + 3) / 4 * 4;
    const uint32_t imageBytes = static_cast<uint32_t>(rowBytes * h);
    std::vector<uint8_t> out;
    // Both helpers write the low byte first, the byte order of the format, whatever the machine's
    // own order is.
    auto put16 = [&out](uint32_t v) {
        out.push_back(v & 0xFF);
        out.push_back((v >> 8) & 0xFF);
    };
    auto put32 = [&put16](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    // The file header takes 14 bytes and the information header 40, so the pixels start at byte 54
    // and the file size is 54 plus the image.
    put32(54 + imageBytes);
    put32(0);
    put32(54);
    put32(40);
    put32(static_cast<uint32_t>(w));
    // A positive height declares the rows bottom-up, which the loop below must match by writing
    // the last row first.
    put32(static_cast<uint32_t>(h));
    put16(1);
    put16(24);
    put32(0);
    put32(imageBytes);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (int32_t y = h - 1; y >= 0; --y) {
        for (int32_t x = 0; x < w; ++x) {
            Rgb p = at(x, y);
            // The format stores blue, green, red, in the reverse order of Rgb.
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        for (int32_t pad = 3 * w; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps each byte as it is; in text mode Windows would put a carriage return
    // before every byte of value 10. The stream makes no folder, so the parent must exist.
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The 24-bit colour that converts to exactly this RGB565 value.
Rgb Widen(uint16_t v) {
    // The low bits are left at zero, so cutting each channel back to 5, 6 and 5 bits returns the
    // same value: 0x0841 widens to (8, 8, 8) and converts back to 0x0841.
    return Rgb{static_cast<uint8_t>((v >> 11) << 3), static_cast<uint8_t>(((v >> 5) & 63) << 2),
               static_cast<uint8_t>((v & 31) << 3)};
}

// Pixel (x, y) of fixture picture number `picture` (1..7): the number, x and the low
// bits of y, so every loaded pixel tells which picture and column it came from. A
// sprinkle of black pixels must leave the target as it was.
uint16_t FixturePixel(int32_t picture, int32_t x, int32_t y) {
    // The first such pixel is (5, 1), the next one to its right (18, 1).
    if (x % 13 == 5 && y % 3 == 1) return 0;
    // The picture number takes the top three bits, x the next ten and y the low three. Pixel (3,
    // 9) of picture 2 is 0x4000 + 0x18 + 1 = 0x4019. With a number of at least 1 the value is
    // never 0, so black comes only from the sprinkle.
    return static_cast<uint16_t>((picture << 13) | ((x & 0x3FF) << 3) | (y & 7));
}

constexpr uint16_t Sentinel = 1;  // no fixture pixel has picture number 0

struct Load {
    // The name as the game spells it, with a backslash; path is where the test writes the same
    // file.
    const char* name;
    const char* path;
    int32_t picture, width, height;  // the fixture file
    bool backdrop;
    int32_t destX, destY, srcX, srcY, w, h;
};

// The regions in the atlas do not overlap, so each pixel has one expected source. abc.jpg is read
// from column 11 on: 11 + 600 = 611 uses it up to its right edge.
const Load Loads[] = {
    {"images\\alltiles.bmp", "images/alltiles.bmp", 1, 400, 200, false, 0, 0, 0, 0, 400, 200},
    {"images\\gameover.bmp", "images/gameover.bmp", 2, 237, 40, false, 0, 200, 0, 0, 237, 40},
    {"images\\pelloranDX.bmp", "images/pelloranDX.bmp", 3, 223, 40, false, 240, 200, 0, 0, 223, 40},
    {"images\\abc.jpg", "images/abc.jpg", 4, 611, 40, false, 0, 240, 11, 0, 600, 40},
    {"images\\123.jpg", "images/123.jpg", 5, 244, 40, false, 0, 280, 0, 0, 244, 40},
    {"images\\123b.jpg", "images/123b.jpg", 6, 244, 40, false, 0, 320, 0, 0, 244, 40},
    {"images\\back.jpg", "images/back.jpg", 7, 800, 600, true, 0, 0, 0, 0, 800, 600},
};

class LoadTest : public Harness::GameTest {
  protected:
    void SetUp() override {
        Harness::FreshProcess(false);
        // The fixtures are written to relative paths, and an output stream does not make the
        // folder for them.
        std::filesystem::create_directory("images");
        Harness::InitDisplay();
    }
    // The loader picks the decoder by the file's content, so a bitmap serves for
    // the game's JPEG names too.
    static void WriteFixture(const Load& l) {
        WriteFile(l.path, BmpBytes(l.width, l.height, [&l](int32_t x, int32_t y) {
                      return Widen(FixturePixel(l.picture, x, y));
                  }));
    }
    static void FillSentinel(DirectDrawSurface7& s) {
        for (int32_t y = 0; y < s.Height(); ++y)
            for (int32_t x = 0; x < s.Width(); ++x) s.SetPixel(x, y, Sentinel);
    }
};

TEST_F(LoadTest, EveryPictureLandsInItsRegionAndNothingElseIsWritten) {
    for (const Load& l : Loads) WriteFixture(l);
    // Both surfaces are filled before the load, so a pixel that was skipped still shows the
    // sentinel and can be told from one that was written.
    FillSentinel(*atlasSurface);
    FillSentinel(*backdropSurface);
    LoadGraphics();

    std::vector<bool> loaded(1000 * 1000, false);
    for (const Load& l : Loads) {
        DirectDrawSurface7& target = l.backdrop ? *backdropSurface : *atlasSurface;
        for (int32_t dy = 0; dy < l.h; ++dy)
            for (int32_t dx = 0; dx < l.w; ++dx) {
                uint16_t want = FixturePixel(l.picture, l.srcX + dx, l.srcY + dy);
                // A black source pixel is not copied, so the sentinel must still be there.
                if (want == 0) want = Sentinel;
                ASSERT_EQ(target.GetPixel(l.destX + dx, l.destY + dy), want)
                    << l.name << " at (" << dx << ", " << dy << ")";
                if (!l.backdrop) loaded[(l.destY + dy) * 1000 + l.destX + dx] = true;
            }
    }
    for (int32_t y = 0; y < 1000; ++y)
        for (int32_t x = 0; x < 1000; ++x) {
            // What remains includes the gaps between the regions, such as columns 237 to 239
            // beside the game-over picture, so a copy that is a pixel too wide is caught.
            if (loaded[y * 1000 + x]) continue;
            ASSERT_EQ(atlasSurface->GetPixel(x, y), Sentinel) << "(" << x << ", " << y << ")";
        }

    // The back buffer's key is set, one scene is composed and none is shown.
    EXPECT_TRUE(backSurface->HasColorKey());
    EXPECT_EQ(backSurface->ColorKey(), 0);
    EXPECT_EQ(flickerCounter, 1);
    EXPECT_EQ(Testing::FlipCount(), 0u);
}

TEST_F(LoadTest, MissingBackdropEndsTheLoadAfterTheAtlasPictures) {
    for (const Load& l : Loads)
        if (!l.backdrop) WriteFixture(l);
    try {
        LoadGraphics();
        FAIL() << "no error";
    } catch (const PelloranError& e) {
        // The message names the file as it was looked for: its whole path.
        const std::string tried =
            Harness::Shown((std::filesystem::current_path() / "images/back.jpg").string());
        // rfind with position 0 tests whether the message starts with this text. The reason after
        // the colon is left open.
        EXPECT_EQ(std::string(e.what()).rfind("cannot load " + tried + ": ", 0), 0u) << e.what();
    }
    // This is the first pixel of the last atlas picture. It was loaded before the backdrop failed,
    // and the failure does not undo it.
    EXPECT_EQ(atlasSurface->GetPixel(0, 320), FixturePixel(6, 0, 0));
    EXPECT_EQ(Testing::FlipCount(), 0u);
}

// Tiles too small for the board are refused by name; the board's art alone is enough.
TEST_F(LoadTest, TilesSmallerThanTheBoardNeedsAreRefused) {
    // All the other pictures are present and whole, so only the size of the tiles can decide the
    // result.
    for (const Load& l : Loads) WriteFixture(l);
    const std::string tried =
        Harness::Shown((std::filesystem::current_path() / "images/alltiles.bmp").string());
    const struct {
        int32_t w, h;
        bool loads;
    } cases[] = {{1, 1, false}, {319, 200, false}, {400, 159, false}, {320, 160, true}};
    // Two cases miss by one pixel in one direction while the other is large enough, so each limit
    // is tested alone. The accepted 320 x 160 is still smaller than the 400 x 200 region, so the
    // copy has to stop at the picture's edge.
    for (const auto& c : cases) {
        WriteFile("images/alltiles.bmp", BmpBytes(c.w, c.h, [](int32_t x, int32_t y) {
                      return Widen(FixturePixel(1, x, y));
                  }));
        if (c.loads) {
            EXPECT_NO_THROW(LoadGraphics()) << c.w << " x " << c.h;
            continue;
        }
        try {
            LoadGraphics();
            // Unlike FAIL, this does not leave the test, so the remaining sizes are still tried.
            ADD_FAILURE() << c.w << " x " << c.h << " was taken";
        } catch (const PelloranError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "cannot load " + tried + ": the picture is " + std::to_string(c.w) + " x " +
                          std::to_string(c.h) +
                          " pixels, smaller than the 320 x 160 the game needs of it");
        }
    }
}

TEST_F(LoadTest, RegionIsClippedToThePictureAndTheTargetAndSkipsWhatConvertsToBlack) {
    // Picture 20 x 16. Row 2 holds black, a dark pixel that truncates to 0 in RGB565,
    // and dark pixels that do not.
    auto picture = [](int32_t x, int32_t y) -> Rgb {
        if (y == 2 && x == 3) return Rgb{0, 0, 0};
        // Each channel is below its smallest step in RGB565, 8 for red and blue and 4 for green,
        // so the pixel becomes 0 and must be skipped although it is not black in the file.
        if (y == 2 && x == 4) return Rgb{7, 3, 7};
        if (y == 2 && x == 5) return Rgb{8, 0, 0};
        if (y == 2 && x == 6) return Rgb{0, 4, 0};
        // x + 1 and y + 1 sit in separate bits, as y + 1 is at most 16 and x starts at bit 6.
        // Every such pixel is therefore distinct and none is 0.
        return Widen(static_cast<uint16_t>(((x + 1) << 6) | (y + 1)));
    };
    WriteFile("images/fixture.bmp", BmpBytes(20, 16, picture));
    auto converted = [&picture](int32_t x, int32_t y) {
        Rgb p = picture(x, y);
        return static_cast<uint16_t>(((p.r >> 3) << 11) | ((p.g >> 2) << 5) | (p.b >> 3));
    };
    // Checks the fixture itself: these two pixels are the darkest red and green that survive
    // conversion, so they must be copied.
    ASSERT_EQ(converted(5, 2), 0x0800);
    ASSERT_EQ(converted(6, 2), 0x0020);

    struct Case {
        int32_t destX, destY, srcX, srcY, w, h;
    };
    const Case cases[] = {
        {5, 6, 2, 1, 10, 8},     // wholly inside both
        {55, 35, 0, 0, 10, 10},  // past the target's right and bottom edges
        {-3, -2, 0, 0, 10, 10},  // past its left and top edges
        {0, 0, 12, 10, 20, 20},  // more than the picture holds
        {0, 0, -4, -3, 10, 10},  // starting left of and above the picture
    };
    for (const Case& c : cases) {
        DirectDrawSurface7 target(60, 40, false);
        FillSentinel(target);
        LoadImageInto("images\\fixture.bmp", target, c.destX, c.destY, c.srcX, c.srcY, c.w, c.h);
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 60; ++x) {
                const int32_t rx = x - c.destX, ry = y - c.destY;
                // Clipping at the top or left must not shift the picture. With the source starting
                // at (-4, -3), target pixel (4, 3) shows picture pixel (0, 0), and the four
                // columns and three rows before it stay untouched.
                const int32_t sx = c.srcX + rx, sy = c.srcY + ry;
                uint16_t want = Sentinel;
                // A pixel is expected to change only when it lies inside the region, inside the 20
                // x 16 picture, and does not convert to 0. Going through the whole target also
                // catches writes outside the region.
                if (rx >= 0 && rx < c.w && ry >= 0 && ry < c.h && sx >= 0 && sx < 20 && sy >= 0 &&
                    sy < 16 && converted(sx, sy) != 0)
                    want = converted(sx, sy);
                ASSERT_EQ(target.GetPixel(x, y), want)
                    << "case dest (" << c.destX << ", " << c.destY << ") src (" << c.srcX << ", "
                    << c.srcY << ") at (" << x << ", " << y << ")";
            }
    }
}

TEST_F(LoadTest, UnreadablePictureRaisesTheErrorNamingTheFile) {
    // 54 bytes of headers and 8 rows of 24 bytes make 246 bytes. The cut file keeps 30 of them and
    // so ends inside the information header.
    const std::vector<uint8_t> good = BmpBytes(8, 8, [](int32_t, int32_t) { return Rgb{9, 9, 9}; });
    struct Case {
        const char* name;
        const char* path;
        std::vector<uint8_t> bytes;
        // Tells the missing file from the empty one, as both have no bytes.
        bool create;
    };
    const std::string text = "this is not a picture\n";
    const Case cases[] = {
        {"images\\missing.bmp", "images/missing.bmp", {}, false},
        {"images\\notes.jpg", "images/notes.jpg", {text.begin(), text.end()}, true},
        {"images\\empty.bmp", "images/empty.bmp", {}, true},
        {"images\\cut.bmp", "images/cut.bmp", {good.begin(), good.begin() + 30}, true},
    };
    for (const Case& c : cases) {
        if (c.create) WriteFile(c.path, c.bytes);
        DirectDrawSurface7 target(16, 16, false);
        FillSentinel(target);
        try {
            LoadImageInto(c.name, target, 0, 0, 0, 0, 8, 8);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const PelloranError& e) {
            const std::string prefix =
                "cannot load " +
                Harness::Shown((std::filesystem::current_path() / c.path).string()) + ": ";
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
            // Something must follow the prefix, so that the player learns the reason as well as
            // the file.
            EXPECT_GT(message.size(), prefix.size()) << c.name << ": no reason given";
        }
        // A failed load must leave the target exactly as it was, with no part of the picture
        // copied.
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x) ASSERT_EQ(target.GetPixel(x, y), Sentinel) << c.name;
    }
}

}  // namespace
