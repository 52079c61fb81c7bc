// SPDX-License-Identifier: MIT
// entry.cpp -- the process entry: options, folders, Main and the one fatal report
#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "app/hiscore.h"
#include "app/main.h"
#include "app/options.h"
#include "app/script.h"
#include "app/status.h"
#include "app/version.h"
#include "platform/dinput.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/session.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "platform/system.h"

namespace {

// Everything the options ask for that comes before start-up. A replay watched in the window
// shows the recorded session as it was, best score included, and leaves the player's file alone.
// The player's settings, with what the command line chose winning for this run alone.
void ApplySettings(const MainM::GameOptions& options) {
    const std::string path = SettingsPath();
    const Settings kept = ReadSettings(path);
    Settings run = kept;
    if (options.windowGiven) run.windowed = options.windowed;
    if (options.scaleGiven) run.scaling = options.wholeScale ? Scaling::Whole : Scaling::Fit;
    if (options.mouseGiven)
        run.mouse = options.relativeMouse ? MouseMode::Relative : MouseMode::Desktop;
    SetWindowed(run.windowed);
    SetWindowGeometry(run.windowWidth, run.windowHeight, run.placed, run.windowX, run.windowY);
    SetScaling(run.scaling);
    SetMouseMode(run.mouse);
    SetSoundLevel(run.sound);
    KeepSettings(path, kept);
}

void Prepare(const MainM::GameOptions& options) {
    ApplySettings(options);
    const bool replay = !options.replayFile.empty();
    SetGameFolders(FindGameFolders(options.dataFolder, !replay));
    if (!options.statusFile.empty())
        MainM::ReportStatus(options.statusFile, options.force, MainM::TurnsTaken);
    if (replay) {
        MainM::Script script = MainM::ReadScript(options.replayFile);
        MainM::KeepHiScoreInMemory(script.hiScore);
        MainM::UseScriptRandom(script, true);
        PlayMouseReads(std::move(script.reads));
        return;
    }
    if (!options.seed && options.recordFile.empty()) return;  // the clock seeds the game
    if (options.seed) MainM::SeedEveryGame(*options.seed);
    const uint64_t seed = options.seed ? *options.seed : MainM::ClockSeed();
    MainM::UseSeed(seed);
    if (!options.recordFile.empty()) MainM::RecordSession(options.recordFile, seed, options.force);
}

// The display went away mid-game (its loss already said): the game ends as at its close
// button, without the banners nobody could see, its best score kept, and status 1.
int EndWithoutDisplay() {
    try {
        MainM::KeepBestScore();
    } catch (const std::exception& e) {
        ReportError(e.what());
    }
    return 1;
}

// --paths: where this game, started here with these options, takes its pictures and sounds
// from and keeps the player's files, one "what: path" a line. Nothing is made.
int ShowPaths(const MainM::GameOptions& options) {
    try {
        const PlayersPlaces places = PlacesOf(FindGameFolders(options.dataFolder, true));
        std::printf("pictures and sounds: %s\nbest score: %s\nsettings: %s\n", places.data.c_str(),
                    places.bestScore.c_str(), places.settings.c_str());
        return 0;
    } catch (const std::exception& e) {
        ReportError(e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    ProgramArguments arguments(argc, argv);
    const MainM::GameOptions options =
        MainM::ParseGameOptions(arguments.Count(), arguments.Values());
    switch (options.outcome) {
        case MainM::Outcome::Help:
            std::fputs(MainM::GameUsage().c_str(), stdout);
            return 0;
        case MainM::Outcome::Version:
            std::printf("pelloran %s\n", MainM::VersionText());
            return 0;
        case MainM::Outcome::Paths:
            return ShowPaths(options);
        case MainM::Outcome::Usage:
            ReportError(options.error);
            std::fputs("Try 'pelloran --help'.\n", stderr);
            return 2;
        case MainM::Outcome::Run:
            break;
    }
    // The window, the mouse and the sound device, let go of when main returns: a sound still
    // playing fades out first.
    Platform::Session platform(Platform::MakeWindowBackend());
    try {
        Prepare(options);
    } catch (const MainM::ScriptError& e) {
        ReportError(e.what());
        return 2;
    } catch (const std::exception& e) {
        ReportFatalError(e.what());
        return 1;
    }
    try {
        MainM::Main();
    } catch (const ProcessEnd& end) {
        return end.status;
    } catch (const std::exception& e) {
        if (DisplayWasLost()) return EndWithoutDisplay();
        ReportFatalError(e.what());
        return 1;
    } catch (...) {
        ReportFatalError("an unknown error ended the game");
        return 1;
    }
}
