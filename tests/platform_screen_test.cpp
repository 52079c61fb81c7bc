// SPDX-License-Identifier: MIT
// platform_screen_test.cpp -- the window back end's screen on a fake clock: pacing, pictures,
// scaling, keys
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/commands.h"
#include "model/mainm.h"
#include "model/spawn.h"
#include "platform/ddraw.h"
#include "platform/testing/testing.h"
#include "platform/window/screen/fit.h"
#include "render/atlas.h"
#include "render/directx.h"
#include "tests/harness.h"

namespace {

using namespace MainM;
using Testing::ScreenProbe::PictureArea;

constexpr int64_t Second = 1'000'000'000;
constexpr int64_t Start = 1000 * Second;

// Flip n after the first is due n sixtieths of a second after it.
int64_t Due(int64_t n) {
    return n * Second / 60;
}

// The most pictures within any one sixtieth of a second.
size_t MostWithinAFrame(const std::vector<int64_t>& times) {
    size_t most = 0;
    for (size_t i = 0; i < times.size(); ++i) {
        size_t j = i;
        while (j < times.size() && times[j] - times[i] < Second / 60) ++j;
        most = std::max(most, j - i);
    }
    return most;
}

// The window back end over SDL's dummy video driver, on a fake clock. Enlarged by whole
// factors only, on its 1024 x 768 desktop the picture sits at 192, 144 at its own size, each
// of its pixels one of the screen's.
class ScreenTest : public Harness::WindowGameTest {
  protected:
    void SetUp() override {
        Harness::WindowGameTest::SetUp();
        SetScaling(Scaling::Whole);
        Testing::ScreenProbe::UseFakeClock(Start);
    }
    // A frame of one colour (0x00BBGGRR) flipped onto the screen; returns the clock after it.
    int64_t FlipColour(int32_t colour) {
        backSurface->SetFillColor(colour);
        backSurface->SetForeColor(colour);
        backSurface->DrawBox(0, 0, 640, 480);
        primarySurface->Flip(nullptr, DDFLIP_WAIT);
        return Testing::ScreenProbe::Now();
    }
    // The events taken in as the game's loop takes them: the intake, the player's commands
    // done, and the next intake, which answers them.
    static void Play() {
        DoEvents();
        TakePlayerCommands();
        DoEvents();
    }
    // What the screen shows at (x, y) of the picture, as 0xRRGGBB.
    uint32_t Shown(int32_t x, int32_t y) {
        const PictureArea a = Testing::ScreenProbe::CurrentPictureArea();
        uint32_t rgb = 0;
        EXPECT_TRUE(Testing::ScreenProbe::ScreenPixel(a.x + x * a.factor, a.y + y * a.factor, rgb));
        return rgb;
    }
};

TEST_F(ScreenTest, FlipsFollowAFixedScheduleThatADelayDoesNotShift) {
    InitDirectX();
    const int64_t first = FlipColour(0x000000);
    EXPECT_EQ(first, Start);  // the first flip shows at once and starts the schedule
    for (int64_t n = 1; n <= 4; ++n) EXPECT_EQ(FlipColour(0x0000FF * (n % 2)) - first, Due(n));

    // One and a half frames of work: that flip is late, the next one is on time again.
    Testing::ScreenProbe::AdvanceClock(25'000'000);
    EXPECT_EQ(FlipColour(0xFF) - first, Due(4) + 25'000'000);
    EXPECT_EQ(FlipColour(0) - first, Due(6));

    // A stall of six frames starts the schedule afresh from the late flip.
    Testing::ScreenProbe::AdvanceClock(100'000'000);
    const int64_t late = FlipColour(0xFF);
    EXPECT_EQ(late - first, Due(6) + 100'000'000);
    for (int64_t n = 1; n <= 3; ++n) EXPECT_EQ(FlipColour(0xFF * (n % 2)) - late, Due(n));

    // Ten seconds of play run at 60 Hz exactly, the clock's drift included.
    const int64_t before = Testing::ScreenProbe::Now();
    for (int n = 0; n < 600; ++n) primarySurface->Flip(nullptr, DDFLIP_WAIT);
    EXPECT_EQ(Testing::ScreenProbe::Now() - before, 10 * Second);
    EXPECT_TRUE(Testing::ScreenProbe::TakeRests().empty());  // a desktop never rests
}

// In a page, a game whose pictures stay the same wakes once for four frames; every frame still
// runs, none before it is due and none more than three frames late. A new picture, or the
// player, ends the rest; a player who acted before it keeps it from beginning.
TEST_F(ScreenTest, AtRestFramesRunInBatchesUntilAPictureChangesOrThePlayerActs) {
    Testing::ScreenProbe::RestInBatches(4);
    InitDirectX();
    const int64_t first = FlipColour(0x0000FF);
    int64_t n = 1;
    // Half a second of unchanged pictures before the first rest.
    for (; n < 30; ++n) EXPECT_EQ(FlipColour(0x0000FF) - first, Due(n));
    EXPECT_TRUE(Testing::ScreenProbe::TakeRests().empty());
    // Flip 30 rests until flip 34 is due; 31 to 33 then come at once, 34 on time, and so on.
    for (; n < 70; ++n) EXPECT_EQ(FlipColour(0x0000FF) - first, Due(34 + (n - 30) / 4 * 4)) << n;
    EXPECT_EQ(Testing::ScreenProbe::TakeRests().size(), 10u);
    const uint64_t sent = Testing::ScreenProbe::PicturesSent();

    // The player acts 0.6 frames after flip 71 was due: flip 70's rest ends then, 71 follows at
    // once, 72 is on time and rests again.
    const int64_t acts = first + Due(71) + Second / 100;
    Testing::ScreenProbe::PlayerActsAt(acts);
    EXPECT_EQ(FlipColour(0x0000FF), acts);
    EXPECT_EQ(FlipColour(0x0000FF), acts);
    EXPECT_EQ(FlipColour(0x0000FF) - first, Due(76));
    EXPECT_EQ(Testing::ScreenProbe::TakeRests().size(), 2u);

    // A new picture goes out on time, and the next half second runs frame by frame.
    for (n = 73; n < 76; ++n) EXPECT_EQ(FlipColour(0x0000FF) - first, Due(76));
    EXPECT_EQ(FlipColour(0x00FF00) - first, Due(76));
    EXPECT_EQ(Testing::ScreenProbe::PicturesSent(), sent + 1);
    for (n = 77; n < 106; ++n) EXPECT_EQ(FlipColour(0x00FF00) - first, Due(n));
    EXPECT_TRUE(Testing::ScreenProbe::TakeRests().empty());

    // An event that came while a flip waited is taken in before any rest.
    Testing::WindowProbe::PushExposed();
    EXPECT_EQ(FlipColour(0x00FF00) - first, Due(106));
    EXPECT_TRUE(Testing::ScreenProbe::TakeRests().empty());
    DoEvents();
    EXPECT_EQ(FlipColour(0x00FF00) - first, Due(111));
    EXPECT_EQ(Testing::ScreenProbe::TakeRests().size(), 1u);
}

TEST_F(ScreenTest, AnUnchangedFrameIsNotSentAndAnExposedWindowIsRepainted) {
    InitDirectX();
    FlipColour(0x0000FF);
    const uint64_t sent = Testing::ScreenProbe::PicturesSent();
    FlipColour(0x0000FF);
    FlipColour(0x0000FF);
    EXPECT_EQ(Testing::ScreenProbe::PicturesSent(), sent);
    EXPECT_EQ(Shown(320, 240), 0xFF0000u);

    Testing::ScreenProbe::SpoilScreen();
    EXPECT_EQ(Shown(320, 240), 0xFF00FFu);
    Testing::WindowProbe::PushExposed();
    DoEvents();
    EXPECT_EQ(Testing::ScreenProbe::PicturesSent(), sent + 1);
    EXPECT_EQ(Shown(320, 240), 0xFF0000u);
    uint32_t border = 0;
    ASSERT_TRUE(Testing::ScreenProbe::ScreenPixel(0, 0, border));
    EXPECT_EQ(border, 0u);

    // A changed part goes out, and only that part is new on the screen.
    backSurface->SetFillColor(0x0000FF);
    backSurface->SetForeColor(0x0000FF);
    backSurface->DrawBox(0, 0, 640, 480);
    backSurface->SetFillColor(0x00FF00);
    backSurface->DrawBox(10, 20, 30, 40);
    primarySurface->Flip(nullptr, DDFLIP_WAIT);
    EXPECT_EQ(Testing::ScreenProbe::PicturesSent(), sent + 2);
    EXPECT_EQ(Shown(15, 25), 0x00FF00u);
    EXPECT_EQ(Shown(320, 240), 0xFF0000u);
}

// Minimised, the game's frames run on, on their schedule, and nothing is made of them: not a
// row compared, no picture sent. Restored, the latest one is painted whole.
TEST_F(ScreenTest, AMinimisedWindowIsSentNothingAndRestoredItShowsTheLatestPicture) {
    InitDirectX();
    const int64_t first = FlipColour(0x0000FF);
    Testing::WindowProbe::PushMinimised();
    DoEvents();
    const uint64_t sent = Testing::ScreenProbe::PicturesSent();
    const uint64_t rows = Testing::ScreenProbe::RowsCompared();
    for (int64_t n = 1; n <= 10; ++n)
        EXPECT_EQ(FlipColour(n % 2 ? 0x00FF00 : 0xFFFFFF) - first, Due(n));
    // Drawing straight onto the visible picture, as a ball's grow-in does, waits for nothing.
    primarySurface->SetFillColor(0x00FF00);
    primarySurface->SetForeColor(0x00FF00);
    primarySurface->DrawBox(0, 0, 20, 20);
    DoEvents();
    EXPECT_EQ(Testing::ScreenProbe::Now() - first, Due(10));
    EXPECT_EQ(Testing::ScreenProbe::PicturesSent(), sent);
    EXPECT_EQ(Testing::ScreenProbe::RowsCompared(), rows);
    EXPECT_EQ(Shown(320, 240), 0xFF0000u);

    Testing::ScreenProbe::SpoilScreen();
    Testing::WindowProbe::PushRestored();
    DoEvents();
    EXPECT_EQ(Testing::ScreenProbe::PicturesSent(), sent + 1);
    EXPECT_EQ(Shown(320, 240), 0xFFFFFFu);
    EXPECT_EQ(Shown(10, 10), 0x00FF00u);
    uint32_t border = 0;
    ASSERT_TRUE(Testing::ScreenProbe::ScreenPixel(0, 0, border));
    EXPECT_EQ(border, 0u);
    EXPECT_EQ(FlipColour(0x0000FF) - first, Due(11));
    EXPECT_EQ(Testing::ScreenProbe::PicturesSent(), sent + 2);
    EXPECT_EQ(Shown(320, 240), 0xFF0000u);
}

TEST_F(ScreenTest, AFrameDrawnAgainCostsNothingAndAMovedSpriteComparesOnlyItsRows) {
    InitDirectX();
    DirectDrawSurface7 backdrop(64, 48, false), sprite(16, 16, false);
    backdrop.SetFillColor(0xFF0000);
    backdrop.SetForeColor(0xFF0000);
    backdrop.DrawBox(0, 0, 64, 48);
    sprite.SetColorKey(DDCKEY_SRCBLT, DDCOLORKEY{0, 0});
    sprite.SetFillColor(0x0000FF);
    sprite.DrawBox(2, 2, 14, 14);
    // As the game draws a frame: the backdrop over everything, sprites, the cursor last.
    const auto frame = [&](int32_t x, int32_t y) {
        backSurface->Blt(RECT{0, 0, 640, 480}, &backdrop, RECT{0, 0, 64, 48}, DDBLT_WAIT);
        for (int32_t i = 0; i < 20; ++i)
            backSurface->BltFast(30 * i, 200, &sprite, RECT{0, 0, 16, 16}, DDBLTFAST_SRCCOLORKEY);
        backSurface->BltFast(x, y, &sprite, RECT{0, 0, 16, 16}, DDBLTFAST_SRCCOLORKEY);
        primarySurface->Flip(nullptr, DDFLIP_WAIT);
    };
    frame(100, 100);
    frame(100, 100);  // both buffers hold it now
    const uint64_t run = Testing::DrawingCallsRun(), rows = Testing::ScreenProbe::RowsCompared(),
                   sent = Testing::ScreenProbe::PicturesSent();
    for (int n = 0; n < 10; ++n) frame(100, 100);
    EXPECT_EQ(Testing::DrawingCallsRun(), run);
    EXPECT_EQ(Testing::ScreenProbe::RowsCompared(), rows);
    EXPECT_EQ(Testing::ScreenProbe::PicturesSent(), sent);

    // The sprite's rows where it was and where it is now.
    frame(300, 350);
    EXPECT_EQ(Testing::ScreenProbe::RowsCompared() - rows, 32u);
    EXPECT_EQ(Testing::ScreenProbe::PicturesSent(), sent + 1);
    EXPECT_EQ(Shown(308, 358), 0xFF0000u);
    EXPECT_EQ(Shown(108, 108), 0x0000FFu);
    EXPECT_EQ(Shown(8, 208), 0xFF0000u);
}

TEST_F(ScreenTest, DrawingOntoTheScreenGoesOutAtMostOncePerFrameAndBeforeEveryWait) {
    InitDirectX();
    SurfacePtr green = std::make_unique<DirectDrawSurface7>(8, 8, false);
    green->SetFillColor(0x00FF00);
    green->SetForeColor(0x00FF00);
    green->DrawBox(0, 0, 8, 8);
    const RECT all{0, 0, 8, 8};
    FlipColour(0x202020);
    Testing::ScreenProbe::TakePresentTimes();

    // A burst of copies just after a flip: none goes out on its own.
    for (int32_t k = 0; k < 11; ++k)
        primarySurface->Blt(RECT{100 + k, 100, 110 + k, 110}, green.get(), all, 0);
    EXPECT_TRUE(Testing::ScreenProbe::TakePresentTimes().empty());
    EXPECT_NE(Shown(105, 105), 0x00FF00u);

    // Each place the game waits shows them first: the flip's wait, a read of the mouse, the
    // window system's event wait.
    const int64_t flipped = Testing::ScreenProbe::Now();
    FlipColour(0xFF);
    std::vector<int64_t> times = Testing::ScreenProbe::TakePresentTimes();
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0], flipped);
    EXPECT_EQ(times[1] - times[0], Due(1));

    primarySurface->Blt(RECT{200, 200, 210, 210}, green.get(), all, 0);
    Read();
    EXPECT_EQ(Shown(205, 205), 0x00FF00u);
    primarySurface->Blt(RECT{300, 300, 310, 310}, green.get(), all, 0);
    WaitForEvent();
    EXPECT_EQ(Shown(305, 305), 0x00FF00u);

    // A copy a frame after the last picture goes out at once.
    Testing::ScreenProbe::AdvanceClock(Due(1));
    Testing::ScreenProbe::TakePresentTimes();
    primarySurface->Blt(RECT{400, 400, 410, 410}, green.get(), all, 0);
    const std::vector<int64_t> once = Testing::ScreenProbe::TakePresentTimes();
    ASSERT_EQ(once.size(), 1u);
    EXPECT_EQ(Shown(405, 405), 0x00FF00u);
    // The next copy at once waits for the next frame, even when the game waits at once.
    primarySurface->Blt(RECT{420, 400, 430, 410}, green.get(), all, 0);
    Read();
    times = Testing::ScreenProbe::TakePresentTimes();
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0] - once[0], Due(1));
    EXPECT_EQ(Shown(425, 405), 0x00FF00u);

    // However the game draws and flips, no three pictures come within one frame.
    for (int32_t n = 0; n < 30; ++n) {
        for (int32_t k = 0; k <= n % 3; ++k) {
            primarySurface->Blt(RECT{20 * k, 20 * n, 20 * k + 8, 20 * n + 8}, green.get(), all, 0);
            Testing::ScreenProbe::AdvanceClock(Due(1) * (n % 4) / 3);
        }
        if (n % 5 == 0) Read();
        FlipColour(0xFF * (n % 2));
    }
    EXPECT_LE(MostWithinAFrame(Testing::ScreenProbe::TakePresentTimes()), 2u);
}

TEST_F(ScreenTest, TheLastGrowInSizeStaysOnTheScreenUntilTheNextFrameIsDue) {
    Harness::InitDisplayAndGraphics();
    InitBoardColours();
    FlipColour(0x202020);
    // The spawn takes cell 40 (the middle); a coloured ball of value 3.
    Harness::ScriptRandom({Harness::Pick(40, 81), Harness::Pick(2, 8)});
    struct Seen {
        int64_t time;
        uint32_t edge, middle;
    };
    std::vector<Seen> seen;
    // The last copy is 29 x 29 around the middle of the 39 x 39 sprite square at (304, 224):
    // its edge ring lies 5 pixels in, where no smaller copy reaches.
    Testing::ScreenProbe::SetPictureHook([&](int64_t time) {
        seen.push_back({time, Shown(304 + 19, 224 + 5), Shown(323, 243)});
    });
    const int64_t flipped = Testing::ScreenProbe::Now();
    SpawnBall();
    EXPECT_TRUE(seen.empty());
    FlipColour(0);
    ASSERT_EQ(seen.size(), 2u);

    DirectDrawSurface7 expected(39, 39, false);
    expected.Blt(RECT{5, 5, 34, 34}, atlasSurface.get(), RECT{80, BallRowY, 119, BallRowY + 39},
                 DDBLT_KEYSRC);
    const auto rgb = [&](int32_t x, int32_t y) {
        const uint16_t p = expected.GetPixel(x, y);
        const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
        return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
    };
    EXPECT_EQ(seen[0].time, flipped);
    EXPECT_EQ(seen[0].edge, rgb(19, 5));
    EXPECT_EQ(seen[0].middle, rgb(19, 19));
    EXPECT_NE(seen[0].middle, 0u);
    // The frame after it replaces the whole picture only when it is due.
    EXPECT_EQ(seen[1].time - flipped, Due(1));
    EXPECT_EQ(seen[1].middle, 0u);
}

TEST_F(ScreenTest, LockedToA60HzDisplayFlipsTakeOneRefreshEach) {
    struct Case {
        const char* name;
        double hertz;
        bool vsync, waits;
        bool locked;        // after the flips
        int64_t refreshes;  // per flip, 0: not a whole number of them
    };
    const Case cases[] = {
        {"59.94 Hz with vsync", 60000.0 / 1001, true, true, true, 1},
        {"60.05 Hz with vsync", 60.05, true, true, true, 1},
        {"120 Hz with vsync", 120, true, true, true, 2},
        {"144 Hz with vsync", 144, true, true, false, 0},
        {"60 Hz claiming vsync that does not wait", 60, true, false, false, 0},
        {"60 Hz without vsync", 60, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LetGoOfTheWindow();
        Testing::ScreenProbe::UseFakeClock(Start);
        Testing::ScreenProbe::FakeDisplay(c.hertz, c.vsync, c.waits);
        InitDirectX();
        const int64_t refresh = static_cast<int64_t>(Second / c.hertz);
        // The first flips find out what the display does; the last 600 are looked at.
        for (int n = 0; n < 60; ++n) FlipColour(n % 2 ? 0xFF : 0);
        int64_t last = FlipColour(0);
        const int64_t first = last;
        bool even = true;
        for (int n = 1; n <= 600; ++n) {
            const int64_t now = FlipColour(n % 2 ? 0xFF : 0);
            even = even && now - last == c.refreshes * refresh;
            last = now;
        }
        EXPECT_EQ(Testing::ScreenProbe::LockedToDisplay(), c.locked);
        if (c.refreshes != 0) {
            EXPECT_TRUE(even) << "a flip skipped or doubled a refresh";
        } else {
            // The game's own 60 Hz, whatever the display.
            const double hertz = 600.0 * Second / static_cast<double>(last - first);
            EXPECT_NEAR(hertz, 60.0, 0.05);
        }
    }
}

TEST_F(ScreenTest, AltEnterSwitchesBetweenFullScreenAndAWindowKeepingThePicture) {
    InitDirectX();
    FlipColour(0x0000FF);
    EXPECT_TRUE(Testing::WindowProbe::IsFullScreenDesktop());
    const uint64_t flips = Testing::FlipCount();

    Testing::WindowProbe::PushKey(Testing::WindowProbe::Key::AltEnter);
    Play();
    EXPECT_FALSE(Testing::WindowProbe::IsFullScreenDesktop());
    int32_t w = 0, h = 0;
    ASSERT_TRUE(Testing::WindowProbe::WindowSize(w, h));
    EXPECT_EQ(w, 640);  // the largest whole factor that fits a 1024 x 768 desktop
    EXPECT_EQ(h, 480);
    EXPECT_EQ(Shown(320, 240), 0xFF0000u);

    // The player makes the window larger: the picture takes the new whole factor.
    Testing::WindowProbe::ResizeWindow(1400, 1000);
    DoEvents();
    const PictureArea a = Testing::ScreenProbe::CurrentPictureArea();
    EXPECT_EQ(a.factor, 2);
    EXPECT_EQ(a.x, 60);
    EXPECT_EQ(a.y, 20);
    EXPECT_EQ(Shown(320, 240), 0xFF0000u);

    // Enter alone does nothing; Alt+Enter goes back to full screen.
    Testing::WindowProbe::PushKey(Testing::WindowProbe::Key::Enter);
    Play();
    EXPECT_FALSE(Testing::WindowProbe::IsFullScreenDesktop());
    Testing::WindowProbe::PushKey(Testing::WindowProbe::Key::AltEnter);
    Play();
    EXPECT_TRUE(Testing::WindowProbe::IsFullScreenDesktop());
    EXPECT_EQ(Shown(320, 240), 0xFF0000u);
    EXPECT_EQ(Testing::FlipCount(), flips);
    EXPECT_EQ(Read().buttons[1], 0);
}

// During the game-over slide or a clearing the game takes in no events: a flip is the first
// to see the window's new size, and its picture is the whole one in the new place.
TEST_F(ScreenTest, AResizeThatAFlipSeesFirstShowsTheWholePicture) {
    InitDirectX();
    Testing::WindowProbe::PushKey(Testing::WindowProbe::Key::AltEnter);
    Play();
    FlipColour(0x0000FF);
    FlipColour(0x0000FF);
    Testing::WindowProbe::ResizeWindow(1400, 1000);
    backSurface->SetFillColor(0x00FF00);
    backSurface->DrawBox(10, 20, 30, 40);
    primarySurface->Flip(nullptr, DDFLIP_WAIT);
    const PictureArea a = Testing::ScreenProbe::CurrentPictureArea();
    EXPECT_EQ(a.factor, 2);
    EXPECT_EQ(a.x, 60);
    EXPECT_EQ(Shown(15, 25), 0x00FF00u);
    EXPECT_EQ(Shown(320, 240), 0xFF0000u);
    EXPECT_EQ(Shown(639, 479), 0xFF0000u);
}

// Fitted, the picture fills the window's letterbox where a graphics card's renderer puts it:
// every pixel of the window is the fit of the frame there, or black around it. Where the fit
// is a whole factor, the whole-factor picture; --scale whole takes the largest whole factor.
TEST_F(ScreenTest, FittedThePictureFillsTheLetterboxOfEveryWindow) {
    struct Case {
        int32_t width, height;
        Scaling scaling;
        PictureArea area;
    };
    const Case cases[] = {
        {1366, 768, Scaling::Fit, {1, 171, 0, 1024, 768}},
        {1600, 900, Scaling::Fit, {1, 200, 0, 1200, 900}},
        {1280, 1024, Scaling::Fit, {2, 0, 32, 1280, 960}},
        {1920, 1080, Scaling::Fit, {2, 240, 0, 1440, 1080}},
        {801, 599, Scaling::Fit, {1, 1, 0, 798, 599}},
        {700, 700, Scaling::Fit, {1, 0, 87, 700, 525}},
        {1366, 768, Scaling::Whole, {1, 363, 144, 640, 480}},
        {1920, 1080, Scaling::Whole, {2, 320, 60, 1280, 960}},
    };
    InitDirectX();
    Testing::WindowProbe::PushKey(Testing::WindowProbe::Key::AltEnter);
    Play();
    // Stripes and single pixels of many colours, where a misplaced filter shows at once.
    uint16_t* pixels = backSurface->Pixels();
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x)
            pixels[y * backSurface->PitchPixels() + x] =
                static_cast<uint16_t>((x * 2654435761u ^ y * 40503u) >> (x % 7 == 0 ? 3 : 11));
    std::vector<uint16_t> picture(pixels, pixels + 640 * 480);
    primarySurface->Flip(nullptr, DDFLIP_WAIT);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) +
                     (c.scaling == Scaling::Whole ? " whole" : " fitted"));
        SetScaling(c.scaling);
        Testing::WindowProbe::ResizeWindow(c.width, c.height);
        DoEvents();
        const PictureArea a = Testing::ScreenProbe::CurrentPictureArea();
        EXPECT_EQ(a.factor, c.area.factor);
        EXPECT_EQ(a.x, c.area.x);
        EXPECT_EQ(a.y, c.area.y);
        ASSERT_EQ(a.width, c.area.width);
        ASSERT_EQ(a.height, c.area.height);
        std::vector<uint32_t> fitted(static_cast<size_t>(a.width) * a.height);
        Platform::FitScratch scratch;
        Platform::FitRectBy(Platform::FitPath::Plain,
                            Platform::MakeFitPlan(640, 480, a.factor, a.width, a.height),
                            fitted.data(), a.width, picture.data(), 640,
                            Platform::PictureRect{0, 0, a.width, a.height}, scratch);
        int32_t wrong = 0;
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                const bool inside = x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
                const uint32_t want =
                    inside ? fitted[static_cast<size_t>((y - a.y) * a.width + x - a.x)] & 0xFFFFFF
                           : 0;
                uint32_t got = 0;
                ASSERT_TRUE(Testing::ScreenProbe::ScreenPixel(x, y, got));
                if (got != want && ++wrong <= 3)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << got << " not "
                                  << want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ScreenTest, EscapeReadsAsTheRightButtonForever) {
    InitDirectX();
    // The first press only asks; the second, within two seconds, ends the game.
    Testing::WindowProbe::PushKey(Testing::WindowProbe::Key::Escape);
    Play();
    EXPECT_EQ(Read().buttons[1], 0);
    Testing::WindowProbe::PushKey(Testing::WindowProbe::Key::Escape);
    Play();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Read().buttons[1], 0x80);
}

// A notice (here M's "Sound off") is drawn over the picture on the screen for two seconds and
// never into the frame the game composed; then the screen shows the frame alone again.
TEST_F(ScreenTest, ANoticeShowsOverThePictureForTwoSecondsAndNeverInTheFrame) {
    uint32_t now = 50000;
    Testing::WindowProbe::SetEventClock([&now] { return now; });
    InitDirectX();
    FlipColour(0xFFFFFF);
    // The row through the band below the board, where notices go: how much of it is not white.
    auto marked = [] {
        const auto a = Testing::ScreenProbe::CurrentPictureArea();
        int32_t n = 0;
        for (int32_t x = 0; x < 640; ++x) {
            uint32_t rgb = 0;
            EXPECT_TRUE(
                Testing::ScreenProbe::ScreenPixel(a.x + x * a.factor, a.y + 450 * a.factor, rgb));
            if (rgb != 0xFFFFFF) ++n;
        }
        return n;
    };
    ASSERT_EQ(marked(), 0);
    Testing::WindowProbe::PushKey(Testing::WindowProbe::Key::M);
    Play();
    EXPECT_GT(marked(), 100) << "no notice over the picture";
    for (int32_t x = 0; x < 640; ++x) ASSERT_EQ(primarySurface->GetPixel(x, 450), 0xFFFF) << x;
    FlipColour(0xFFFFFF);
    EXPECT_GT(marked(), 100) << "a flip of the same frame keeps the notice over it";
    now += 1999;
    DoEvents();
    EXPECT_GT(marked(), 100);
    now += 1;
    DoEvents();
    EXPECT_EQ(marked(), 0) << "the notice stayed past its two seconds";
}

// F1 opens the help card over the middle of the picture on the screen, never in the frame the
// game composed, for as long as the player likes; any key, button or tap closes it and does
// nothing else. '?' comes as text; the key that closes the card brings its '?' too, and that
// opens nothing. Shift alone (held for '?') closes nothing.
TEST_F(ScreenTest, TheHelpCardShowsOverThePictureUntilAKeyOrAClickClosesItAndDoesNothingElse) {
    uint32_t now = 50000;
    Testing::WindowProbe::SetEventClock([&now] { return now; });
    InitDirectX();
    FlipColour(0xFFFFFF);
    // The row through the picture's middle: how much of it is not white.
    auto marked = [this] {
        int32_t n = 0;
        for (int32_t x = 0; x < 640; ++x) n += Shown(x, 240) != 0xFFFFFF;
        return n;
    };
    using Testing::WindowProbe::NoticeShowing;
    using Testing::WindowProbe::PushKeyCode;
    ASSERT_EQ(marked(), 0);
    PushKeyCode(SDLK_F1, KMOD_NONE, true);
    Play();
    EXPECT_EQ(NoticeShowing(), HelpCard);
    EXPECT_GT(marked(), 100) << "no card over the picture";
    for (int32_t x = 0; x < 640; ++x) ASSERT_EQ(primarySurface->GetPixel(x, 240), 0xFFFF) << x;
    FlipColour(0xFFFFFF);
    now += 60000;
    Play();
    EXPECT_GT(marked(), 100) << "the card went by itself";

    PushKeyCode(SDLK_LSHIFT, KMOD_LSHIFT, true);
    Play();
    EXPECT_EQ(NoticeShowing(), HelpCard) << "Shift alone closed the card";
    PushKeyCode(SDLK_RETURN, KMOD_NONE, true);
    EXPECT_EQ(Read().buttons[0], 0) << "the Enter that closes the card clicked";
    PushKeyCode(SDLK_RETURN, KMOD_NONE, false);
    EXPECT_EQ(Read().buttons[0], 0);
    EXPECT_EQ(NoticeShowing(), "");
    EXPECT_EQ(marked(), 0) << "the card stayed on the screen";

    Testing::WindowProbe::PushText("?");
    Play();
    EXPECT_EQ(NoticeShowing(), HelpCard) << "'?' opens the card";
    PushKeyCode(SDLK_SLASH, KMOD_LSHIFT, true);
    Testing::WindowProbe::PushText("?");
    Play();
    EXPECT_EQ(NoticeShowing(), "") << "the '?' that closed the card opened it again";
    PushKeyCode(SDLK_SLASH, KMOD_LSHIFT, false);

    PushKeyCode(SDLK_F1, KMOD_NONE, true);
    Play();
    Testing::WindowProbe::PushButton(1, true);
    Testing::WindowProbe::PushButton(1, false);
    EXPECT_EQ(Read().buttons[1], 0) << "the click that closes the card ended the game";
    EXPECT_EQ(NoticeShowing(), "");
    PushKeyCode(SDLK_F1, KMOD_NONE, true);
    Play();
    Testing::WindowProbe::PushFinger(Testing::WindowProbe::Finger::Down, 0.5, 0.5);
    Testing::WindowProbe::PushFinger(Testing::WindowProbe::Finger::Up, 0.5, 0.5);
    EXPECT_EQ(Read().buttons[0], 0) << "the tap that closes the card clicked";
    EXPECT_EQ(NoticeShowing(), "");
}

// Escape's question is said in play and goes once answered or after its two seconds; N ends the
// game as the right button does. Once the game is over its question is gone: the offer of
// another game is said, N asks for one, and Escape leaves at once without asking.
TEST_F(ScreenTest, TheEscapeQuestionIsRightInEveryPhaseAndNEndsTheGameThenPlaysAgain) {
    uint32_t now = 50000;
    Testing::WindowProbe::SetEventClock([&now] { return now; });
    InitDirectX();
    using Testing::WindowProbe::Key;
    using Testing::WindowProbe::NoticeShowing;
    using Testing::WindowProbe::PushKey;
    using Testing::WindowProbe::PushKeyCode;

    PushKey(Key::Escape);
    Play();
    EXPECT_EQ(Read().buttons[1], 0);
    EXPECT_EQ(NoticeShowing(), EndQuestionNotice);
    now += 2000;
    Play();
    EXPECT_EQ(NoticeShowing(), "") << "the question outlived its time";

    // N is the right button while it is held.
    PushKeyCode(SDLK_n, KMOD_NONE, true);
    EXPECT_EQ(Read().buttons[1], 0x80);
    EXPECT_EQ(Read().buttons[1], 0x80);
    // Escape asked just before the game ended: the banners come with the offer, not the question.
    PushKey(Key::Escape);
    Play();
    EXPECT_EQ(NoticeShowing(), EndQuestionNotice);
    OfferAnotherGame(true);
    Play();
    EXPECT_EQ(NoticeShowing(), AnotherGameNotice);
    EXPECT_EQ(Read().buttons[1], 0) << "the N that ended the game leaves at the banners";
    PushKeyCode(SDLK_n, KMOD_NONE, false);
    Read();
    Play();
    EXPECT_FALSE(AnotherGameAsked());
    now += 2500;
    Play();
    EXPECT_EQ(NoticeShowing(), AnotherGameNotice) << "the offer is said for as long as it stands";
    // The volume said at the banners: the offer is said again after it.
    PushKeyCode(SDLK_MINUS, KMOD_NONE, true);
    PushKeyCode(SDLK_MINUS, KMOD_NONE, false);
    Play();
    EXPECT_EQ(NoticeShowing(), "Volume 90 %");
    now += 2000;
    Play();
    EXPECT_EQ(NoticeShowing(), AnotherGameNotice) << "the volume's notice took the offer away";
    // The help card opened and closed at the banners: the offer is said again after it.
    PushKeyCode(SDLK_F1, KMOD_NONE, true);
    Play();
    now += 2500;
    Play();
    PushKeyCode(SDLK_n, KMOD_NONE, true);
    Play();
    EXPECT_FALSE(AnotherGameAsked()) << "the N that closed the card asked for another game";
    PushKeyCode(SDLK_n, KMOD_NONE, false);
    EXPECT_EQ(NoticeShowing(), AnotherGameNotice);
    PushKeyCode(SDLK_n, KMOD_NONE, true);
    Play();
    EXPECT_TRUE(AnotherGameAsked());
    PushKeyCode(SDLK_n, KMOD_NONE, false);
    OfferAnotherGame(false);
    Play();
    EXPECT_EQ(NoticeShowing(), "") << "the offer stayed once answered";

    // The next game over: one Escape leaves, nothing asked.
    OfferAnotherGame(true);
    PushKey(Key::Escape);
    Play();
    EXPECT_EQ(Read().buttons[1], 0x80);
    EXPECT_EQ(NoticeShowing(), AnotherGameNotice);
}

// The answer to the question ends it at once: nothing is left over the banners.
TEST_F(ScreenTest, TheSecondEscapeTakesItsQuestionAway) {
    uint32_t now = 50000;
    Testing::WindowProbe::SetEventClock([&now] { return now; });
    InitDirectX();
    Testing::WindowProbe::PushKey(Testing::WindowProbe::Key::Escape);
    Play();
    now += 500;
    Testing::WindowProbe::PushKey(Testing::WindowProbe::Key::Escape);
    Play();
    EXPECT_EQ(Read().buttons[1], 0x80);
    EXPECT_EQ(Testing::WindowProbe::NoticeShowing(), "");
}

TEST_F(ScreenTest, WaitForEventSleepsAtMostAFrameAndTakesTheEventIn) {
    InitDirectX();
    Testing::WindowProbe::PushButton(0, true);
    WaitForEvent();
    EXPECT_EQ(Read().buttons[0], 0x80);
    Testing::WindowProbe::PushButton(0, false);
    Read();
    WaitForEvent();  // nothing comes: back after a frame
    EXPECT_EQ(Read().buttons[0], 0);
}

TEST(ScreenChoice, TheRendererFollowsTheRasteriserAndTheEnvironment) {
    using Testing::ScreenProbe::ScreenKind;
    struct Case {
        const char* name;
        Testing::ScreenProbe::RendererFacts facts;
        bool tried;
        Testing::ScreenProbe::RendererDescription made;
        ScreenKind chosen;
    };
    const Testing::ScreenProbe::RendererDescription radeon{true, "opengl", true, true,
                                                           "AMD Radeon RX 6600 (radeonsi, navi23)"};
    const Testing::ScreenProbe::RendererDescription llvmpipe{true, "opengl", true, true,
                                                             "llvmpipe (LLVM 15.0.6, 256 bits)"};
    const Case cases[] = {
        {"no graphics card", {"", false}, false, {}, ScreenKind::WindowPixels},
        {"a card with a hardware rasteriser", {"", true}, true, radeon, ScreenKind::Accelerated},
        {"OpenGL ES on a hardware rasteriser",
         {"", true},
         true,
         {true, "opengles2", true, true, "Mali-G52 r1p0"},
         ScreenKind::Accelerated},
        {"a card but Mesa's llvmpipe", {"", true}, true, llvmpipe, ScreenKind::WindowPixels},
        {"softpipe",
         {"", true},
         true,
         {true, "opengl", true, false, "softpipe"},
         ScreenKind::WindowPixels},
        {"swrast",
         {"", true},
         true,
         {true, "opengles2", true, false, "Mesa swrast"},
         ScreenKind::WindowPixels},
        {"nothing else starts", {"", true}, true, {}, ScreenKind::WindowPixels},
        {"only SDL's software renderer starts",
         {"", true},
         true,
         {true, "software", false, false, ""},
         ScreenKind::WindowPixels},
        {"SDL_RENDER_DRIVER=opengl over llvmpipe",
         {"opengl", false},
         true,
         llvmpipe,
         ScreenKind::Accelerated},
        {"SDL_RENDER_DRIVER=software", {"software", true}, false, {}, ScreenKind::WindowPixels},
        {"SDL_RENDER_DRIVER names one that does not start",
         {"opengles2", true},
         true,
         {},
         ScreenKind::WindowPixels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Testing::ScreenProbe::ShouldTryAccelerated(c.facts), c.tried);
        if (c.tried) {
            EXPECT_EQ(Testing::ScreenProbe::ChooseScreen(c.facts, c.made), c.chosen);
        }
    }
}

TEST(ScreenChoice, ThePictureKeepsItsShapeAndEvenPixelsAtEverySize) {
    struct Case {
        int32_t outWidth, outHeight;
        bool wholeFactor;
        PictureArea area;
    };
    const Case cases[] = {
        {640, 480, true, {1, 0, 0, 640, 480}},
        {1280, 720, true, {1, 320, 120, 640, 480}},
        {1920, 1080, true, {2, 320, 60, 1280, 960}},
        {2560, 1440, true, {3, 320, 0, 1920, 1440}},
        {3840, 2160, true, {4, 640, 120, 2560, 1920}},
        {1080, 1920, true, {1, 220, 720, 640, 480}},
        {600, 400, true, {0, 33, 0, 533, 400}},
        {0, 0, true, {0, 0, 0, 0, 0}},
        // A graphics card fits the whole-factor picture to the letterbox.
        {1280, 720, false, {1, 160, 0, 960, 720}},
        {1920, 1080, false, {2, 240, 0, 1440, 1080}},
        {3840, 2160, false, {4, 480, 0, 2880, 2160}},
        {1080, 1920, false, {1, 0, 555, 1080, 810}},
        {320, 240, false, {1, 0, 0, 320, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outWidth) + " x " + std::to_string(c.outHeight) +
                     (c.wholeFactor ? " whole" : " fitted"));
        const PictureArea a =
            Testing::ScreenProbe::FitPicture(c.outWidth, c.outHeight, 640, 480, c.wholeFactor);
        EXPECT_EQ(a.factor, c.area.factor);
        EXPECT_EQ(a.x, c.area.x);
        EXPECT_EQ(a.y, c.area.y);
        EXPECT_EQ(a.width, c.area.width);
        EXPECT_EQ(a.height, c.area.height);
    }
}

}  // namespace
