// SPDX-License-Identifier: MIT
// mixer.cpp -- the window back end's sounds over SDL2_mixer: each file decoded once, started and
// forgotten, the mix kept under full scale and faded out when the device closes
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#endif

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/common/files/read.h"
#include "platform/common/os.h"
#include "platform/error.h"
#include "platform/paths.h"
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
// Nor is one that lasts longer than this (the game's own last under a second and a half): the
// header says how long a sound is before anything is decoded, and a damaged one that claims a
// few samples a second would otherwise be stretched to hundreds of megabytes at the mixer's rate.
constexpr int64_t MaxSoundSeconds = 5;
#ifdef __EMSCRIPTEN__
// A page's sound device rests after this long without a sound.
constexpr uint32_t SilenceBeforeRestMs = 2000;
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

uint32_t Little(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

// Why the bytes are no sound of ours, or "" when they may be decoded. Only plain WAV files
// (PCM or floating-point samples) are taken: their length is known from the header alone.
std::string CheckWave(const std::string& b) {
    if (b.empty()) return "the file is empty";
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return "not a WAV sound";
    uint32_t channels = 0, rate = 0, bits = 0;
    bool format = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint64_t size = Little(b, at + 4, 4);
        const uint64_t left = b.size() - (at + 8);
        if (b.compare(at, 4, "fmt ") == 0) {
            if (size < 16 || left < 16) return "the WAV file is damaged";
            const uint32_t tag = Little(b, at + 8, 2);
            if (tag != 1 && tag != 3 && tag != 0xFFFE)
                return "the WAV file's samples are not plain PCM";
            channels = Little(b, at + 10, 2);
            rate = Little(b, at + 12, 4);
            bits = Little(b, at + 22, 2);
            if (channels == 0 || rate == 0 || bits == 0 || bits > 64)
                return "the WAV file is damaged";
            format = true;
        } else if (b.compare(at, 4, "data") == 0) {
            if (!format) return "the WAV file is damaged";
            const uint64_t frameBytes = uint64_t{channels} * ((bits + 7) / 8);
            const uint64_t frames = std::min(size, left) / frameBytes;
            if (frames == 0) return "the sound holds no samples";
            if (frames > uint64_t{rate} * MaxSoundSeconds)
                return "the sound lasts " + std::to_string(frames / rate) + " s, more than the " +
                       std::to_string(MaxSoundSeconds) + " s a sound of the game may last";
            return "";
        }
        at += 8 + size + (size & 1);
    }
    return "the WAV file is cut short";
}

std::string SoundFileProblem(const FileRead& file) {
    switch (file.outcome) {
        case FileRead::Read:
            return CheckWave(file.bytes);
        case FileRead::Missing:
            return "the file is missing";
        case FileRead::TooLarge:
            return "the file is too large for a sound";
        case FileRead::Folder:
        case FileRead::NotAFile:
            return "not a file";
        default:
            return std::string("cannot read it") +
                   (file.error ? std::string(": ") + std::strerror(file.error) : "");
    }
}

// The path as the player would look for the file: from the root, whatever the working folder.
std::string FullPath(const std::string& hostPath) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(Os::PathOf(hostPath), error);
    return error ? hostPath : Os::TextOf(full.lexically_normal());
}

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
    // A sound that will not play is said once, and the game plays on without it.
    ReadRules rules;
    rules.limit = MaxSoundFileBytes;
    const std::string hostPath = HostPath(gameName);
    const FileRead file = ReadWholeFile(hostPath, rules);
    std::string why = SoundFileProblem(file);
    ChunkHandle chunk;
    if (why.empty()) {
        RWopsHandle rw{SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()))};
        if (rw) chunk.reset(Mix_LoadWAV_RW(rw.get(), 0));
        if (!chunk) why = std::string("the WAV file is damaged: ") + Mix_GetError();
        SDL_ClearError();
    }
    if (!why.empty())
        ReportError("cannot play " + FullPath(hostPath) + ": " + why +
                    "; the game plays on without it");
    return chunks_.emplace(gameName, std::move(chunk)).first->second.get();
}

void Mixer::Start() {
    if (tried_ || !MaySound()) return;
    tried_ = true;
    Os::QuietSoundSystem();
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
    SetSoundLevel(level_);
}

// SDL would go on mixing into a device that is gone: it is closed, and no sound is asked for
// again. A sound's fade has nowhere to go.
void Mixer::DeviceLost() {
    if (!open_) return;
    ReportError("the sound device went away; the game plays on without sound");
    fading_.store(false);
    Mix_HaltChannel(-1);
    Close();
}

// The master volume scales every channel before the mix, so the headroom stage sees the sounds
// as quiet as they are to be heard; off is silence.
void Mixer::SetSoundLevel(const SoundLevel& level) {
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
bool Mixer::PlaySound(const char* gameFileName) {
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
