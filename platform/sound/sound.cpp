// sound.cpp -- sndPlaySoundA over SDL2_mixer: each file decoded once, started and forgotten
#include "platform/sound.h"

#include <SDL_mixer.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/failure.h"
#include "platform/sdl_ptr.h"
#include "platform/sound/mixer.h"
#include "platform/system.h"

namespace {

using ChunkHandle = std::unique_ptr<Mix_Chunk, Platform::SdlDeleter<Mix_FreeChunk>>;

constexpr int Channels = 16;

struct Mixer {
    bool tried = false;  // StartAudio ran: a machine without sound says so only once
    bool audioStarted = false;
    bool open = false;
    std::map<std::string, ChunkHandle> chunks;  // null for a file that would not load
};

Mixer mixer;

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
    if (mixer.tried) return;
    mixer.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "Pelloran: no sound: %s\n", SDL_GetError());
        return;
    }
    mixer.audioStarted = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "Pelloran: no sound: %s\n", Mix_GetError());
        return;
    }
    mixer.open = true;
    Mix_AllocateChannels(Channels);
}

void ResetSound() {
    if (mixer.open) {
        Mix_HaltChannel(-1);
        mixer.chunks.clear();
        Mix_CloseAudio();
    }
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
