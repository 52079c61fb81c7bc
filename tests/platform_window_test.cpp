// SPDX-License-Identifier: MIT
// platform_window_test.cpp -- the window back end on a real X server: full screen, pacing, mouse
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/ddraw.h"
#include "platform/dinput.h"
#include "platform/testing/testing.h"
#include "render/directx.h"
#include "tests/harness.h"

namespace {

using namespace MainM;

// An Xvfb of our own on a free display; it also dies with this process, should the test
// binary itself crash.
class Xvfb {
  public:
    // Starts the server as a child process and waits for it to report its display number through a
    // pipe. On failure it returns false with the reason in why; a child that was already forked
    // stays in pid_, so Stop still ends it.
    bool Start(std::string& why) {
        int fds[2];
        if (pipe(fds) != 0) {
            why = "no pipe";
            return false;
        }
        pid_ = fork();
        if (pid_ < 0) {
            why = "no fork";
            return false;
        }
        if (pid_ == 0) {
            // The request survives the exec, so the signal reaches Xvfb itself when the parent
            // dies.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            // Reached only if the exec failed. A plain exit would run the test binary's exit
            // handlers and flush its copied output buffers a second time.
            _exit(127);
        }
        // With the parent's copy of the write end open, a child that dies would never cause an end
        // of file, and the loop below would sit out its full timeout.
        close(fds[1]);
        // Xvfb picks a free display number and writes it once it accepts connections.
        pollfd p{fds[0], POLLIN, 0};
        std::string number;
        // The ten seconds apply to each byte, not to the whole number. Output of "7" and a newline
        // gives display ":7".
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            why = "Xvfb did not start (is it installed?)";
            return false;
        }
        display_ = ":" + number;
        return true;
    }
    void Stop() {
        // Makes a second call harmless, as when the destructor follows TearDown. It also keeps -1
        // away from kill, where it would address every process the user may signal.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    ~Xvfb() { Stop(); }
    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

class WindowTest : public Harness::WindowGameTest {
  protected:
    void SetUp() override {
        Harness::WindowGameTest::SetUp();
        std::string why;
        if (!xvfb_.Start(why)) GTEST_SKIP() << "window back end not tested: " << why;
        // Both variables must be set before InitDirectX, because SDL looks at them when its video
        // part starts.
        setenv("DISPLAY", xvfb_.Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    void TearDown() override {
        // SDL lets go of the X server before the server goes away.
        LetGoOfTheWindow();
        xvfb_.Stop();
        Harness::WindowGameTest::TearDown();
    }
    // The screen's colour at (x, y) as ImageMagick reads it from the server, "#RRGGBB".
    std::string ScreenColour(int x, int y) {
        const std::string shot = Harness::WorkDir() + "/screen.png";
        const std::string out = Harness::WorkDir() + "/pixel.txt";
        const std::string command = "import -display " + xvfb_.Display() + " -window root " + shot +
                                    " && convert " + shot + " -format '#%[hex:p{" +
                                    std::to_string(x) + "," + std::to_string(y) + "}]' info: > " +
                                    out;
        // The status is bad if either program fails. The text returned then matches no colour, so
        // the comparison in the test fails and prints it.
        if (std::system(command.c_str()) != 0) return "no screenshot";
        std::ifstream in(out);
        std::string colour;
        in >> colour;
        return colour;
    }
    Xvfb xvfb_;
};

TEST_F(WindowTest, TakesTheWholeScreenAndGivesItBack) {
    InitDirectX();
    EXPECT_NE(MF, 0);
    EXPECT_EQ(Testing::WindowProbe::Caption(), "Pelloran");
    EXPECT_TRUE(Testing::WindowProbe::IsShown());
    EXPECT_TRUE(Testing::WindowProbe::IsFullScreenDesktop());
    EXPECT_TRUE(Testing::WindowProbe::RelativeMouseMode());
    int32_t w = 0, h = 0;
    ASSERT_TRUE(Testing::WindowProbe::WindowSize(w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);

    ShutdownDirectX();
    EXPECT_FALSE(Testing::WindowProbe::IsFullScreenDesktop());
    EXPECT_FALSE(Testing::WindowProbe::IsShown());
    EXPECT_FALSE(Testing::WindowProbe::RelativeMouseMode());
}

TEST_F(WindowTest, FlipsArePacedToSixtyAFrameASecond) {
    InitDirectX();
    const auto start = std::chrono::steady_clock::now();
    // The first flip may return at once, so 31 flips guarantee only 30 waits.
    for (int i = 0; i < 31; ++i) primarySurface->Flip(nullptr, DDFLIP_WAIT);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 30 intervals of at least 1/60 s each: 0.5 s, with room for a coarse clock.
    EXPECT_GE(seconds, 0.45);
    EXPECT_EQ(Testing::FlipCount(), 31u);
}

TEST_F(WindowTest, FramesAndDrawingOntoThePrimaryReachTheScreen) {
    InitDirectX();
    backSurface->SetFillColor(0x0000FF);
    backSurface->DrawBox(0, 0, 640, 480);
    primarySurface->Flip(nullptr, DDFLIP_WAIT);
    EXPECT_EQ(ScreenColour(320, 240), "#FF0000");

    // Straight onto the visible surface: no flip, yet on the screen at once.
    primarySurface->SetFillColor(0x00FF00);
    primarySurface->DrawBox(100, 100, 200, 200);
    EXPECT_EQ(ScreenColour(150, 150), "#00FF00");
    SurfacePtr blue = std::make_unique<DirectDrawSurface7>(10, 10, false);
    blue->SetFillColor(0xFF0000);
    // The outline takes the fill colour too, so the enlarged tile is solid blue.
    blue->SetForeColor(0xFF0000);
    blue->DrawBox(0, 0, 10, 10);
    EXPECT_EQ(primarySurface->Blt(RECT{300, 300, 340, 340}, blue.get(), RECT{0, 0, 10, 10}, 0),
              DD_OK);
    EXPECT_EQ(ScreenColour(320, 320), "#0000FF");
    // The middle of the screen lies outside both later drawings and must still show the flipped
    // frame.
    EXPECT_EQ(ScreenColour(320, 240), "#FF0000");
    EXPECT_EQ(Testing::FlipCount(), 1u);
}

TEST_F(WindowTest, RelativeMotionFromTheServerReachesTheReads) {
    InitDirectX();
    // Takes up motion left over from start-up, so the sums below count what xdotool sends.
    for (int i = 0; i < 5; ++i) {
        DoEvents();
        Read();
    }
    ASSERT_EQ(std::system("xdotool mousemove_relative -- 5 3"), 0);
    int64_t x = 0, y = 0;
    // The motion arrives from the server some time later, so it is collected for up to 100 rounds
    // of 10 ms, about a second. Only its direction is checked, not the exact distance.
    for (int i = 0; i < 100 && (x == 0 || y == 0); ++i) {
        const DIMOUSESTATE s = Read();
        x += s.lX;
        y += s.lY;
        usleep(10000);
    }
    EXPECT_GT(x, 0);
    EXPECT_GT(y, 0);
}

}  // namespace
