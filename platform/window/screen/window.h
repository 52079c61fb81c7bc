// SPDX-License-Identifier: MIT
// window.h -- the game window on the window back end and what it shows frames with: made, shown
// full screen or as a window, taken down
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/common/sdl_ptr.h"

namespace Platform {

using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter<SDL_DestroyWindow>>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_DestroyRenderer>>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_DestroyTexture>>;

// The frame a window manager draws around a window, in pixels on each side.
struct FrameSize {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
};

// A window's inside on a desktop whose usable area (without panels) is usable, with frame
// around it.
struct WindowPlan {
    SDL_Rect inside{};                    // its size and place
    bool placed = false;                  // at the kept place, rather than in the middle
    int32_t minWidth = 0, minHeight = 0;  // the smallest the player may make it
};
// The player's kept inside (w 0: none) where it fits the area with its frame; otherwise the
// largest whole multiple of the display mode that fits, or where not even one does, the
// largest size of the picture's shape. The kept place (keptPlace), moved onto the area as
// little as it takes to lie on it whole.
WindowPlan PlanWindow(const SDL_Rect& usable, const FrameSize& frame, int32_t modeWidth,
                      int32_t modeHeight, const SDL_Rect& kept, bool keptPlace);

// The renderer the window shows frames with, when a graphics card's is to be used; vsync
// says whether its presents wait for the display's refresh.
RendererHandle MakeRenderer(SDL_Window* window, bool& vsync);

// The session's window device, too: hidden, and its geometry as a window kept, straight from the
// game's calls.
class GameWindow final : public WindowDevice {
  public:
    GameWindow() = default;
    // The texture and the renderer go before the window they belong to; SDL's video goes last.
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // SDL's video started; returns the window's handle (never 0). The window is made at the
    // first Show, at its size as a window.
    int32_t Open(const std::string& caption);
    void HideGameWindow() override;
    // The window made, hidden, at its size as a window, unless it is there already.
    void Ready(int32_t modeWidth, int32_t modeHeight);
    // Whether the window's pixels are to be made after it is shown: a Wayland compositor takes a
    // first picture of another size for a window leaving full screen, while on X11 a renderer
    // made after full screen would make the window again at its place as a window.
    bool PixelsAfterShowing() const;
    // Shown and raised, full screen or as a window of the display mode's size; relativeMouse
    // holds the pointer in it.
    void Show(int32_t modeWidth, int32_t modeHeight, bool relativeMouse);
    // From here on the window goes away: what the window system still has to say about it (a
    // window manager's frame already gone, say) is not asked for.
    void TakeDown();
    // Full screen over the window's display, or the largest whole multiple of the display mode
    // that fits its desktop, from `windowed`.
    void ApplyMode(int32_t modeWidth, int32_t modeHeight);
    // The window's inside to come back to as a window (width 0: the largest whole multiple of
    // the display mode that fits), and its place when placed.
    void SetWindowGeometry(int32_t width, int32_t height, bool placed, int32_t x,
                           int32_t y) override;
    // After the window was moved or resized: as a window, its inside now, kept. False in full
    // screen, minimised or maximised, and while the switch from full screen is still arriving.
    bool GeometryChanged(int32_t modeWidth, int32_t modeHeight, SDL_Rect& inside);
    // Whether the window is to come back maximised, from the settings.
    void KeepMaximised(bool maximised) { maximised_ = maximised; }
    // After the window changed: as a window, whether it is maximised now, kept. False in full
    // screen, minimised, and while the switch from full screen is still arriving.
    bool MaximisedChanged(bool& maximised);
    // While a window shown by the game settles: the window manager's frame, known once it is
    // drawn, taken into account, so that the window fits the desktop and its inside lands where
    // it was asked.
    void SettlePlace();
    // Relative mouse mode asked again once the window has the focus.
    void RetryRelativeMouse();
    // After the screen's first picture: a window shown at one size can be resized from now on,
    // and one shown as a window first goes full screen; returns whether the mode changed.
    bool AfterPicture(int32_t modeWidth, int32_t modeHeight);
    // The connection to the X server broke (the server was killed, say): every call of it
    // returns at once from then on, and the game is to end.
    bool ConnectionLost() const { return connectionLost_.load(); }

    // SDL's video subsystem is up: the window's events can be taken in.
    bool VideoStarted() const { return videoStarted_; }
    // The display restored: nothing the window system says counts.
    bool TakenDown() const { return takenDown_; }
    SDL_Window* Sdl() const { return window_.get(); }
    // Shown as a window only for the desktop to place it, until it is full screen.
    bool Placing() const { return placing_; }

    RendererHandle renderer;  // a graphics card's renderer; none when the window's pixels serve
    TextureHandle texture;    // the renderer's copy of the picture
    bool windowed = false;    // a window rather than full screen on the desktop

  private:
    void RefuseInvisibleDriver();
    int DisplayOfWindow() const;
    WindowPlan Plan(int display, int32_t modeWidth, int32_t modeHeight) const;
    void Make(int32_t modeWidth, int32_t modeHeight);
    void MakeResizable();
    // The frame as SDL knows it now, kept once the window has one.
    void LearnFrame();
    // The window's inside moved to (x, y), its frame around it.
    void PlaceInside(int32_t x, int32_t y);
    // On X11, from the window's making on, a broken connection sets connectionLost_ where Xlib
    // would end the process.
    void WatchConnection();

    WindowHandle window_;
    bool videoStarted_ = false;  // SDL's video subsystem is ours to shut down
    bool takenDown_ = false;
    bool relativePending_ = false;    // relative mouse mode refused so far
    bool resizablePending_ = false;   // to be made resizable once it shows a picture
    bool shownBefore_ = false;        // Show has run once
    bool fullScreenPending_ = false;  // to go full screen once it shows a picture
    bool placing_ = false;            // shown as a window only to be placed, not yet full screen
    int placedWidth_ = 0, placedHeight_ = 0;   // its size as it was placed
    uint64_t placingUntil_ = 0;                // SDL's clock, when placing ends at the latest
    std::string caption_;                      // the window's, made with the display mode
    SDL_Rect kept_{};                          // the window's inside as the player left it
    bool keptPlace_ = false;                   // and where, when the desktop told
    std::atomic<bool> connectionLost_{false};  // set by Xlib's handler (WatchConnection)
    bool maximised_ = false;                   // and whether it filled the desktop
    int32_t minWidth_ = 0, minHeight_ = 0;     // the smallest the player may make it
    FrameSize frame_;                          // the window manager's frame, once seen
    bool frameKnown_ = false;
    bool settling_ = false;          // placed by the game, the frame perhaps not yet counted
    SDL_Point wanted_{};             // where its inside was to go
    uint64_t settleUntil_ = 0;       // SDL's clock, when settling ends at the latest
    int32_t corrections_ = 0;        // moves made again while settling
    bool settledWithFrame_ = false;  // its size and place worked out with the frame known
    bool placedByGame_ = false;      // at wanted_, rather than centred by the window system
    SDL_Rect planned_{};             // its size as the game made it
    int32_t modeWidth_ = 0, modeHeight_ = 0;  // the display mode it was placed for
};

}  // namespace Platform
