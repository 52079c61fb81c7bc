// SPDX-License-Identifier: MIT
// sound.cpp -- sndPlaySoundA over SDL2_mixer: each file decoded once, started and forgotten, the
// mix kept under full scale and faded out when the process ends
#include "platform/sound.h"

#include <SDL_mixer.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <dlfcn.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/error.h"
#include "platform/failure.h"
#include "platform/sdl_ptr.h"
#include "platform/sound/headroom.h"
#include "platform/sound/mixer.h"
#include "platform/system.h"

namespace {

using ChunkHandle = std::unique_ptr<Mix_Chunk, Platform::SdlDeleter<Mix_FreeChunk>>;

constexpr int Channels = 16;
constexpr int Rate = 44100;
// 11.6 ms a buffer: a sound starts at most that much after it was asked for, on top of what
// the sound server holds.
constexpr int BufferFrames = 512;
constexpr int32_t FadeMilliseconds = 12;

struct Mixer {
    bool tried = false;  // StartAudio ran: a machine without sound says so only once
    bool audioStarted = false;
    bool open = false;
    std::map<std::string, ChunkHandle> chunks;  // null for a file that would not load
    int bufferMilliseconds = 0;
};

Mixer mixer;

// Shared with the mixer's own thread, which alone runs the stage while the device is open.
Platform::MixStage stage;
std::atomic<bool> fading{false};
std::atomic<int32_t> buffersAfterFade{0};

void RunStage(void*, Uint8* stream, int length) {
    const int32_t frames = length / static_cast<int>(stage.channels * sizeof(int16_t));
    Platform::RunMixStage(stage, reinterpret_cast<int16_t*>(stream), frames, stage.channels,
                          fading.load(std::memory_order_relaxed));
    if (Platform::MixFaded(stage)) buffersAfterFade.fetch_add(1, std::memory_order_release);
}

// ALSA prints its own lines on stderr for every device it cannot open, before SDL tries
// the next one; the game's one line says it all. The browser has no ALSA.
#ifdef __EMSCRIPTEN__
void SilenceAlsa() {}
#else
extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(QuietAlsa);
}
#endif

// A browser lets a page make sound only once the player has clicked or pressed a key in it:
// until then the device is not opened, and the game plays on silently.
bool MaySound() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({
               return !navigator.userActivation || navigator.userActivation.hasBeenActive ? 1 : 0;
           }) != 0;
#else
    return true;
#endif
}

// At the end of the process a sound still playing fades out: its last buffers reach the sound
// server before the device closes, which drops whatever it still holds. The fade may have begun
// already (FadeOutSound); it ends within its length and two buffers.
void CloseAudio() {
    if (!mixer.open) return;
    if (fading.load(std::memory_order_relaxed) || Mix_Playing(-1) > 0) {
        using namespace std::chrono;
        fading.store(true, std::memory_order_relaxed);
        const auto deadline = steady_clock::now() + milliseconds(FadeMilliseconds) +
                              milliseconds(3 * mixer.bufferMilliseconds);
        while (buffersAfterFade.load(std::memory_order_acquire) < 2 &&
               steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(1));
    }
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    mixer.chunks.clear();
    Mix_CloseAudio();
    mixer.open = false;
    fading.store(false);
    buffersAfterFade.store(0);
}

Mix_Chunk* Chunk(const std::string& gameName) {
    auto found = mixer.chunks.find(gameName);
    if (found != mixer.chunks.end()) return found->second.get();
    // The file is opened and closed here: SDL_mixer leaves the file open when it
    // cannot decode it, so it must not own it.
    ChunkHandle chunk;
    if (Platform::RWopsHandle rw{SDL_RWFromFile(HostPath(gameName).c_str(), "rb")})
        chunk.reset(Mix_LoadWAV_RW(rw.get(), 0));
    return mixer.chunks.emplace(gameName, std::move(chunk)).first->second.get();
}

}  // namespace

namespace Platform {

void StartAudio() {
    if (mixer.tried || !MaySound()) return;
    mixer.tried = true;
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportError(std::string("no sound: ") + SDL_GetError());
        SDL_ClearError();
        return;
    }
    mixer.audioStarted = true;
    if (Mix_OpenAudio(Rate, AUDIO_S16SYS, 2, BufferFrames) != 0) {
        ReportError(std::string("no sound: ") + Mix_GetError());
        SDL_ClearError();
        return;
    }
    int rate = Rate, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS) {
        ReportError("no sound: the mixer would not mix 16-bit samples");
        Mix_CloseAudio();
        return;
    }
    mixer.open = true;
    mixer.bufferMilliseconds = BufferFrames * 1000 / rate + 1;
    Mix_AllocateChannels(Channels);
    Mix_Volume(-1, MIX_MAX_VOLUME / Platform::MixHeadroom);
    stage = Platform::NewMixStage(rate, channels, FadeMilliseconds);
    Mix_SetPostMix(RunStage, nullptr);
    static const bool closesAtExit = std::atexit(CloseAudio) == 0;
    (void)closesAtExit;
}

void FadeOutSound() {
    if (mixer.open && Mix_Playing(-1) > 0) fading.store(true, std::memory_order_relaxed);
}

void ResetSound() {
    CloseAudio();
    if (mixer.audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixer = Mixer{};
}

}  // namespace Platform

// A new sound never stops one that is playing: each takes a free channel, and when all
// are busy it is simply not heard. No file name stops every sound, as on Windows.
int32_t sndPlaySoundA(const char* fileName, int32_t flags) {
    (void)flags;  // always asynchronous, never a default sound
    if (Platform::FaultDue("sndPlaySoundA", nullptr)) return 0;
    Platform::StartAudio();
    if (!mixer.open) return 0;
    if (!fileName) {
        Mix_HaltChannel(-1);
        return 1;
    }
    Mix_Chunk* chunk = Chunk(fileName);
    if (!chunk) return 0;
    return Mix_PlayChannel(-1, chunk, 0) >= 0 ? 1 : 0;
}
