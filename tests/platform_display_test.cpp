// SPDX-License-Identifier: MIT
// platform_display_test.cpp -- taking the display over and giving it back, errors, sounds, reset
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/failure.h"
#include "platform/ddraw.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/testing/testing.h"
#include "render/directx.h"
#include "tests/harness.h"

namespace {

using namespace MainM;

// Tests of how the game takes the display, mouse and sound from the platform layer and hands them
// back, with the text helpers for its messages. Each fixture test starts from the fresh process of
// GameTest, runs the game's start-up or shutdown calls, then compares the platform's records of
// operations, events, sounds and flips with what is expected. The fault hook serves two ends: it
// lists operations in the order they run, or throws to make one of them fail.
class DisplayTest : public Harness::GameTest {
  protected:
    // Clears the list first, so it holds only what runs after this call. A test calls it right
    // before the step whose order it checks.
    void RecordOperations() {
        ops_.clear();
        Testing::SetFaultHook(
            [this](const char* op, const DirectDrawSurface7*) { ops_.push_back(op); });
    }
    std::vector<std::string> ops_;
};

TEST_F(DisplayTest, InitDirectXTakesMouseAndDisplayOverInOrder) {
    // With the window made before recording starts, InitDirectX finds MF set and the list shows
    // only its own steps. The next test covers MF at 0.
    MF = CreateGameWindow("Pelloran. DirectX7.");
    RecordOperations();
    InitDirectX();
    // SetCooperativeLevel comes twice, once for the mouse device and once for the display. Only
    // three surfaces are created, because the back buffer comes with the primary one and is
    // fetched by GetAttachedSurface.
    const std::vector<std::string> expected = {
        "DirectInputCreate", "CreateDevice",        "SetCommonDataFormat", "SetCooperativeLevel",
        "DirectDrawCreate",  "SetCooperativeLevel", "SetDisplayMode",      "Acquire",
        "CreateSurface",     "CreateSurface",       "CreateSurface",       "GetAttachedSurface",
        "DoEvents"};
    EXPECT_EQ(ops_, expected);
    EXPECT_EQ(Testing::EventCount(), 1u);
    EXPECT_TRUE(DisplayIsUp());

    ASSERT_TRUE(primarySurface && atlasSurface && backdropSurface && backSurface);
    EXPECT_TRUE(primarySurface->IsPrimary());
    EXPECT_EQ(primarySurface->Width(), 640);
    EXPECT_EQ(primarySurface->Height(), 480);
    // backSurface is a plain pointer to the primary surface's own back buffer, not a surface held
    // separately, so it must be cleared whenever the primary surface goes.
    EXPECT_EQ(backSurface, primarySurface->GetAttachedSurface(DDSCAPS2{DDSCAPS_BACKBUFFER}));
    EXPECT_EQ(backSurface->Width(), 640);
    EXPECT_EQ(backSurface->Height(), 480);
    EXPECT_EQ(atlasSurface->Width(), 1000);
    EXPECT_EQ(atlasSurface->Height(), 1000);
    EXPECT_EQ(backdropSurface->Width(), 800);
    EXPECT_EQ(backdropSurface->Height(), 600);
    // Samples a coarse grid instead of every pixel: on a 640 by 480 surface x runs 0, 89 up to 623
    // and y runs 0, 97 up to 388.
    for (DirectDrawSurface7* s : {primarySurface.get(), backSurface, atlasSurface.get()})
        for (int32_t y = 0; y < s->Height(); y += 97)
            for (int32_t x = 0; x < s->Width(); x += 89) EXPECT_EQ(s->GetPixel(x, y), 0);

    // The mouse was acquired: a read works (and the script is empty).
    DIMOUSESTATE state{};
    // The kind of error matters: an acquired mouse with no scripted reads throws ReadsExhausted,
    // while an unacquired one throws PelloranError, as the shutdown test shows.
    EXPECT_THROW(mouseDevice->GetDeviceStateMouse(state), ReadsExhausted);
}

TEST_F(DisplayTest, InitDirectXMakesTheWindowWhenThereIsNone) {
    ASSERT_EQ(MF, 0);
    InitDirectX();
    EXPECT_NE(MF, 0);
    EXPECT_TRUE(DisplayIsUp());
}

TEST_F(DisplayTest, ShutdownDirectXGivesEverythingBackInOrder) {
    InitDirectX();
    RecordOperations();
    // InitDirectX has already handled events once, so the count is taken here and compared as a
    // difference.
    const uint64_t events = Testing::EventCount();
    ShutdownDirectX();
    // The mouse is let go before the display mode is restored, and the window's events are handled
    // last, once everything is back.
    EXPECT_EQ(ops_, (std::vector<std::string>{"Unacquire", "RestoreDisplayMode",
                                              "SetCooperativeLevel", "DoEvents"}));
    EXPECT_EQ(Testing::EventCount(), events + 1);
    EXPECT_FALSE(DisplayIsUp());
    EXPECT_FALSE(atlasSurface);
    EXPECT_FALSE(primarySurface);
    EXPECT_FALSE(directDraw);
    EXPECT_EQ(backSurface, nullptr);
    DIMOUSESTATE state{};
    // The mouse device object outlives the shutdown and can still be called; only its hold on the
    // mouse is gone.
    EXPECT_THROW(mouseDevice->GetDeviceStateMouse(state), PelloranError);  // unacquired
    EXPECT_THROW(ShutdownDirectX(), PelloranError);                        // nothing left to give
}

TEST_F(DisplayTest, ReleaseDirectXIsSafeAnyTime) {
    // Covers a release with nothing taken and two in a row. Unlike ShutdownDirectX, which throws
    // when nothing is left, this must stay quiet, because the harness calls it both before and
    // after each test whatever state that test left.
    ReleaseDirectX();
    InitDirectX();
    ReleaseDirectX();
    ReleaseDirectX();
    EXPECT_EQ(backSurface, nullptr);
    EXPECT_FALSE(primarySurface);
    EXPECT_EQ(MF, 0);
    InitDirectX();  // and the display can be taken over again
    EXPECT_TRUE(primarySurface);
}

TEST_F(DisplayTest, SetBlackColourKeyMakesBlackTransparent) {
    InitDirectX();
    SetBlackColourKey(*atlasSurface);
    EXPECT_TRUE(atlasSurface->HasColorKey());
    EXPECT_EQ(atlasSurface->ColorKey(), 0);
    // Atlas pixel 0 keeps its starting value 0, which equals the key, and pixel 1 becomes 0xFFFF.
    // After the blit the first target pixel still holds 0x1234 and only the second is overwritten.
    atlasSurface->SetPixel(1, 0, 0xFFFF);
    backSurface->SetPixel(0, 0, 0x1234);
    EXPECT_EQ(
        backSurface->BltFast(0, 0, atlasSurface.get(), RECT{0, 0, 2, 1}, DDBLTFAST_SRCCOLORKEY),
        DD_OK);
    EXPECT_EQ(backSurface->GetPixel(0, 0), 0x1234);
    EXPECT_EQ(backSurface->GetPixel(1, 0), 0xFFFF);
}

TEST_F(DisplayTest, FailingDisplayOperationsRaiseRunTimeErrorsNamingThem) {
    struct Case {
        const char* name;
        void (*run)();
    };
    // Each case builds its own objects and captures nothing, so it converts to a plain function
    // pointer and depends on no earlier case.
    const Case cases[] = {
        {"DirectDrawCreate", [] { DirectDrawCreate("display2"); }},
        {"SetCooperativeLevel",
         [] { DirectDrawCreate("")->SetCooperativeLevel(12345, DDSCL_NORMAL); }},
        {"SetDisplayMode", [] { DirectDrawCreate("")->SetDisplayMode(640, 480, 8, 0, 0); }},
        {"CreateSurface",
         [] {
             DDSURFACEDESC2 d{};
             d.lFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
             d.lBackBufferCount = 1;
             d.ddsCaps.lCaps = 0x218;
             DirectDrawCreate("")->CreateSurface(d);  // no display mode yet
         }},
        {"CreateSurface",
         [] {
             DDSURFACEDESC2 d{};
             d.lFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
             d.ddsCaps.lCaps = 0x840;
             d.lWidth = 0;
             d.lHeight = 10;
             DirectDrawCreate("")->CreateSurface(d);
         }},
        {"CreateDevice", [] { DirectInputCreate()->CreateDevice("GUID_SysKeyboard"); }},
        {"SetCommonDataFormat",
         [] { DirectInputCreate()->CreateDevice("GUID_SysMouse")->SetCommonDataFormat(1); }},
        {"Acquire", [] { DirectInputCreate()->CreateDevice("GUID_SysMouse")->Acquire(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.run();
            ADD_FAILURE() << "no error";
        } catch (const PelloranError& e) {
            // Searching backwards from position 0 can match only at the very start, so the result
            // is 0 just when the message begins with the operation's name.
            EXPECT_EQ(std::string(e.what()).rfind(c.name, 0), 0u) << e.what();
        }
    }
}

TEST_F(DisplayTest, FaultHookCanLoseTheDisplayAtAnyOperation) {
    // SetDisplayMode runs before the first CreateSurface, so an error thrown there leaves
    // InitDirectX with no primary surface made.
    Testing::SetFaultHook([](const char* op, const DirectDrawSurface7*) {
        if (std::string(op) == "SetDisplayMode") throw PelloranError("SetDisplayMode: lost");
    });
    EXPECT_THROW(InitDirectX(), PelloranError);
    EXPECT_FALSE(primarySurface);
}

TEST_F(DisplayTest, HeadlessSoundsAreRecordedByTheirGameNames) {
    // The headless sound call returns 1 and records the name even for a file that does not exist,
    // with its backslashes kept as the game wrote them.
    EXPECT_EQ(sndPlaySoundA("wavs\\Appear.wav", SND_ASYNC | SND_NODEFAULT), 1);
    EXPECT_EQ(sndPlaySoundA("wavs\\missing.wav", SND_ASYNC | SND_NODEFAULT), 1);
    EXPECT_EQ(Testing::Sounds(),
              (std::vector<std::string>{"wavs\\Appear.wav", "wavs\\missing.wav"}));
    Testing::ClearSounds();
    EXPECT_TRUE(Testing::Sounds().empty());
}

TEST_F(DisplayTest, HostPathTurnsBackslashesIntoSlashes) {
    EXPECT_EQ(HostPath("images\\back.jpg"), "images/back.jpg");
    EXPECT_EQ(HostPath(BestScoreFile), BestScoreFile);
    // Each backslash is replaced on its own: a doubled one becomes two slashes, and one at the end
    // stays as a trailing slash.
    EXPECT_EQ(HostPath("a\\\\b\\"), "a//b/");
}

TEST_F(DisplayTest, EndProcessAndTheFatalReport) {
    try {
        // EndProcess ends a test by throwing ProcessEnd with the status, so reaching the next line
        // means that it returned.
        EndProcess(3);
        ADD_FAILURE() << "EndProcess returned";
    } catch (const ProcessEnd& end) {
        EXPECT_EQ(end.status, 3);
    }
    ::testing::internal::CaptureStderr();
    ReportFatalError("Flip: display lost");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "pelloran: Flip: display lost\n");
}

// Outside text in a message: whatever a terminal would act on shows as \xNN, a NUL included,
// and a long text is cut at a character's end.
TEST(MessageText, QuotedTextCannotCommandTheTerminal) {
    struct Case {
        std::string text;
        size_t limit;
        std::string shown;
    };
    // A backslash is itself shown as \x5c, so typed text such as \x1b cannot pass for an escaped
    // byte. The limit counts bytes of the source text: 79 letters and a two-byte character make
    // 81, and cutting at 80 would split that character, so it is dropped whole before the dots.
    // Some literals are broken in two because a hex escape would otherwise swallow the digit after
    // it.
    const Case cases[] = {
        {"volume=100", 80, "volume=100"},
        {"\x1b[2J\x1b]0;owned\x07\r", 80, "\\x1b[2J\\x1b]0;owned\\x07\\x0d"},
        {std::string("vol\0ume", 7), 80, "vol\\x00ume"},
        {"a\\x1b", 80, "a\\x5cx1b"},
        {"caf\xc3\xa9 \xe2\x82\xac", 80, "caf\xc3\xa9 \xe2\x82\xac"},
        {"\xc2\x9b"
         "2J \x9b \xc3 \xed\xa0\x80 \xc0\xaf \x7f",
         80,
         "\\xc2\\x9b"
         "2J \\x9b \\xc3 \\xed\\xa0\\x80 \\xc0\\xaf \\x7f"},
        {std::string(100, 'z'), 80, std::string(80, 'z') + "..."},
        {std::string(79, 'z') + "\xc3\xa9", 80, std::string(79, 'z') + "..."},
        {"\n", 80, "\\x0a"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownText(c.text, c.limit), c.shown) << c.shown;

    // Whatever reaches stderr is safe even where no name was quoted so; the message's own
    // backslashes and line ends stay.
    testing::internal::CaptureStderr();
    // The length 39 is given so that the text does not end at its NUL.
    ReportError(std::string("cannot read /tmp/\x1b[31mred\0x \\ two\nlines", 39));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "pelloran: cannot read /tmp/\\x1b[31mred\\x00x \\ two\nlines\n");
}

// A fatal error's box is as wide as its longest line: the text is wrapped to the screen, each
// path on a line of its own, and nothing of the message is lost or changed on the way.
TEST_F(DisplayTest, AnErrorBoxsTextFitsItsColumnsWithEveryPathOnALineOfItsOwn) {
    struct Case {
        std::string message;
        size_t columns;
        std::string text;
    };
    // In the first case the last words wrap because "cannot open it: No such file or" has 31
    // characters and " directory" would make 41, over 40. A path too long for the columns breaks
    // after a slash where it can, and a name longer than a line is cut at the width, so 25 letters
    // at 10 columns give 10, 10 and 5. Empty lines stay, but runs of spaces shrink to one.
    const Case cases[] = {
        {"cannot load /a/b/images/back.jpg: cannot open it: No such file or directory", 40,
         "cannot load\n/a/b/images/back.jpg:\ncannot open it: No such file or\ndirectory"},
        {"cannot read /home/player/games/pelloran/data: it is a folder", 20,
         "cannot read\n/home/player/games/\npelloran/data:\nit is a folder"},
        {"x/" + std::string(25, 'a') + " b", 10, "x/\naaaaaaaaaa\naaaaaaaaaa\naaaaa\nb"},
        {"one\n\ntwo  words", 72, "one\n\ntwo words"},
        // A path's bytes of another encoding and its control characters are shown, not lost;
        // UTF-8 stays as it is.
        {"cannot load /tmp/caf\xe9/\x1b[2J/\xc3\xa9t\xc3/\xed\xa0\x80/x.jpg: cannot open it", 72,
         "cannot load\n/tmp/caf\\xe9/\\x1b[2J/\xc3\xa9t\\xc3/\\xed\\xa0\\x80/x.jpg:\ncannot open "
         "it"},
        {"short", 72, "short"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::BoxText(c.message, c.columns), c.text) << c.message;

    const std::string longMessage =
        "cannot load /tmp/pelloran-e2e-missing_picture.Xq1/a-rather-long-folder-name/"
        "another-folder-of-games/pelloran-working-copy/images/alltiles.bmp: "
        "Unsupported image format, or a file that is not a picture at all";
    // Wrapping may only add line ends or trade spaces for them, so with both removed the two texts
    // must be equal.
    const auto squeezed = [](std::string text) {
        std::erase_if(text, [](char ch) { return ch == ' ' || ch == '\n'; });
        return text;
    };
    // The path is longer than 100 characters, so even the widest setting has to break it.
    for (size_t columns : {24u, 40u, 70u, 100u}) {
        const std::string text = Platform::BoxText(longMessage, columns);
        EXPECT_EQ(squeezed(text), squeezed(longMessage)) << columns;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LE(end - start, columns) << text;
        // The loop ends at the last line end, so the final line is measured here.
        EXPECT_LE(text.size() - start, columns) << text;
        EXPECT_NE(text.find("\n/tmp/"), std::string::npos) << "the path starts a line";
    }
}

TEST_F(DisplayTest, ResetGivesAFreshProcess) {
    InitDirectX();
    // This read is queued and never taken, so the zero count further down can come only from
    // Reset.
    Testing::AddMouseRead(Harness::Mouse(1, 2));
    sndPlaySoundA("wavs\\Appear.wav", 3);
    Testing::SetFlipHook([](const DirectDrawSurface7&) {});
    primarySurface->Flip(nullptr, DDFLIP_WAIT);
    int faults = 0;
    Testing::SetFaultHook([&](const char*, const DirectDrawSurface7*) { ++faults; });
    ReleaseDirectX();

    // The display is released before the platform is reset, the same order the harness uses
    // between tests.
    Testing::Reset();
    EXPECT_FALSE(DisplayIsUp());
    EXPECT_EQ(Testing::MouseReadsLeft(), 0u);
    EXPECT_TRUE(Testing::Sounds().empty());
    EXPECT_EQ(Testing::FlipCount(), 0u);
    EXPECT_EQ(Testing::EventCount(), 0u);
    // DoEvents reaches the fault hook when one is set, as the order tests show. A count of 0
    // faults therefore proves that Reset dropped the hook, while the event count starts again from
    // 1.
    DoEvents();
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(Testing::EventCount(), 1u);
}

}  // namespace
