// options.cpp -- long options of the game and the replay runner, read with getopt_long
#include "app/options.h"

#include <getopt.h>

#include <string>
#include <vector>

#include "app/script.h"

namespace MainM {

namespace {

enum Code : int { Window = 256, Fullscreen, Scale, Data, Seed, Record, Replay, VersionCode };

const option gameOptions[] = {
    {"window", no_argument, nullptr, Window},
    {"fullscreen", no_argument, nullptr, Fullscreen},
    {"scale", required_argument, nullptr, Scale},
    {"data", required_argument, nullptr, Data},
    {"seed", required_argument, nullptr, Seed},
    {"record", required_argument, nullptr, Record},
    {"replay", required_argument, nullptr, Replay},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, VersionCode},
    {nullptr, 0, nullptr, 0},
};

const option replayOptions[] = {
    {"data", required_argument, nullptr, Data},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, VersionCode},
    {nullptr, 0, nullptr, 0},
};

std::string NameOf(const option* table, int code) {
    for (const option* o = table; o->name; ++o)
        if (o->val == code) return std::string("--") + o->name;
    return std::string("-") + static_cast<char>(code);
}

// Walks the options with getopt_long, handing each to take; gives the error of the first
// unknown option or missing value, or "" when all were sound. The operands follow from optind.
template <typename Take>
std::string WalkOptions(int argc, char** argv, const option* table, Take take) {
    optind = 0;  // a fresh scan, however often the command line is read
    opterr = 0;  // the messages are ours
    for (;;) {
        const int code = getopt_long(argc, argv, ":h", table, nullptr);
        if (code == -1) return "";
        if (code == ':') return "option " + NameOf(table, optopt) + " needs a value";
        if (code == '?' && (optopt == 'h' || optopt >= Window))
            return "option " + NameOf(table, optopt) + " takes no value";
        if (code == '?') {
            const std::string given = optopt ? std::string("-") + char(optopt) : argv[optind - 1];
            return "unknown option '" + given + "'";
        }
        std::string error = take(code, optarg ? std::string(optarg) : std::string());
        if (!error.empty()) return error;
    }
}

// A usage error wins over --help, and --help over --version.
Outcome OutcomeOf(const std::string& error, bool help, bool version) {
    if (!error.empty()) return Outcome::Usage;
    if (help) return Outcome::Help;
    return version ? Outcome::Version : Outcome::Run;
}

}  // namespace

const char* VersionText() {
    return PELLORAN_VERSION;
}

GameOptions ParseGameOptions(int argc, char** argv) {
    GameOptions o;
    bool help = false, version = false;
    std::string error = WalkOptions(argc, argv, gameOptions, [&](int code, const std::string& v) {
        switch (code) {
            case Window:
            case Fullscreen:
                o.windowed = code == Window;  // the last of the two counts
                break;
            case Scale:
                if (v != "fit" && v != "whole")
                    return "--scale takes fit or whole, not '" + v + "'";
                o.wholeScale = v == "whole";
                break;
            case Data:
                if (v.empty()) return std::string("--data needs a folder");
                o.dataFolder = v;
                break;
            case Seed:
                o.seed = ParseSeed(v);
                if (!o.seed) return "--seed takes a whole number, not '" + v + "'";
                break;
            case Record:
            case Replay:
                if (v.empty()) return NameOf(gameOptions, code) + " needs a file name";
                (code == Record ? o.recordFile : o.replayFile) = v;
                break;
            case 'h':
                help = true;
                break;
            default:
                version = true;
                break;
        }
        return std::string();
    });
    if (error.empty() && optind < argc)
        error = "unexpected argument '" + std::string(argv[optind]) + "'";
    if (error.empty() && !o.replayFile.empty() && o.seed)
        error = "--seed and --replay both choose the game; the script names its own";
    if (error.empty() && !o.replayFile.empty() && !o.recordFile.empty())
        error = "--record and --replay cannot go together";
    o.error = error;
    o.outcome = OutcomeOf(error, help, version);
    return o;
}

ReplayOptions ParseReplayOptions(int argc, char** argv) {
    ReplayOptions o;
    bool help = false, version = false;
    std::string error = WalkOptions(argc, argv, replayOptions, [&](int code, const std::string& v) {
        if (code == Data && v.empty()) return std::string("--data needs a folder");
        if (code == Data) o.dataFolder = v;
        if (code == 'h') help = true;
        if (code == VersionCode) version = true;
        return std::string();
    });
    if (error.empty() && !help && !version) {
        if (optind == argc)
            error = "no script named";
        else if (argc - optind > 1)
            error = "one script at a time: unexpected '" + std::string(argv[optind + 1]) + "'";
        else
            o.scriptFile = argv[optind];
    }
    o.error = error;
    o.outcome = OutcomeOf(error, help, version);
    return o;
}

std::string GameUsage() {
    return "Usage: pelloran [OPTION]...\n"
           "A colour puzzle: move the balls so that five or more cover cells of their colour.\n"
           "\n"
           "  --window         play in a window, as large as whole steps of 640 x 480 fit\n"
           "  --fullscreen     play on the whole screen (the default)\n"
           "  --scale fit      fill the 4:3 letterbox: enlarged by whole steps, then smoothly\n"
           "                   (the default)\n"
           "  --scale whole    whole steps only: square pixels, centred\n"
           "  --data DIR       read the pictures and sounds from DIR\n"
           "  --seed N         start the game from seed N, a whole number\n"
           "  --record FILE    write the session to FILE as a replay script\n"
           "  --replay FILE    play the script FILE at game speed; then the mouse takes over\n"
           "  -h, --help       show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "Alt+Enter switches between window and full screen. The right mouse button, Escape\n"
           "or closing the window ends the game. The best score is kept in\n"
           "$XDG_DATA_HOME/pelloran/hdat.dat (by default ~/.local/share/pelloran/).\n";
}

std::string ReplayUsage() {
    return "Usage: pelloran-replay [--data DIR] SCRIPT\n"
           "Runs the game headless from a replay script and prints its state as JSON lines,\n"
           "after start-up and after every main-loop iteration.\n"
           "\n"
           "  --data DIR       read the pictures from DIR\n"
           "  -h, --help       show this help and exit\n"
           "  --version        show the version and exit\n";
}

}  // namespace MainM
