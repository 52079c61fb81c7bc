// SPDX-License-Identifier: MIT
// touch.cpp -- a finger's place as the hot spot, its touch as the left button or a tap
#include "platform/window/input/touch.h"

#include <algorithm>
#include <cstdlib>

namespace Platform {

namespace {

// How far a finger may stray, in picture pixels (a fifth of a cell), and still tap.
constexpr int32_t TapSlop = 8;

}  // namespace

// Tap keeps the count and Finger the flag, so each build reads the state of its own handler.
bool Touch::Lifted() const {
#ifdef __EMSCRIPTEN__
    return touch_.fingers == 0;
#else
    return !fingerDown_;
#endif
}

void Touch::Finger(const SDL_TouchFingerEvent& finger, const Letterbox& box) {
    const bool down = finger.type == SDL_FINGERDOWN, up = finger.type == SDL_FINGERUP;
    if (fingerDown_ && finger.fingerId != finger_) return;
    // A move or lift while no finger holds the button comes from one ignored earlier, which must
    // come down anew to count.
    if (!fingerDown_ && !down) return;
    // SDL gives a finger's place as a fraction of the window: 0.5 of 800 is 400.
    const double x = finger.x * box.windowWidth, y = finger.y * box.windowHeight;
    Spot spot;
    if (PictureSpot(box, x, y, spot)) mouse_.Ask(spot);
    if (down) {
        fingerDown_ = true;
        finger_ = finger.fingerId;
        mouse_.Press(0, true, finger.timestamp);
    } else if (up) {
        fingerDown_ = false;
        mouse_.Press(0, false, finger.timestamp);
    }
}

void Touch::Tap(const SDL_TouchFingerEvent& finger, const Letterbox& box) {
    const bool down = finger.type == SDL_FINGERDOWN, up = finger.type == SDL_FINGERUP;
    const double x = finger.x * box.windowWidth, y = finger.y * box.windowHeight;
    Spot spot;
    // True on the black border too, with the spot past the picture's edge; false while nothing is
    // shown.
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
        if (onPicture) mouse_.Ask(spot);
        return;
    }
    if (finger.fingerId == finger_ && touch_.fingers == 1 && onPicture) {
        // Measured from the start on each axis: from x = 100, 108 still taps and 109 spoils, even
        // if the finger comes back.
        if (std::abs(spot.x - touch_.start.x) > TapSlop ||
            std::abs(spot.y - touch_.start.y) > TapSlop)
            touch_.spoiled = true;
        mouse_.Ask(spot);
    }
    if (!up) return;
    touch_.fingers = std::max(0, touch_.fingers - 1);
    if (finger.fingerId == finger_ && touch_.fingers == 0 && !touch_.spoiled && touch_.startKnown) {
        // Down and up go in together; the mouse's click latch keeps them for the next read, though
        // the button is already up.
        mouse_.Press(0, true, finger.timestamp);
        mouse_.Press(0, false, finger.timestamp);
    }
    // Cleared only once the last finger is up, so a spoiled touch stays spoiled while fingers come
    // and go.
    if (touch_.fingers == 0) touch_ = PageTouch{};
}

}  // namespace Platform
