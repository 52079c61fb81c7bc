// SPDX-License-Identifier: MIT
// events.cpp -- the window's events taken in: the pointer's place or summed relative motion,
// latched buttons, keys, the screen's own events
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "platform/window/input/input.h"
#ifdef __EMSCRIPTEN__
#include "platform/window/browser/browser.h"
#endif

namespace Platform {

namespace {

constexpr uint8_t Down = 0x80;
constexpr int32_t WheelStep = 120;  // device counts per wheel notch, as Windows counts them
// A click that went down and up between two reads counts at the second read only when it
// began at most one 60 Hz frame (16.7 ms, in the event clock's whole milliseconds) before
// it: one made while the game read no mouse, during an animation, is over by the time it
// reads, as it would be for a mouse read as levels. One made while the game waited for the
// player between two reads counts whatever the wait: a press and a release that come together
// (a touchpad's tap, a remote desktop's click) may be taken in before a wait of a whole frame.
// So does one made while the last frame before the read was being shown: the banners' last
// frame is followed by the write of the best score before the closing wait's first read.
#ifdef __EMSCRIPTEN__
// A page's timers wake the game several milliseconds late, more so while the browser is busy
// with the player's input: there the click may have begun up to two frames before the read.
constexpr uint32_t LatchMs = 33;
#else
constexpr uint32_t LatchMs = 16;
#endif
// With no pad open, SDL looks for new ones this often.
constexpr uint32_t PadLookMs = 500;

// How far a finger may stray, in picture pixels (a fifth of a cell), and still tap.
constexpr int32_t TapSlop = 8;

int ButtonByte(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        default:
            return -1;
    }
}

bool FullScreen(SDL_Window* window) {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

void Events::Press(int b, bool down, uint32_t timestamp) {
    if (down) {
        intake_.pressed[b] = true;
        intake_.pressedAt[b] = timestamp;
    } else if (intake_.held[b] && intake_.pressed[b]) {
        intake_.clicked[b] = true;
        intake_.clickedAt[b] = intake_.pressedAt[b];
    }
    intake_.held[b] = down;
}

// The system's pointer is hidden over the picture, where the game draws its own arrow.
void Events::PointAt(double x, double y) {
    const Letterbox box = screen_.ShownLetterbox();
    Spot spot;
    if (!PictureSpot(box, x, y, spot)) return;
    aim_.Ask(spot);
    pointer_ = spot;
    pointerKnown_ = true;
    SDL_ShowCursor(OnPicture(box, x, y) ? SDL_DISABLE : SDL_ENABLE);
}

void Events::PictureShown() {
    if (mode_ == MouseMode::Desktop) SDL_ShowCursor(SDL_DISABLE);
}

void Events::FollowPointer(SDL_Window* window) {
    if (mode_ != MouseMode::Desktop || !window || SDL_GetMouseFocus() != window) return;
    int x = 0, y = 0;
    (void)SDL_GetMouseState(&x, &y);
    // An X server answers where its pointer is now; SDL's own place is that of the last event,
    // which a window moved or resized under a still pointer does not bring (no crossing while
    // the pointer stays over it). The window's place is the one its last configure gave, taken
    // when that configure has come (the letterbox or the place changed). A Wayland compositor
    // answers no such question: the last place it told holds while the window keeps its
    // corner, as a window resized does, but not across a switch to or from full screen, which
    // moves the window (KWin and mutter tell nothing of it until the pointer moves; sway tells
    // at once).
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") {
        if (FullScreen(window) != heardFullScreen_) return;
    } else {
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        (void)SDL_GetGlobalMouseState(&rootX, &rootY);
        SDL_GetWindowPosition(window, &windowX, &windowY);
        x = rootX - windowX;
        y = rootY - windowY;
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    PointAt(x, y);
}

void Events::OfferAnotherGame(bool offered) {
    anotherOffered_ = offered;
    anotherAsked_ = false;
    // The game is over: an Escape asked before is no question any more.
    endQuestion_ = EndQuestion{};
    if (offered && keyHoldsRight_) {
        intake_.held[1] = intake_.pressed[1] = intake_.clicked[1] = false;
        keyHoldsRight_ = false;
    }
}

bool Events::ClosesCard(bool down, bool repeat) {
    if (!notice_.CardOpen()) return false;
    if (down && !repeat) {
        notice_.CloseCard();
        requests_.repaint = true;
        swallowText_ = true;
    }
    return true;
}

void Events::Act(Command command, bool down, bool repeat, uint32_t timestamp) {
    if (command == Command::NewGame) {
        if (anotherOffered_) {
            if (down && !repeat) anotherAsked_ = true;
            return;
        }
        if (repeat) return;
        Press(1, down, timestamp);
        keyHoldsRight_ = down;
        return;
    }
    if (command == Command::Click) {
        if (anotherOffered_) {
            if (down && !repeat) anotherAsked_ = true;
            // A key held since before the offer is let go of without a click: it leaves nothing.
            if (!down) intake_.held[0] = intake_.pressed[0] = false;
            return;
        }
        if (!repeat) Press(0, down, timestamp);
        return;
    }
    if (!down) return;
    switch (command) {
        case Command::Left:
            aim_.Take(Step::Left, board_);
            break;
        case Command::Right:
            aim_.Take(Step::Right, board_);
            break;
        case Command::Up:
            aim_.Take(Step::Up, board_);
            break;
        case Command::Down:
            aim_.Take(Step::Down, board_);
            break;
        case Command::FullScreen:
            if (!repeat) requests_.switchWindowed = true;
            break;
        case Command::Mute:
            if (!repeat) requests_.level.push_back(command);
            break;
        case Command::SoundOff:
            if (!repeat) requests_.level.push_back(command);
            break;
        case Command::Quieter:
            requests_.level.push_back(command);
            break;
        case Command::Louder:
            requests_.level.push_back(command);
            break;
        case Command::End:
            if (repeat) break;
            // Once the game is over nothing is lost: Escape leaves at once, as a click does.
            if (anotherOffered_ || endQuestion_.Ask(Milliseconds())) {
                intake_.quit = true;
                notice_.Hide(texts_.endQuestion, Milliseconds());
            } else {
                notice_.Show(texts_.endQuestion, Milliseconds(), EndQuestionMs);
            }
            requests_.repaint = true;
            break;
        case Command::Quit:
            if (repeat) break;
            intake_.quit = true;
            notice_.Hide(texts_.endQuestion, Milliseconds());
            requests_.repaint = true;
            break;
        case Command::Help:
            if (repeat || texts_.helpCard.empty()) break;
            notice_.OpenCard(texts_.helpCard);
            requests_.repaint = true;
            break;
        default:
            break;
    }
}

Events::~Events() {
    ClosePads();
}

void Events::ClosePads() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
}

void Events::PadAdded(int32_t deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* pad : pads_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) pads_.push_back(pad);
    SDL_ClearError();
}

void Events::PadRemoved(SDL_JoystickID id) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != id) continue;
        SDL_GameControllerClose(*it);
        pads_.erase(it);
        return;
    }
}

void Events::StickMoved(const SDL_ControllerAxisEvent& axis) {
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = axis.value;
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = axis.value;
    const Command held = StickCommand(stickX_, stickY_);
    if (held == stickHeld_) return;
    stickHeld_ = held;
    if (held == Command::None) return;
    Act(held, true, false, axis.timestamp);
    stickRepeatAt_ = Milliseconds() + StickFirstRepeatMs;
}

void Events::RepeatStick() {
    if (stickHeld_ == Command::None) return;
    const uint32_t now = Milliseconds();
    if (now - stickRepeatAt_ >= 0x80000000u) return;  // not yet, as the clock may wrap
    Act(stickHeld_, true, true, now);
    stickRepeatAt_ = now + StickRepeatMs;
}

void Events::Finger(const SDL_TouchFingerEvent& finger, bool down, bool up) {
    if (fingerDown_ && finger.fingerId != finger_) return;
    if (!fingerDown_ && !down) return;
    const Letterbox box = screen_.ShownLetterbox();
    const double x = finger.x * box.windowWidth, y = finger.y * box.windowHeight;
    Spot spot;
    if (PictureSpot(box, x, y, spot)) aim_.Ask(spot);
    if (down) {
        fingerDown_ = true;
        finger_ = finger.fingerId;
        Press(0, true, finger.timestamp);
    } else if (up) {
        fingerDown_ = false;
        Press(0, false, finger.timestamp);
    }
}

void Events::Tap(const SDL_TouchFingerEvent& finger, bool down, bool up) {
    const Letterbox box = screen_.ShownLetterbox();
    const double x = finger.x * box.windowWidth, y = finger.y * box.windowHeight;
    Spot spot;
    const bool onPicture = PictureSpot(box, x, y, spot);
    if (down) {
        ++touch_.fingers;
        if (touch_.fingers > 1) {
            touch_.spoiled = true;
            return;
        }
        finger_ = finger.fingerId;
        touch_.start = spot;
        touch_.startKnown = onPicture;
        touch_.spoiled = !onPicture;
        if (onPicture) aim_.Ask(spot);
        return;
    }
    if (finger.fingerId == finger_ && touch_.fingers == 1 && onPicture) {
        if (std::abs(spot.x - touch_.start.x) > TapSlop ||
            std::abs(spot.y - touch_.start.y) > TapSlop)
            touch_.spoiled = true;
        aim_.Ask(spot);
    }
    if (!up) return;
    touch_.fingers = std::max(0, touch_.fingers - 1);
    if (finger.fingerId == finger_ && touch_.fingers == 0 && !touch_.spoiled && touch_.startKnown) {
        Press(0, true, finger.timestamp);
        Press(0, false, finger.timestamp);
    }
    if (touch_.fingers == 0) touch_ = PageTouch{};
}

#ifdef __EMSCRIPTEN__
void Events::PageAsked(int32_t code, uint32_t timestamp) {
    if (code == Browser::EndTheGame) {
        Press(1, true, timestamp);
        Press(1, false, timestamp);
    } else if (code == Browser::PlayAgain) {
        Act(Command::Click, true, false, timestamp);
        Act(Command::Click, false, false, timestamp);
    }
}
#endif

void Events::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            PadAdded(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            PadRemoved(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (ClosesCard(event.type == SDL_CONTROLLERBUTTONDOWN, false)) break;
            Act(PadCommand(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN, false,
                event.cbutton.timestamp);
            break;
        case SDL_CONTROLLERAXISMOTION:
            StickMoved(event.caxis);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
#ifdef __EMSCRIPTEN__
            // A finger going down on a glass no finger is on closes the card.
            if (touch_.fingers == 0 && ClosesCard(event.type == SDL_FINGERDOWN, false)) break;
            Tap(event.tfinger, event.type == SDL_FINGERDOWN, event.type == SDL_FINGERUP);
#else
            // A finger already down goes on; a new one closes the card.
            if (!fingerDown_ && ClosesCard(event.type == SDL_FINGERDOWN, false)) break;
            Finger(event.tfinger, event.type == SDL_FINGERDOWN, event.type == SDL_FINGERUP);
#endif
            break;
#ifdef __EMSCRIPTEN__
        case Browser::PageRequest:
            PageAsked(event.user.code, event.user.timestamp);
            break;
#endif
        case SDL_MOUSEMOTION:
            // The mouse SDL makes of a finger: the finger's own events are taken instead.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            if (mode_ == MouseMode::Desktop) {
                heardFullScreen_ = FullScreen(SDL_GetWindowFromID(event.motion.windowID));
                PointAt(event.motion.x, event.motion.y);
                break;
            }
            intake_.x += event.motion.xrel;
            intake_.y += event.motion.yrel;
            break;
        case SDL_MOUSEWHEEL: {
            const int64_t notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                        ? -static_cast<int64_t>(event.wheel.y)
                                        : event.wheel.y;
            intake_.z += notches * WheelStep;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int b = ButtonByte(event.button.button);
            if (b < 0) break;
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (down && ClosesCard(true, false)) break;
            // A tablet's or a remote desktop's click may come without a motion before it.
            if (down && mode_ == MouseMode::Desktop) PointAt(event.button.x, event.button.y);
            Press(b, down, event.button.timestamp);
            break;
        }
        case SDL_QUIT:
            intake_.quit = true;
            break;
        case SDL_AUDIODEVICEREMOVED:
            // The game opens one output device: a removed one is its own.
            if (event.adevice.iscapture == 0) requests_.soundLost = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            if (!down) swallowText_ = false;
            if (down && !IsModifierKey(event.key.keysym.sym) &&
                ClosesCard(true, event.key.repeat != 0))
                break;
            if (down) swallowText_ = false;
            Act(KeyCommand(event.key.keysym.sym, event.key.keysym.mod), down, event.key.repeat != 0,
                event.key.timestamp);
            break;
        }
        case SDL_TEXTINPUT:
            // '?' is text on most keyboards (Shift and another key); the card's key brings none.
            if (!swallowText_ && std::string_view(event.text.text) == "?")
                Act(Command::Help, true, false, event.text.timestamp);
            swallowText_ = false;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    intake_.quit = true;
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    requests_.geometry = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    requests_.geometry = true;
                    requests_.repaint = true;
                    break;
                case SDL_WINDOWEVENT_MAXIMIZED:
                    requests_.geometry = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    requests_.sight = ScreenRequests::Sight::Hidden;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    requests_.geometry = true;
                    requests_.repaint = true;
                    requests_.sight = ScreenRequests::Sight::Shown;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                    requests_.repaint = true;
                    requests_.sight = ScreenRequests::Sight::Shown;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void Events::UpdatePads() {
#ifndef __EMSCRIPTEN__
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    const uint32_t now = Milliseconds();
    if (pads_.empty() && padsLooked_ && now - padsLookedAt_ < PadLookMs) return;
    padsLooked_ = true;
    padsLookedAt_ = now;
    SDL_GameControllerUpdate();
#endif
}

void Events::TakePending() {
    UpdatePads();
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    RepeatStick();
}

DIMOUSESTATE Events::TakeRead() {
    const uint32_t now = Milliseconds();
    DIMOUSESTATE state{};
    const bool flippedSinceRead = screen_.FlipsBegun() != flipsAtRead_;
    const uint32_t flippedAt = screen_.FlipBeganAt();
    state.lX = Saturate(intake_.x);
    state.lY = Saturate(intake_.y);
    state.lZ = Saturate(intake_.z);
    for (int b = 0; b < ButtonBytes; ++b) {
        const uint32_t at = intake_.clickedAt[b];
        const bool sinceRead = awaitedSinceRead_ && at - readAt_ <= now - readAt_;
        const bool sinceFrame = flippedSinceRead && at - flippedAt <= now - flippedAt;
        const bool recentClick =
            intake_.clicked[b] && (now - at <= LatchMs || sinceRead || sinceFrame);
        state.buttons[b] = (intake_.held[b] || recentClick) ? Down : 0;
        intake_.pressed[b] = false;
        intake_.clicked[b] = false;
    }
    if (intake_.quit) state.buttons[1] = Down;
    intake_.x = intake_.y = intake_.z = 0;
    readAt_ = now;
    awaitedSinceRead_ = false;
    flipsAtRead_ = screen_.FlipsBegun();
    return state;
}

ScreenRequests Events::TakeScreenRequests() {
    const ScreenRequests asked = requests_;
    requests_ = ScreenRequests{};
    return asked;
}

}  // namespace Platform
