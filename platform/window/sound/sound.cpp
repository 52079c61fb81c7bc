// SPDX-License-Identifier: MIT
// sound.cpp -- the window back end's sounds over SDL2_mixer: each file decoded once, started and
// forgotten, the mix kept under full scale and faded out when the device closes
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <dlfcn.h>
#endif

#include <chrono>
#include <string>
#include <thread>

#include "platform/common/files/read.h"
#include "platform/error.h"
#include "platform/system.h"
#include "platform/window/sound/mixer.h"

namespace Platform {

namespace {

constexpr int Channels = 16;
constexpr int Rate = 44100;
// 11.6 ms a buffer: a sound starts at most that much after it was asked for, on top of what
// the sound server holds.
constexpr int BufferFrames = 512;
constexpr int32_t FadeMilliseconds = 12;
// The game's sounds are short: a file larger than this is not one of them.
constexpr size_t MaxSoundFileBytes = 16 << 20;
#ifdef __EMSCRIPTEN__
// A page's sound device rests after this long without a sound.
constexpr uint32_t SilenceBeforeRestMs = 2000;
#endif

// ALSA prints its own lines on stderr for every device it cannot open, before SDL tries
// the next one; the game's one line says it all. A browser has no ALSA.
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

#ifdef __EMSCRIPTEN__
// The page's sound output (SDL's audio context) resumed or suspended.
void PageSoundRuns(bool running) {
    EM_ASM(
        {
            var context = Module['SDL2'] && Module['SDL2'].audioContext;
            if (!context) return;
            if ($0) {
                if (context.state == 'suspended') context.resume();
            } else if (context.state == 'running') {
                context.suspend();
            }
        },
        running ? 1 : 0);
}
#endif

}  // namespace

void Mixer::RunStage(void* mixer, Uint8* stream, int length) {
    auto& self = *static_cast<Mixer*>(mixer);
    const int32_t frames = length / static_cast<int>(self.stage_.channels * sizeof(int16_t));
    RunMixStage(self.stage_, reinterpret_cast<int16_t*>(stream), frames, self.stage_.channels,
                self.fading_.load(std::memory_order_relaxed));
    if (MixFaded(self.stage_)) self.buffersAfterFade_.fetch_add(1, std::memory_order_release);
}

// A sound still playing fades out: its last buffers reach the sound server before the device
// closes, which drops whatever it still holds. The fade may have begun already (FadeOut); it
// ends within its length and two buffers.
void Mixer::Close() {
    if (!open_) return;
    if (fading_.load(std::memory_order_relaxed) || Mix_Playing(-1) > 0) {
        using namespace std::chrono;
        fading_.store(true, std::memory_order_relaxed);
        const auto deadline = steady_clock::now() + milliseconds(FadeMilliseconds) +
                              milliseconds(3 * bufferMilliseconds_);
        while (buffersAfterFade_.load(std::memory_order_acquire) < 2 &&
               steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(1));
    }
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    chunks_.clear();
    Mix_CloseAudio();
    open_ = false;
    fading_.store(false);
    buffersAfterFade_.store(0);
}

Mixer::~Mixer() {
    Close();
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* Mixer::Chunk(const std::string& gameName) {
    auto found = chunks_.find(gameName);
    if (found != chunks_.end()) return found->second.get();
    // Read whole as every file of the game is, then decoded from memory: SDL_mixer leaves what
    // it reads from open when it cannot decode it, so it must not own it.
    ReadRules rules;
    rules.limit = MaxSoundFileBytes;
    const FileRead file = ReadWholeFile(HostPath(gameName), rules);
    ChunkHandle chunk;
    if (file.outcome == FileRead::Read)
        if (RWopsHandle rw{
                SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()))})
            chunk.reset(Mix_LoadWAV_RW(rw.get(), 0));
    return chunks_.emplace(gameName, std::move(chunk)).first->second.get();
}

void Mixer::Start() {
    if (tried_ || !MaySound()) return;
    tried_ = true;
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportError(std::string("no sound: ") + SDL_GetError());
        SDL_ClearError();
        return;
    }
    audioStarted_ = true;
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
    open_ = true;
    bufferMilliseconds_ = BufferFrames * 1000 / rate + 1;
    Mix_AllocateChannels(Channels);
    Mix_Volume(-1, MIX_MAX_VOLUME / MixHeadroom);
    stage_ = NewMixStage(rate, channels, FadeMilliseconds);
    Mix_SetPostMix(RunStage, this);
    SetLevel(level_);
}

// The master volume scales every channel before the mix, so the headroom stage sees the sounds
// as quiet as they are to be heard; off is silence.
void Mixer::SetLevel(const SoundLevel& level) {
    level_ = level;
    if (open_) Mix_MasterVolume(level.on ? level.volume * MIX_MAX_VOLUME / 100 : 0);
}

void Mixer::FadeOut() {
    if (open_ && Mix_Playing(-1) > 0) fading_.store(true, std::memory_order_relaxed);
}

void Mixer::RestIfSilent() {
#ifdef __EMSCRIPTEN__
    if (!open_ || suspended_) return;
    const uint32_t now = SDL_GetTicks();
    if (Mix_Playing(-1) > 0) {
        lastHeard_ = now;
        return;
    }
    if (now - lastHeard_ < SilenceBeforeRestMs) return;
    suspended_ = true;
    PageSoundRuns(false);
#endif
}

// A new sound never stops one that is playing: each takes a free channel, and when all
// are busy it is simply not heard. No file name stops every sound, as on Windows.
bool Mixer::Play(const char* gameFileName) {
    Start();
    if (!open_) return false;
    if (!gameFileName) {
        Mix_HaltChannel(-1);
        return true;
    }
    Mix_Chunk* chunk = Chunk(gameFileName);
    if (!chunk) return false;
#ifdef __EMSCRIPTEN__
    lastHeard_ = SDL_GetTicks();
    if (suspended_) {
        suspended_ = false;
        PageSoundRuns(true);
    }
#endif
    return Mix_PlayChannel(-1, chunk, 0) >= 0;
}

}  // namespace Platform
