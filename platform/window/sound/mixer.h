// SPDX-License-Identifier: MIT
// mixer.h -- the window back end's sound device over SDL2_mixer, opened with the window and
// closed, a playing sound faded out first, when the back end goes
#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/common/sdl_ptr.h"
#include "platform/sound.h"
#include "platform/window/sound/headroom.h"

namespace Platform {

// The session's sound device: the game's sounds and levels come here straight from its calls.
class Mixer final : public SoundDevice {
  public:
    Mixer() = default;
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the audio device once; a machine without one stays silent.
    void Start();
    // The device went away under the game: said once, and the game plays on without sound.
    void DeviceLost();
    // The game is ending: a sound still playing begins its closing fade now, while the window
    // goes, so that little of it is left to wait for when the device closes.
    void FadeOut();
    // Starts the sound file (the game's own name); null stops every sound. False when nothing
    // plays.
    bool PlaySound(const char* gameFileName) override;
    // How loud it plays, also a sound already playing; kept for a device opened later.
    void SetSoundLevel(const SoundLevel& level) override;
    SoundLevel CurrentSoundLevel() const override { return level_; }
    // In a page, a device that has had nothing to play for a while is suspended, so that the
    // browser stops asking for sound; the next sound resumes it. Does nothing on a desktop.
    void RestIfSilent();

  private:
    using ChunkHandle = std::unique_ptr<Mix_Chunk, SdlDeleter<Mix_FreeChunk>>;

    static void RunStage(void* mixer, Uint8* stream, int length);
    void Close();
    Mix_Chunk* Chunk(const std::string& gameName);

    SoundLevel level_;
    bool tried_ = false;  // Start ran: a machine without sound says so only once
    bool audioStarted_ = false;
    bool open_ = false;
    bool suspended_ = false;  // in a page: the device rests (RestIfSilent)
    uint32_t lastHeard_ = 0;  // in a page: when a sound last played (SDL's milliseconds)
    std::map<std::string, ChunkHandle> chunks_;  // null for a file that would not load
    int bufferMilliseconds_ = 0;
    // Shared with the mixer's own thread, which alone runs the stage while the device is open.
    MixStage stage_;
    std::atomic<bool> fading_{false};
    std::atomic<int32_t> buffersAfterFade_{0};
};

}  // namespace Platform
