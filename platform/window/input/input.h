// SPDX-License-Identifier: MIT
// input.h -- the window's events taken in (window back end): what they say about the mouse since
// the previous read, mapped through the screen's letterbox, and what they ask of the screen
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/common/clock.h"
#include "platform/dinput.h"
#include "platform/system.h"
#include "platform/window/input/commands.h"
#include "platform/window/input/pointer.h"
#include "platform/window/screen/present.h"

namespace Platform {

// What the window's events asked of the screen since it last looked.
struct ScreenRequests {
    bool switchWindowed = false;  // Alt+Enter: between full screen and a window
    bool repaint = false;         // exposed, resized, shown or restored
    bool geometry = false;        // the window moved or resized
    std::vector<Command> level;   // M, minus, plus, the volume and mute keys, in order
};

inline constexpr int ButtonBytes = 4;

class Events {
  public:
    Events(Clock& clock, const Screen& screen, Notice& notice)
        : clock_(&clock), screen_(screen), notice_(notice) {}
    // The gamepads opened go before SDL's video, which the window lets go of after this.
    ~Events();
    // Every gamepad opened closed, before SDL's game-controller layer stops.
    void ClosePads();
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;
    void UseClock(Clock& clock) { clock_ = &clock; }

    // One window event: motion, buttons, wheel, quit, keys, the window's own.
    void Handle(const SDL_Event& event);
    // Every event in SDL's queue.
    void TakePending();
    // The read of the mouse since the previous one (see DirectInputDevice8::GetDeviceStateMouse).
    DIMOUSESTATE TakeRead();
    // The window was asked to close (its button, Escape, the window system's quit): every later
    // read shows the right button.
    bool Closing() const { return intake_.quit; }
    ScreenRequests TakeScreenRequests();
    // Milliseconds, as SDL stamps events, on the clock handed in.
    uint32_t Milliseconds() { return clock_->EventMilliseconds(); }

    // SetMouseMode: the desktop's pointer or raw relative motion, before the display is up.
    void ChangeMouseMode(MouseMode mode) { mode_ = mode; }
    MouseMode Mode() const { return mode_; }
    // After the banners: the keys and the pad's button that click ask for another game instead.
    void OfferAnotherGame(bool offered) {
        anotherOffered_ = offered;
        anotherAsked_ = false;
    }
    bool AnotherGameOffered() const { return anotherOffered_; }
    bool AnotherGameAsked() const { return anotherAsked_; }
    // Acquire: a new mouse, whose reads move a cursor the game has put at (0, 0).
    // The desktop's pointer already over the picture brings the new cursor to it at once.
    void MouseAcquired() {
        aim_.Restart();
        if (pointerKnown_) aim_.Ask(pointer_);
    }
    // The picture shown in a window: the desktop's pointer is hidden over it, where the game
    // draws its own arrow, until the pointer is known to be off it.
    void PictureShown();
    // The picture moved or was resized under the pointer, or the game's cursor started afresh:
    // the desktop is asked where its pointer is, and the cursor goes there when it is over the
    // window. A desktop tells nothing of a window moving under a still pointer.
    void FollowPointer(SDL_Window* window);
    // The read handed to the game, the player's or a script's: the counts toward the place the
    // player asked for added to the player's, the cursor followed.
    void Hand(DIMOUSESTATE& read, bool fromPlayer) { aim_.Hand(read, fromPlayer); }

  private:
    // What the window's events say about the mouse since the previous read. Motion is summed
    // in 64 bits and saturated into the 32-bit read, so no flood of events can overflow it.
    // Times are the event clock's milliseconds, compared by unsigned difference so that the
    // clock may wrap.
    struct MouseIntake {
        int64_t x = 0, y = 0, z = 0;
        bool held[ButtonBytes] = {};
        bool pressed[ButtonBytes] = {};  // went down since the previous read
        uint32_t pressedAt[ButtonBytes] = {};
        bool clicked[ButtonBytes] = {};  // and up again since: a click the level alone would miss
        uint32_t clickedAt[ButtonBytes] = {};  // when that click went down
        bool quit = false;                     // stays set
    };

    // A button of the mouse, or a key or pad button standing for one, went down or up.
    void Press(int b, bool down, uint32_t timestamp);
    // The pointer at the window's point (x, y): the game's cursor is to go there.
    void PointAt(double x, double y);
    void Act(Command command, bool down, bool repeat, uint32_t timestamp);
    // A gamepad connected (before or during play) is opened, one taken away closed.
    void PadAdded(int32_t deviceIndex);
    void PadRemoved(SDL_JoystickID id);
    // The left stick moved: a direction newly held steps at once, and again while it is held.
    void StickMoved(const SDL_ControllerAxisEvent& axis);
    void RepeatStick();
    // A finger on the picture: the first one down places the hot spot and holds the left
    // button, moved it moves the hot spot, lifted it lets go.
    void Finger(const SDL_TouchFingerEvent& finger, bool down, bool up);

    Clock* clock_;
    const Screen& screen_;
    Notice& notice_;
    MouseIntake intake_;
    // How the player's hands reach the game's cursor, beyond one read's worth.
    MouseMode mode_ = MouseMode::Relative;
    Aim aim_;
    EndQuestion endQuestion_;
    bool anotherOffered_ = false;
    bool anotherAsked_ = false;
    std::vector<SDL_GameController*> pads_;
    int32_t stickX_ = 0, stickY_ = 0;
    Command stickHeld_ = Command::None;
    uint32_t stickRepeatAt_ = 0;
    Spot pointer_;  // where the desktop's pointer last was in the picture
    bool pointerKnown_ = false;
    bool heardFullScreen_ = false;  // the window was full screen when its pointer last moved
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    ScreenRequests requests_;
};

}  // namespace Platform
