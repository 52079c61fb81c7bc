// SPDX-License-Identifier: MIT
// settings.cpp -- the settings file: a few key=value lines read and written, and the changes made
// in play written through the durable replace
#include "platform/settings.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/common/bindings.h"
#include "platform/common/files/kept.h"
#include "platform/common/os.h"
#include "platform/common/state.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

// Far more than any settings file the game writes or a player keeps; past it, the file is
// read up to the last line end before it.
constexpr size_t FileLimit = 65536;

// The text of a settings file as far as it is read: a longer one up to its last whole line
// within the limit, said in cut.
std::string WithinLimit(std::string text, std::string& cut, const std::string& fileName) {
    if (text.size() <= FileLimit) return text;
    const size_t lineEnd = text.rfind('\n', FileLimit - 1);
    text.resize(lineEnd == std::string::npos ? 0 : lineEnd + 1);
    cut = ShownText(fileName) + ": it is longer than " + std::to_string(FileLimit) +
          " bytes; the lines past " + std::to_string(text.size()) + " bytes are ignored";
    return text;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    // Text of blanks alone ends here; the '\r' in the set lets files with CRLF line ends parse.
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool WholeNumber(const std::string& text, int32_t& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The number must fill the whole text: "80x", "+80", an empty text and a value beyond 32 bits
    // all fail.
    return error == std::errc{} && at == end;
}

// Two whole numbers with one separator between them.
bool Pair(const std::string& text, char separator, int32_t& a, int32_t& b) {
    // Split at the first separator, so "800x600x2" fails on its second half, "600x2".
    const size_t at = text.find(separator);
    return at != std::string::npos && WholeNumber(text.substr(0, at), a) &&
           WholeNumber(text.substr(at + 1), b);
}

// A key.NAME or pad.NAME line; what is wrong, or "" when it is sound. A later line for the same
// command and kind takes the place of an earlier one.
std::string TakeBinding(const std::string& key, const std::string& value, Settings& settings) {
    const bool pad = key.rfind("pad.", 0) == 0;
    const Binding* row = Platform::BindingNamed(key.substr(4));
    if (!row) return "no command is called '" + ShownText(key.substr(4), QuotedLineLimit) + "'";
    std::string wrong;
    std::vector<Platform::KeyBinding> keys;
    std::vector<Platform::PadBinding> buttons;
    if (pad ? !Platform::PadButtonsNamed(value, buttons, wrong)
            : !Platform::KeysNamed(value, keys, wrong))
        return "no " + std::string(pad ? "pad button" : "key") + " is called '" +
               ShownText(wrong, QuotedLineLimit) + "'";
    std::erase_if(settings.bindings,
                  [&](const Rebinding& r) { return r.command == row->command && r.pad == pad; });
    settings.bindings.push_back(Rebinding{row->command, pad, value});
    return "";
}

// The setting of one line into settings; what is wrong, or "" when it is sound.
std::string TakeLine(const std::string& key, const std::string& value, Settings& settings) {
    if (key.rfind("key.", 0) == 0 || key.rfind("pad.", 0) == 0) {
        return TakeBinding(key, value, settings);
    } else if (key == "screen") {
        if (value != "fullscreen" && value != "window") return "screen is fullscreen or window";
        settings.windowed = value == "window";
    } else if (key == "window") {
        int32_t w = 0, h = 0;
        if (!Pair(value, 'x', w, h) || w < 1 || h < 1 || w > 16384 || h > 16384)
            return "window is WIDTHxHEIGHT, from 1x1 to 16384x16384";
        settings.windowWidth = w;
        settings.windowHeight = h;
    } else if (key == "place") {
        int32_t x = 0, y = 0;
        if (!Pair(value, ',', x, y) || x < -65536 || y < -65536 || x > 65536 || y > 65536)
            return "place is X,Y in pixels of the desktop";
        settings.placed = true;
        settings.windowX = x;
        settings.windowY = y;
    } else if (key == "maximised") {
        if (value != "yes" && value != "no") return "maximised is yes or no";
        settings.maximised = value == "yes";
    } else if (key == "scale") {
        if (value != "fit" && value != "whole") return "scale is fit or whole";
        settings.scaling = value == "whole" ? Scaling::Whole : Scaling::Fit;
    } else if (key == "mouse") {
        if (value != "desktop" && value != "relative") return "mouse is desktop or relative";
        settings.mouse = value == "relative" ? MouseMode::Relative : MouseMode::Desktop;
    } else if (key == "volume") {
        int32_t v = 0;
        if (!WholeNumber(value, v) || v < 0 || v > 100)
            return "volume is a whole number from 0 to 100";
        settings.sound.volume = v;
    } else if (key == "sound") {
        if (value != "on" && value != "off") return "sound is on or off";
        settings.sound.on = value == "on";
    } else if (key == "played") {
        if (value != "yes" && value != "no") return "played is yes or no";
        settings.played = value == "yes";
    } else {
        return "no setting is called '" + ShownText(key, QuotedLineLimit) + "'";
    }
    return "";
}

}  // namespace

Settings ParseSettings(const std::string& text, const std::string& fileName,
                       std::vector<std::string>& warnings) {
    Settings settings;
    size_t start = 0;
    for (int32_t line = 1; start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string content = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (content.empty() || content[0] == '#') continue;
        const size_t equals = content.find('=');
        const std::string where = ShownText(fileName) + ":" + std::to_string(line) + ": '" +
                                  ShownText(content, QuotedLineLimit) + "'";
        if (equals == std::string::npos) {
            warnings.push_back(where + " is not a key=value line");
            continue;
        }
        const std::string why = TakeLine(Trimmed(content.substr(0, equals)),
                                         Trimmed(content.substr(equals + 1)), settings);
        if (!why.empty()) warnings.push_back(where + ": " + why);
    }
    return settings;
}

std::string FormatSettings(const Settings& s) {
    std::string text =
        "# Pelloran's settings, written by the game whenever one changes in play.\n"
        "# screen: fullscreen or window; window: its inside, WIDTHxHEIGHT; place: X,Y;\n"
        "# maximised: yes when the window was left filling the desktop;\n"
        "# scale: fit or whole; mouse: desktop or relative; volume: 0 to 100; sound: on or off;\n"
        "# played: yes once a move was made (the first start's greeting is not shown again).\n";
    text += std::string("screen=") + (s.windowed ? "window" : "fullscreen") + "\n";
    if (s.windowWidth > 0 && s.windowHeight > 0)
        text +=
            "window=" + std::to_string(s.windowWidth) + "x" + std::to_string(s.windowHeight) + "\n";
    if (s.placed)
        text += "place=" + std::to_string(s.windowX) + "," + std::to_string(s.windowY) + "\n";
    // Only when it is so: a file of an older game, without the line, reads the same.
    if (s.maximised) text += "maximised=yes\n";
    text += std::string("scale=") + (s.scaling == Scaling::Whole ? "whole" : "fit") + "\n";
    text +=
        std::string("mouse=") + (s.mouse == MouseMode::Relative ? "relative" : "desktop") + "\n";
    text += "volume=" + std::to_string(s.sound.volume) + "\n";
    text += std::string("sound=") + (s.sound.on ? "on" : "off") + "\n";
    // Written only once it is so, so that an older game reading the file has nothing to skip.
    if (s.played) text += "played=yes\n";
    for (const Rebinding& r : s.bindings)
        for (const Binding& row : DefaultBindings)
            if (row.command == r.command)
                text += std::string(r.pad ? "pad." : "key.") + row.name + "=" + r.names + "\n";
    return text;
}

Settings ReadSettings(const std::string& path) {
    if (path.empty()) return Settings{};
    std::optional<std::string> text;
    try {
        text = ReadSmallFile(path, FileLimit + 1);
    } catch (const PelloranError& e) {
        ReportError(std::string(e.what()) + "; the settings are the game's own");
        return Settings{};
    }
    if (!text) return Settings{};
    std::string cut;
    std::vector<std::string> warnings;
    const Settings settings = ParseSettings(WithinLimit(*text, cut, path), path, warnings);
    for (const std::string& w : warnings) ReportError(w + "; left out");
    if (!cut.empty()) ReportError(cut);
    return settings;
}

namespace Platform {

// Starting afresh also clears an earlier failure and drops a noted change not yet written.
void SettingsFile::Keep(const std::string& path, const Settings& kept) {
    *this = SettingsFile{};
    keeping_ = !path.empty();
    path_ = path;
    kept_ = kept;
}

// Another game of the player's may have changed a setting since this one read the file: this
// game's changes go onto what the file says now, read under the folder's lock, so that both
// are kept. A file that gives warnings is copied beside it first, as the player wrote it.
void SettingsFile::Write() {
    dirty_ = false;
    std::vector<std::function<void(Settings&)>> changes;
    changes.swap(changes_);
    if (!keeping_ || failed_) return;
    try {
        const std::filesystem::path folder = Os::PathOf(path_).parent_path();
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            throw PelloranError("cannot make the folder " + Os::TextOf(folder) + ": " +
                                error.message());
        const FolderLock lock(path_);
        RemoveLeftOverTemporary(path_);
        RemoveLeftOverTemporary(path_ + DamagedSuffix);
        Settings stored;
        if (const std::optional<std::string> text =
                ReadSmallFile(path_, FileLimit + 1, "cannot write")) {
            std::string cut;
            std::vector<std::string> warnings;
            stored = ParseSettings(WithinLimit(*text, cut, path_), path_, warnings);
            if (!warnings.empty() || !cut.empty())
                ReplaceFile(path_ + DamagedSuffix, text->substr(0, FileLimit));
        }
        for (const auto& change : changes) change(stored);
        ReplaceFile(path_, FormatSettings(stored));
        kept_ = stored;
    } catch (const PelloranError& e) {
        failed_ = true;
        ReportError(std::string(e.what()) + "; the settings are not kept");
    }
}

// Times compare by unsigned difference, so that the event clock may wrap.
void SettingsFile::Note(const std::function<void(Settings&)>& change, uint32_t now,
                        uint32_t delay) {
    Settings next = kept_;
    change(next);
    if (next == kept_) return;
    kept_ = next;
    changes_.push_back(change);
    const uint32_t due = now + delay;
    if (!dirty_ || due - dueAt_ < 0x80000000u) dueAt_ = due;
    dirty_ = true;
    if (delay == 0) Write();
}

void SettingsFile::WriteWhenDue(uint32_t now) {
    // A time still ahead gives a difference of 0x80000000 or more: due at 1700, now 1600 wraps to
    // 4294967196, while now 1710 gives 10 and writes.
    if (dirty_ && now - dueAt_ < 0x80000000u) Write();
}

void SettingsFile::WriteNow() {
    if (dirty_) Write();
}

}  // namespace Platform

void KeepSettings(const std::string& path, const Settings& kept) {
    Platform::Running("KeepSettings").backend->KeepSettings(path, kept);
}

Settings KeptSettings() {
    return Platform::Running("KeptSettings").backend->KeptSettings();
}

void ChangeKeptSettings(const std::function<void(Settings&)>& change) {
    Platform::Running("ChangeKeptSettings").backend->ChangeKeptSettings(change);
}
