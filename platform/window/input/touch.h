// SPDX-License-Identifier: MIT
// touch.h -- fingers on a touchscreen (window back end) as the hot spot and the left button: on
// the desktop a finger holds the button, in a page a finger only taps
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/window/input/mouse.h"
#include "platform/window/input/pointer.h"
#include "platform/window/screen/screen.h"

namespace Platform {

class Touch {
  public:
    explicit Touch(Mouse& mouse) : mouse_(mouse) {}
    // No finger is on the glass now: a new one may close the help card instead.
    bool Lifted() const;
    // A finger on the picture: the first one down places the hot spot and holds the left
    // button, moved it moves the hot spot, lifted it lets go.
    void Finger(const SDL_TouchFingerEvent& finger, const Letterbox& box);
    // In a page, a finger only taps: one that goes down and up where it went down clicks there;
    // one that moves further moves the arrow and clicks nothing, and a second finger spoils the
    // click of the first (a pinch, a scroll).
    void Tap(const SDL_TouchFingerEvent& finger, const Letterbox& box);

  private:
    Mouse& mouse_;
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
};

}  // namespace Platform
