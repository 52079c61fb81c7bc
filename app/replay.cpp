// SPDX-License-Identifier: MIT
// replay.cpp -- the game's recorded demo: runs a script headless and prints the state as JSON lines
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/hiscore.h"
#include "app/main.h"
#include "app/options.h"
#include "app/script.h"
#include "app/status.h"
#include "app/version.h"
#include "model/mainm.h"
#include "model/random.h"
#include "platform/dinput.h"
#include "platform/error.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "platform/session.h"
#include "platform/system.h"

namespace {

// Plays a replay script through the game's own StartUp and MainLoopStep on a headless backend and
// prints each state as one JSON line. The backend collects the names of the sounds played, and
// PrintState prints and empties that list. The loop has no end of its own: an exception stops it,
// and its handler prints a last line that says how the run ended. Those ends all give exit status
// 0, so a reader must look at that line; 1 and 2 are for failures before play begins.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

void PrintState(uint64_t iteration, std::vector<std::string>& sounds) {
    std::string line = "{\"iteration\": " + std::to_string(iteration) + ", " + MainM::StateFields();
    line += ", \"sounds\": [";
    for (size_t i = 0; i < sounds.size(); ++i)
        line += (i ? ", \"" : "\"") + Escape(sounds[i]) + "\"";
    line += "]}";
    std::cout << line << "\n";
    // Emptied after printing, so a sound appears only on the first state line after it was played.
    sounds.clear();
}

void PrintEnd(const std::string& how, const std::string& message) {
    // Only the message is escaped; the callers pass fixed plain words for the other part.
    std::cout << "{\"end\": \"" << how << "\", \"message\": \"" << Escape(message) << "\"}\n";
}

}  // namespace

int main(int argc, char** argv) {
    SetProgramName("pelloran-replay");
    ProgramArguments arguments(argc, argv);
    const MainM::ReplayOptions options =
        MainM::ParseReplayOptions(arguments.Count(), arguments.Values());
    switch (options.outcome) {
        case MainM::Outcome::Help:
            std::cout << MainM::ReplayUsage();
            return 0;
        case MainM::Outcome::Version:
            std::cout << "pelloran-replay " << MainM::VersionText() << "\n";
            return 0;
        case MainM::Outcome::Usage:
            ReportError(options.error);
            std::cerr << "Try 'pelloran-replay --help'.\n";
            return 2;
        case MainM::Outcome::Paths:  // the game's alone
        case MainM::Outcome::Run:
            break;
    }
    MainM::Script script;
    try {
        script = MainM::ReadScript(options.scriptFile);
    } catch (const MainM::ScriptError& e) {
        ReportError(e.what());
        return 2;
    } catch (const PelloranError& e) {
        // A script that cannot be read at all fails as a data folder that cannot be read.
        ReportError(e.what());
        return 1;
    }
    GameFolders folders;
    try {
        // The pictures as the game finds them; the best score never leaves memory.
        folders = FindGameFolders(options.dataFolder, false);
    } catch (const std::exception& e) {
        ReportError(e.what());
        return 1;
    }

    auto backend = std::make_unique<Platform::HeadlessBackend>();
    std::vector<std::string>& sounds = backend->sounds;
    Platform::Session platform(std::move(backend));
    SetGameFolders(folders);
    PlayMouseReads(script.reads);
    MainM::KeepHiScoreInMemory(script.hiScore);
    // The generator the script asks for replaces the clock-seeded one.
    MainM::UseScriptRandom(script, false);

    uint64_t iteration = 0;
    try {
        MainM::StartUp();
        PrintState(iteration, sounds);
        for (;;) {
            MainM::MainLoopStep();
            PrintState(++iteration, sounds);
        }
    } catch (const ProcessEnd& end) {
        // A game that ends as failed has said why on stderr already.
        if (end.status == 0)
            PrintEnd("game over", "");
        else
            PrintEnd("error", "the game ended with status " + std::to_string(end.status));
        std::cout.flush();
        return end.status;
    } catch (const ReadsExhausted&) {
        PrintEnd("reads exhausted", "");
    } catch (const MainM::ValuesExhausted&) {
        PrintEnd("random exhausted", "");
    } catch (const std::exception& e) {
        // The game could not start or go on (a picture that cannot be loaded, say): the line
        // for whoever reads the states, and the message and status of any failing program.
        PrintEnd("error", e.what());
        std::cout.flush();
        ReportError(e.what());
        return 1;
    }
    std::cout.flush();
    return 0;
}
