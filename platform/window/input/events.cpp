// SPDX-License-Identifier: MIT
// events.cpp -- the window's events handed to the mouse, the keys, the pads, touch and the
// screen's requests, and what the game asks of the player's hands
#include "platform/window/input/events.h"

#ifdef __EMSCRIPTEN__
#include "platform/window/browser/browser.h"
#endif

namespace Platform {

// When the card takes the finger, touch_ never hears of that touch going down, so closing the card
// does not also act on the picture. The card is asked only while touch_ has no finger down.
void Events::Finger(const SDL_TouchFingerEvent& finger) {
    // A finger going down on a glass no finger is on closes the card; one already down goes on.
    if (touch_.Lifted() && keys_.ClosesCard(finger.type == SDL_FINGERDOWN, false)) return;
#ifdef __EMSCRIPTEN__
    touch_.Tap(finger, screen_.ShownLetterbox());
#else
    touch_.Finger(finger, screen_.ShownLetterbox());
#endif
}

#ifdef __EMSCRIPTEN__
// Runs from Handle, so a page button keeps its turn among the player's other events. Each request
// is a press and its release with the same timestamp, so nothing stays held afterwards; a code
// that is neither of the two does nothing.
void Events::PageAsked(int32_t code, uint32_t timestamp) {
    if (code == Browser::EndTheGame) {
        mouse_.Press(1, true, timestamp);
        mouse_.Press(1, false, timestamp);
    } else if (code == Browser::PlayAgain) {
        keys_.Act(Command::Click, true, false, timestamp);
        keys_.Act(Command::Click, false, false, timestamp);
    }
}
#endif

// Takes one event, from TakePending or from the back end's wait. What concerns the screen or the
// sound device is only noted in requests_; WindowBackend::AfterEvents acts on it once the intake
// is over.
void Events::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            pads_.Added(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            pads_.Removed(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            keys_.PadButton(event.cbutton);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // A stick held still sends no further axis events, so its repeats come from
            // TakePending instead.
            if (const Command step = pads_.StickMoved(event.caxis, Milliseconds());
                step != Command::Nothing)
                keys_.Act(step, true, false, event.caxis.timestamp);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Finger(event.tfinger);
            break;
#ifdef __EMSCRIPTEN__
        case Browser::PageRequest:
            PageAsked(event.user.code, event.user.timestamp);
            break;
#endif
        case SDL_MOUSEMOTION:
            // The mouse SDL makes of a finger: the finger's own events are taken instead.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            mouse_.Moved(event.motion, screen_.ShownLetterbox());
            break;
        case SDL_MOUSEWHEEL:
            mouse_.Wheel(event.wheel);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            // The press that closes the card stops here and is no click in the game; its release
            // still goes on to mouse_.
            if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button <= SDL_BUTTON_X1 &&
                keys_.ClosesCard(true, false))
                break;
            mouse_.Button(event.button, screen_.ShownLetterbox());
            break;
        case SDL_QUIT:
            mouse_.Close();
            break;
        case SDL_AUDIODEVICEREMOVED:
            // The game opens one output device: a removed one is its own.
            if (event.adevice.iscapture == 0) requests_.soundLost = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            keys_.Key(event.key);
            break;
        case SDL_TEXTINPUT:
            keys_.Text(event.text);
            break;
        case SDL_WINDOWEVENT:
            // SDL also sends SDL_QUIT when its last window closes, so Close can be called twice
            // for one closing.
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) mouse_.Close();
            TakeWindowEvent(event.window, requests_);
            break;
        default:
            break;
    }
}

void Events::TakePending() {
    UpdatePads();
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    // Asked after the queue is empty, so that a stick let go in this batch is known before it
    // could repeat. One call gives at most one repeat, however long the gap since the last.
    if (const Command step = pads_.Repeat(Milliseconds()); step != Command::Nothing)
        keys_.Act(step, true, true, Milliseconds());
}

// Reading clears the requests, so each is acted on once: three events that ask for a repaint in
// one intake leave one flag set, and the next call finds it false.
ScreenRequests Events::TakeScreenRequests() {
    const ScreenRequests asked = requests_;
    requests_ = ScreenRequests{};
    return asked;
}

// In a page, the "Play again" button is offered just while the keys do not press buttons.
void Events::KeysPressButtons(bool press) {
    keys_.PressButtons(press);
#ifdef __EMSCRIPTEN__
    Browser::SayAnotherGameOffered(!press);
#endif
    requests_.repaint = true;
}

// The same path as SDL_QUIT; the window itself is not taken down here.
void Events::CloseGameWindow() {
    mouse_.Close();
}

// Timed by the same clock that AfterEvents later asks whether the notice has ended. The repaint
// waits for the next AfterEvents.
void Events::ShowNoticeNow(const std::string& text, uint32_t lasting) {
    notice_.Show(text, Milliseconds(), lasting);
    requests_.repaint = true;
}

// An empty text opens no card and asks for no repaint. Unlike a notice, a card is given no time to
// last.
void Events::ShowCard(const std::string& text) {
    if (text.empty()) return;
    notice_.OpenCard(text);
    requests_.repaint = true;
}

}  // namespace Platform
