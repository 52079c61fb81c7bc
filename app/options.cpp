// SPDX-License-Identifier: MIT
// options.cpp -- long options of the game and the replay runner, read by a small parser of our own
#include "app/options.h"

#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/script.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace MainM {

namespace {

// Both tables draw on these codes, so the two parsers can share WalkOptions and still tell their
// options apart. The code below only compares them for equality; no arithmetic or order rests on
// their values.
enum Code : int {
    Window = 256,
    Fullscreen,
    Scale,
    Mouse,
    Data,
    Seed,
    Record,
    Force,
    Replay,
    Status,
    Help,
    VersionCode,
    PathsCode
};

// The name is kept without its dashes, as Find compares it. With takesValue set, WalkOptions uses
// the text after '=' or, failing that, the whole next word.
struct Option {
    const char* name;
    bool takesValue;
    Code code;
};

// A new name here can make a short form ambiguous. At present "--w" is enough for window, but
// "--s" fits scale, seed and status, and "--re" fits record and replay, so both are refused.
const Option gameOptions[] = {
    {"window", false, Window},   {"fullscreen", false, Fullscreen},
    {"scale", true, Scale},      {"mouse", true, Mouse},
    {"data", true, Data},        {"seed", true, Seed},
    {"record", true, Record},    {"force", false, Force},
    {"replay", true, Replay},    {"status", true, Status},
    {"help", false, Help},       {"version", false, VersionCode},
    {"paths", false, PathsCode},
};

// A code missing from this table cannot reach ParseReplayOptions, so its lambda tests for these
// three alone.
const Option replayOptions[] = {
    {"data", true, Data},
    {"help", false, Help},
    {"version", false, VersionCode},
};

// The option a long name stands for: the one of that name, or the only one it begins.
const Option* Find(std::span<const Option> table, const std::string& name) {
    const Option* prefixOf = nullptr;
    int prefixes = 0;
    for (const Option& o : table) {
        const std::string full = o.name;
        // An exact name wins at once, whatever the count of prefixes so far, so an option whose
        // name begins a longer one could still be given.
        if (full == name) return &o;
        // A word such as "--=x" has an empty name, which every option would begin with; it must
        // match none of them.
        if (!name.empty() && full.starts_with(name)) {
            prefixOf = &o;
            ++prefixes;
        }
    }
    // Two or more candidates give null just as none does, so the caller reports an ambiguous name
    // as an unknown option.
    return prefixes == 1 ? prefixOf : nullptr;
}

// Walks the options as GNU's long options read: "--name VALUE", "--name=VALUE", a name cut
// short while it stays unambiguous, -h for --help, operands anywhere among them and every word
// after "--" an operand. Hands each option to take; gives the error of the first unknown option
// or missing value, or "" when all were sound.
template <typename Take>
std::string WalkOptions(int argc, char** argv, std::span<const Option> table,
                        std::vector<std::string>& operands, Take take) {
    // The walk starts at 1 because argv[0] is the program's own name.
    for (int at = 1; at < argc; ++at) {
        const std::string word = argv[at];
        // This test comes before the others because "--" would otherwise be read as a long option
        // with an empty name. A "--" that follows an option needing a value never gets here: it
        // has been taken as that value.
        if (word == "--") {
            operands.insert(operands.end(), argv + at + 1, argv + argc);
            return "";
        }
        // An empty word and a lone "-" are operands too. The length test also guarantees that
        // word[1] exists for the test below.
        if (word.size() < 2 || word[0] != '-') {
            operands.push_back(word);
            continue;
        }
        if (word[1] != '-') {
            // Short options: -h alone, or clustered with itself.
            for (size_t i = 1; i < word.size(); ++i) {
                // The letters are handled in turn, so "-hx" hands Help to take before it fails on
                // 'x'; the error still wins in OutcomeOf.
                if (word[i] != 'h')
                    return "unknown option '-" + ShownText(std::string(1, word[i])) + "'";
                std::string error = take(Help, std::string());
                if (!error.empty()) return error;
            }
            continue;
        }
        // Only the first '=' divides the word: "--data=a=b" gives the name "data" and the value
        // "a=b". For "--seed=5" the sign is at 6, so the name is the 4 characters from 2 and the
        // value starts at 7.
        const size_t equals = word.find('=');
        const std::string name = word.substr(2, equals == word.npos ? word.npos : equals - 2);
        const Option* o = Find(table, name);
        if (!o) return "unknown option '" + ShownText(word, QuotedLineLimit) + "'";
        // Messages give the option's full name, even when the player typed a shortened one.
        const std::string shown = std::string("--") + o->name;
        std::string value;
        // Even an empty value is refused here, as in "--window=".
        if (!o->takesValue && equals != word.npos) return "option " + shown + " takes no value";
        if (o->takesValue && equals != word.npos) {
            // "--data=" gives an empty value, not a missing one; it is left to take to refuse it.
            value = word.substr(equals + 1);
        } else if (o->takesValue) {
            if (at + 1 == argc) return "option " + shown + " needs a value";
            // The next word is the value whatever it looks like, so "--seed -5" passes "-5" on to
            // be judged as a seed. Moving at forward keeps the loop from reading that word again
            // as an option.
            value = argv[++at];
        }
        // The first error ends the walk, so the words after it are neither checked nor stored.
        std::string error = take(o->code, value);
        if (!error.empty()) return error;
    }
    return "";
}

// A usage error wins over --help, --help over --version, and that over --paths.
Outcome OutcomeOf(const std::string& error, bool help, bool version, bool paths = false) {
    if (!error.empty()) return Outcome::Usage;
    if (help) return Outcome::Help;
    if (version) return Outcome::Version;
    return paths ? Outcome::Paths : Outcome::Run;
}

// The seed the command line gives: a whole number from 0 to 2^64 - 1, nothing else (a script's
// seed line may still be negative, as older recordings wrote them). Nothing, with the reason in
// error, when it is no such number.
std::optional<uint64_t> CommandLineSeed(const std::string& text, std::string& error) {
    // The sign is set aside so that "-5" can be refused as negative and not as something other
    // than a number. A sign alone leaves no digits and is no number.
    const std::string digits =
        !text.empty() && (text[0] == '-' || text[0] == '+') ? text.substr(1) : text;
    const bool number = !digits.empty() && digits.find_first_not_of("0123456789") == digits.npos;
    const std::string range = "--seed takes a whole number from 0 to " +
                              std::to_string(std::numeric_limits<uint64_t>::max());
    if (!number) {
        error = "--seed takes a whole number, not '" + ShownText(text, QuotedLineLimit) + "'";
        return std::nullopt;
    }
    // A minus before zeros alone is accepted: "-0" has no digit other than 0 and goes on as "0",
    // while "-10" stops here.
    if (text[0] == '-' && digits.find_first_not_of('0') != digits.npos) {
        error = range + ", not the negative " + ShownText(text, QuotedLineLimit);
        return std::nullopt;
    }
    // ParseSeed gets bare digits, so getting nothing back from it is reported as a number too
    // large.
    const std::optional<uint64_t> seed = ParseSeed(digits);
    if (!seed) error = range + ": " + ShownText(text, QuotedLineLimit) + " is too large";
    return seed;
}

}  // namespace

// The lambda fills the result while the words are walked, and the checks on combinations follow.
// Each check runs only while error is empty, so the first fault found is the one reported. After a
// usage error the other fields may be half filled: look at outcome first. An option given twice
// keeps its last value.
GameOptions ParseGameOptions(int argc, char** argv) {
    GameOptions o;
    bool help = false, version = false, paths = false;
    // Both flags are needed because o.windowed remembers only the later of the two options, which
    // would hide that both were given.
    bool window = false, fullscreen = false;
    std::vector<std::string> operands;
    std::string error =
        WalkOptions(argc, argv, gameOptions, operands, [&](Code code, const std::string& v) {
            switch (code) {
                case Window:
                case Fullscreen:
                    (code == Window ? window : fullscreen) = true;
                    o.windowed = code == Window;
                    // The Given flags tell a choice from a default: ApplySettings lets the command
                    // line override a kept setting only where one is set.
                    o.windowGiven = true;
                    break;
                case Scale:
                    if (v != "fit" && v != "whole")
                        return "--scale takes fit or whole, not '" + ShownText(v, QuotedLineLimit) +
                               "'";
                    o.wholeScale = v == "whole";
                    o.scaleGiven = true;
                    break;
                case Mouse:
                    if (v != "desktop" && v != "relative")
                        return "--mouse takes desktop or relative, not '" +
                               ShownText(v, QuotedLineLimit) + "'";
                    o.relativeMouse = v == "relative";
                    o.mouseGiven = true;
                    break;
                case Data:
                    if (v.empty()) return std::string("--data needs a folder");
                    o.dataFolder = v;
                    break;
                case Seed: {
                    std::string why;
                    o.seed = CommandLineSeed(v, why);
                    if (!o.seed) return why;
                    break;
                }
                case Record:
                case Replay:
                    // An empty name stands for "not given" in the checks below and in Prepare, so
                    // accepting one would drop the option without a word.
                    if (v.empty())
                        return std::string(code == Record ? "--record" : "--replay") +
                               " needs a file name";
                    (code == Record ? o.recordFile : o.replayFile) = v;
                    break;
                case Status:
                    if (v.empty()) return std::string("--status needs a file name");
                    o.statusFile = v;
                    break;
                case Force:
                    o.force = true;
                    break;
                case Help:
                    help = true;
                    break;
                case PathsCode:
                    paths = true;
                    break;
                // VersionCode is the one code left for this branch. A code added to gameOptions
                // without its own case would show the version.
                default:
                    version = true;
                    break;
            }
            return std::string();
        });
    // The game takes no operands, and this holds beside --help as well: "--help x" is a usage
    // error.
    if (error.empty() && !operands.empty())
        error = "unexpected argument '" + ShownText(operands[0], QuotedLineLimit) + "'";
    if (error.empty() && window && fullscreen)
        error = "--window and --fullscreen cannot go together: choose one";
    if (error.empty() && !o.replayFile.empty() && o.seed)
        error = "--seed and --replay both choose the game; the script names its own";
    if (error.empty() && !o.replayFile.empty() && !o.recordFile.empty())
        error = "--record and --replay cannot go together";
    // Files are compared as the files they are, not as their names are spelt: the status
    // lines would empty the script before it is read, or mix with the recording.
    if (error.empty() && !o.statusFile.empty() && !o.recordFile.empty() &&
        SamePlayerFile(o.statusFile, o.recordFile))
        error = "--record and --status cannot write the same file";
    if (error.empty() && !o.statusFile.empty() && !o.replayFile.empty() &&
        SamePlayerFile(o.statusFile, o.replayFile))
        error = "--status cannot write the script that --replay reads";
    if (error.empty() && o.force && o.recordFile.empty() && o.statusFile.empty())
        error = "--force goes with --record or --status: it lets them write over a file";
    o.error = error;
    o.outcome = OutcomeOf(error, help, version, paths);
    return o;
}

// This follows the same course as ParseGameOptions, but expects exactly one operand, the script.
ReplayOptions ParseReplayOptions(int argc, char** argv) {
    ReplayOptions o;
    bool help = false, version = false;
    std::vector<std::string> operands;
    std::string error =
        WalkOptions(argc, argv, replayOptions, operands, [&](Code code, const std::string& v) {
            if (code == Data && v.empty()) return std::string("--data needs a folder");
            if (code == Data) o.dataFolder = v;
            if (code == Help) help = true;
            if (code == VersionCode) version = true;
            return std::string();
        });
    // Help and version need no script. Without this condition a plain "--help" would fail with "no
    // script named", since an error wins over help.
    if (error.empty() && !help && !version) {
        if (operands.empty())
            error = "no script named";
        else if (operands.size() > 1)
            error = "one script at a time: unexpected '" + ShownText(operands[1], QuotedLineLimit) +
                    "'";
        else
            o.scriptFile = operands[0];
    }
    o.error = error;
    o.outcome = OutcomeOf(error, help, version);
    return o;
}

// One screen of an 80 x 24 terminal, every line within 80 columns; the manual page tells more.
std::string GameUsage() {
    // The option lines are written by hand, apart from gameOptions, so a change to that table
    // needs one here too. The save folder is looked up at each call, so the length of its line
    // depends on the system.
    return "Usage: pelloran [OPTION]...\n"
           "A colour puzzle: move balls so that five or more cover cells of their colour.\n"
           "\n"
           "  --window, --fullscreen    play in a window, or on the whole screen (default)\n"
           "  --scale fit|whole         fill the 4:3 letterbox (default), or whole steps\n"
           "  --mouse desktop|relative  the desktop's pointer is the arrow (default), or\n"
           "                            the mouse's own motion moves it, the pointer held\n"
           "  --data DIR                read the pictures and sounds from DIR\n"
           "  --seed N                  start every game from seed N, a whole number\n"
           "  --record FILE             write the session to FILE as a replay script\n"
           "  --replay FILE             play the script FILE, then the mouse takes over\n"
           "  --status FILE             write a line of the game's state at every frame\n"
           "  --force                   let --record and --status write over a FILE\n"
           "  -h, --help, --version     show this help, or the version, and exit\n"
           "\n"
           "Mouse: click a ball, then an empty cell; the right button ends the game.\n"
           "Keys: the arrows move, Enter or Space clicks, N or F2 ends the game and after\n"
           "the banners plays again, Escape twice or Ctrl+Q quits, F1 or ? shows the\n"
           "controls, M turns the sound off and on, minus and plus set the volume,\n"
           "Alt+Enter or F11 switches between window and full screen.\n"
           "Best score in " +
           Paths::ShownSaveFolder(Paths::ThisSystem()) +
           "; --paths shows all; more in pelloran(6).\n";
}

std::string ReplayUsage() {
    // This text has to be kept in step with replayOptions by hand.
    return "Usage: pelloran-replay [--data DIR] SCRIPT\n"
           "Runs the game headless from a replay script and prints its state as JSON lines,\n"
           "after start-up and after every main-loop iteration.\n"
           "\n"
           "  --data DIR       read the pictures from DIR\n"
           "  -h, --help       show this help and exit\n"
           "  --version        show the version and exit\n";
}

}  // namespace MainM
