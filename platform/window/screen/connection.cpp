// SPDX-License-Identifier: MIT
// connection.cpp -- the X server's connection watched: one that breaks is said in the game's
// words and lets the game end by itself, and an error box's process goes with the game
#include <SDL.h>

#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <system_error>
#include <thread>
#endif

#include <string>

#include "platform/error.h"
#include "platform/window/screen/connection.h"
#include "platform/window/screen/window.h"

namespace Platform {

#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
namespace {

// Xlib's handler of a broken connection is one for the whole process and is handed nothing of
// ours, so what it must know lives here: the connection the game's window is on, and whether
// this process is the one SDL forks to show an error box (which says nothing and just ends).
std::atomic<Display*> watchedDisplay{nullptr};
std::atomic<bool> inBoxProcess{false};
std::atomic<pid_t> gameProcess{0};

// Instead of Xlib's "X connection to :0 broken (explicit kill or server shutdown)." and an
// exit(1) that would lose a new best score: the game's own line. The game's connection then
// goes on in a broken state, every call of it returning at once, and the back end ends the game
// through its usual way out; any other connection (SDL's before the window is made) cannot be
// survived, and nothing has been read then that could be lost.
int ConnectionBroken(Display* display) {
    if (inBoxProcess.load()) _exit(1);
    const char* name = DisplayString(display);
    ReportError(std::string("lost the connection to the display") +
                (name && *name ? std::string(" ") + name : std::string()) + "; the game ends");
    if (display != watchedDisplay.load()) _exit(1);
    return 0;
}

// The longest the game may take to end by itself once its connection broke. A wait of SDL's for
// the window system's answer (a window to be shown or hidden) would wait for ever on it.
constexpr auto EndingAtMost = std::chrono::seconds(10);

// Xlib calls this where it would exit: the game's window takes note, and the game ends itself.
void ConnectionEnds(Display*, void* lost) {
    if (static_cast<std::atomic<bool>*>(lost)->exchange(true)) return;
    try {
        std::thread([] {
            std::this_thread::sleep_for(EndingAtMost);
            _exit(1);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the game's own end has to do.
    }
}

// In the process SDL forks for an error box: it dies with the game, however the game ends (a
// kill, Ctrl+C, its own end), and says nothing of a broken connection of its own.
void InForkedChild() {
    inBoxProcess.store(true);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != gameProcess.load()) _exit(1);  // the game ended before the line above
}

}  // namespace

void GameWindow::WatchConnection() {
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11" || !window_) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_.get(), &info) || info.subsystem != SDL_SYSWM_X11) {
        SDL_ClearError();
        return;
    }
    watchedDisplay.store(info.info.x11.display);
    XSetIOErrorExitHandler(info.info.x11.display, ConnectionEnds, &connectionLost_);
}

void WatchConnections() {
    XSetIOErrorHandler(ConnectionBroken);
}

void BoxGoesWithTheGame() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    gameProcess.store(getpid());
    pthread_atfork(nullptr, nullptr, InForkedChild);
}
#else
// Only an X server's connection breaks under the game; a browser's page and a Windows
// desktop stay.
void GameWindow::WatchConnection() {}
void WatchConnections() {}
void BoxGoesWithTheGame() {}
#endif

}  // namespace Platform
