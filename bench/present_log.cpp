// SPDX-License-Identifier: MIT
// present_log.cpp -- preloaded into the game by scripts/measure-screen: logs when pictures go out
// and flips wake
//
// Every call that sends a picture to the screen (SDL_UpdateWindowSurface,
// SDL_UpdateWindowSurfaceRects, SDL_RenderPresent) writes "p NANOSECONDS" when it returns, and
// every absolute sleep of the game's own thread on the monotonic clock (the wait of a flip) "w
// NANOSECONDS" when it wakes, to the file named by PELLORAN_PRESENT_LOG. Times are CLOCK_MONOTONIC.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Rect;

namespace {

int LogFile() {
    static const int fd = [] {
        const char* path = std::getenv("PELLORAN_PRESENT_LOG");
        return path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return fd;
}

void Log(char kind) {
    const int fd = LogFile();
    if (fd < 0) return;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    char line[40];
    const int n = std::snprintf(line, sizeof line, "%c %lld\n", kind,
                                static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    if (n > 0) (void)!write(fd, line, static_cast<size_t>(n));
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static const auto next = Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    const int result = next(window);
    Log('p');
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static const auto next =
        Next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    const int result = next(window, rects, count);
    Log('p');
    return result;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto next = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    next(renderer);
    Log('p');
}

int clock_nanosleep(clockid_t clock, int flags, const timespec* request, timespec* remain) {
    static const auto next =
        Next<int (*)(clockid_t, int, const timespec*, timespec*)>("clock_nanosleep");
    const int result = next(clock, flags, request, remain);
    if (clock == CLOCK_MONOTONIC && (flags & TIMER_ABSTIME) && syscall(SYS_gettid) == getpid())
        Log('w');
    return result;
}

}  // extern "C"
