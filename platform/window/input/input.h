// SPDX-License-Identifier: MIT
// input.h -- the window's events taken in (window back end): what they say about the mouse since
// the previous read, mapped through the screen's letterbox, and what they ask of the screen
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/common/clock.h"
#include "platform/dinput.h"
#include "platform/system.h"
#include "platform/window/input/commands.h"
#include "platform/window/input/pointer.h"
#include "platform/window/screen/screen.h"

namespace Platform {

// What the window's events asked of the screen since it last looked.
struct ScreenRequests {
    bool switchWindowed = false;  // Alt+Enter: between full screen and a window
    bool repaint = false;         // exposed, resized, shown or restored
    bool geometry = false;        // the window moved or resized
    // Minimised or hidden (Hidden), or shown, restored or exposed again (Shown), the last said.
    enum class Sight { Unchanged, Hidden, Shown } sight = Sight::Unchanged;
    std::vector<Command> level;  // M, minus, plus, the volume and mute keys, in order
    bool soundLost = false;      // the sound device went away (its server ended, say)
};

inline constexpr int ButtonBytes = 4;

// The session's mouse device, too: the mouse's mode, the board and the reads handed to the game
// come here straight from the game's calls.
class Events final : public MouseDevice {
  public:
    Events(Clock& clock, const Screen& screen, Notice& notice)
        : clock_(&clock), screen_(screen), notice_(notice) {}
    // The gamepads opened go before SDL's video, which the window lets go of after this.
    ~Events() override;
    // Every gamepad opened closed, before SDL's game-controller layer stops.
    void ClosePads();
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;
    void UseClock(Clock& clock) { clock_ = &clock; }

    // One window event: motion, buttons, wheel, quit, keys, the window's own.
    void Handle(const SDL_Event& event);
    // Every event in SDL's queue.
    void TakePending();
    // The pads read, and looked for: an open pad at every call, so that its buttons come at
    // once; none open, twice a second, so that one plugged in is noticed within a second.
    void UpdatePads();
    // The read of the mouse since the previous one (see DirectInputDevice8::GetDeviceStateMouse).
    DIMOUSESTATE TakeRead();
    // The game waits for the player (WaitForEvent) before its next read: every click from the
    // previous read on counts in it, however long the wait.
    void Awaited() { awaitedSinceRead_ = true; }
    // The window was asked to close (its button, Escape, the window system's quit): every later
    // read shows the right button.
    bool Closing() const { return intake_.quit; }
    ScreenRequests TakeScreenRequests();
    // Milliseconds, as SDL stamps events, on the clock handed in.
    uint32_t Milliseconds() { return clock_->EventMilliseconds(); }

    // The desktop's pointer or raw relative motion, before the display is up.
    void SetMouseMode(MouseMode mode) override { mode_ = mode; }
    MouseMode Mode() const { return mode_; }
    // After the banners: the keys and the pad's buttons that click or end the game ask for
    // another game instead, and Escape leaves at once. A right button that a key or the pad
    // holds since it ended the game is let go of: it does not leave.
    void OfferAnotherGame(bool offered);
    bool AnotherGameOffered() const { return anotherOffered_; }
    bool AnotherGameAsked() const { return anotherAsked_; }
    // Acquire: a new mouse, whose reads move a cursor the game has put at (0, 0).
    // The desktop's pointer already over the picture brings the new cursor to it at once.
    void Acquire() {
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
    void HandRead(DIMOUSESTATE& read, bool fromPlayer) override { aim_.Hand(read, fromPlayer); }
    // The board the keys and the pad step the cursor over, as the game hands it.
    void SetBoardPlace(const BoardPlace& board) override { board_ = board; }
    // The game's words for the Escape question, the offer and the help card.
    void UseTexts(const NoticeTexts& texts) { texts_ = texts; }
    const NoticeTexts& Texts() const { return texts_; }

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
    // While the help card is open, the press that closes it (a key, a button, a tap) does
    // nothing else; true when it was taken so.
    bool ClosesCard(bool down, bool repeat);
    // A gamepad connected (before or during play) is opened, one taken away closed.
    void PadAdded(int32_t deviceIndex);
    void PadRemoved(SDL_JoystickID id);
    // The left stick moved: a direction newly held steps at once, and again while it is held.
    void StickMoved(const SDL_ControllerAxisEvent& axis);
    void RepeatStick();
    // A finger on the picture: the first one down places the hot spot and holds the left
    // button, moved it moves the hot spot, lifted it lets go.
    void Finger(const SDL_TouchFingerEvent& finger, bool down, bool up);
    // In a page, a finger only taps: one that goes down and up where it went down clicks there;
    // one that moves further moves the arrow and clicks nothing, and a second finger spoils the
    // click of the first (a pinch, a scroll).
    void Tap(const SDL_TouchFingerEvent& finger, bool down, bool up);
    // The page's own buttons (web/index.html): the end of the game, another game.
    void PageAsked(int32_t code, uint32_t timestamp);

    Clock* clock_;
    const Screen& screen_;
    Notice& notice_;
    MouseIntake intake_;
    uint32_t readAt_ = 0;            // the previous read, on the event clock
    bool awaitedSinceRead_ = false;  // the game has waited for the player since then
    // The screen's flips begun by the previous read: a frame begun to be shown since then lets
    // a click from its start count (the game over writes the best score after its last frame).
    uint64_t flipsAtRead_ = 0;
    // How the player's hands reach the game's cursor, beyond one read's worth.
    MouseMode mode_ = MouseMode::Relative;
    Aim aim_;
    BoardPlace board_;
    EndQuestion endQuestion_;
    NoticeTexts texts_;
    bool anotherOffered_ = false;
    bool anotherAsked_ = false;
    bool keyHoldsRight_ = false;  // N, F2 or the pad's Y holds the right button down
    bool swallowText_ = false;    // the key that closed the card may still bring its '?'
    std::vector<SDL_GameController*> pads_;
    int32_t stickX_ = 0, stickY_ = 0;
    Command stickHeld_ = Command::None;
    uint32_t stickRepeatAt_ = 0;
    bool padsLooked_ = false;    // the pads looked for once at least
    uint32_t padsLookedAt_ = 0;  // and when, last
    Spot pointer_;               // where the desktop's pointer last was in the picture
    bool pointerKnown_ = false;
    bool heardFullScreen_ = false;  // the window was full screen when its pointer last moved
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    // The page's touch: the fingers down now, where the first went down, and whether its click
    // is spoiled.
    struct PageTouch {
        int32_t fingers = 0;
        Spot start;
        bool startKnown = false;
        bool spoiled = false;
    };
    PageTouch touch_;
    ScreenRequests requests_;
};

}  // namespace Platform
