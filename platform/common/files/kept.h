// SPDX-License-Identifier: MIT
// kept.h -- the settings file as a back end keeps it while the game runs: what it holds, and the
// changes the player makes in play written through the durable replace
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/settings.h"

namespace Platform {

class SettingsFile {
  public:
    // From now on changes are written to path (nothing is, with an empty path); kept is what
    // the file says.
    void Keep(const std::string& path, const Settings& kept);
    const Settings& Kept() const { return kept_; }
    // The change made to the kept settings, written after delay milliseconds of the event
    // clock (a window dragged writes once it rests), at once when delay is 0, onto what the
    // file holds then. Nothing when nothing changed. A file that cannot be written is said
    // once; no more writes are tried.
    void Note(const std::function<void(Settings&)>& change, uint32_t now, uint32_t delay);
    // The change noted, written once its time has come (after every intake of events).
    void WriteWhenDue(uint32_t now);
    // Before the window goes: whatever is noted is written.
    void WriteNow();

  private:
    void Write();

    bool keeping_ = false;
    bool failed_ = false;
    std::string path_;
    Settings kept_;
    // Every change noted since the last write, in order, for the next write to make again.
    std::vector<std::function<void(Settings&)>> changes_;
    bool dirty_ = false;
    uint32_t dueAt_ = 0;
};

}  // namespace Platform
