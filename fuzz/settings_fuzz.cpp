// SPDX-License-Identifier: MIT
// settings_fuzz.cpp -- the settings reader on arbitrary bytes: as text and as the file at start,
// and what it read written and read back

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/common.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/settings.h"

namespace {

namespace fs = std::filesystem;

// Far past the longest warning: a file's name, a line number, a quoted line cut to its limit
// with every byte escaped, and the reason.
constexpr size_t WarningLimit = 1024;

std::string FileText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) Fuzz::Fail("cannot write the fuzz input to the settings file");
}

// A warning the player's terminal shows as it is: nothing in it a terminal acts on.
void CheckShown(const std::string& warning) {
    if (warning.size() > WarningLimit) Fuzz::Fail("a warning of " + std::to_string(warning.size()));
    for (const char c : warning) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) Fuzz::Fail("a warning holds a control character");
    }
}

Settings Parsed(const std::string& text, std::vector<std::string>& warnings) {
    return ParseSettings(text, "pelloran.conf", warnings);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::EnterWorkFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Read, written as the game writes it, read again: the same settings, and no warning.
    std::vector<std::string> warnings;
    const Settings read = Parsed(text, warnings);
    for (const std::string& w : warnings) CheckShown(w);
    std::vector<std::string> again;
    if (Parsed(FormatSettings(read), again) != read)
        Fuzz::Fail("the settings as written read back differently");
    if (!again.empty()) Fuzz::Fail("the settings as written gave a warning: " + again.front());

    // The file at start reads as its text does (every input is far below the file's limit).
    const std::string path = Fuzz::WorkFolder() + "/pelloran.conf";
    WriteFile(path, text);
    Settings fromFile;
    {
        Fuzz::QuietStderr quiet;
        fromFile = ReadSettings(path);
    }
    if (fromFile != read) Fuzz::Fail("the file and its text read differently");
    if (FileText(path) != text) Fuzz::Fail("reading the settings changed the file");

    // Written as the game writes it, the file reads back the same, with no warning, and
    // nothing is left beside it.
    try {
        ReplaceFile(path, FormatSettings(read));
    } catch (const PelloranError& e) {
        Fuzz::Fail(std::string("writing the settings failed: ") + e.what());
    }
    std::vector<std::string> written;
    if (Parsed(FileText(path), written) != read || !written.empty())
        Fuzz::Fail("the settings file as written read back differently or gave a warning");
    if (ReadSettings(path) != read) Fuzz::Fail("the settings file as written read differently");
    for (const auto& entry : fs::directory_iterator(Fuzz::WorkFolder()))
        if (entry.path() != path)
            Fuzz::Fail("writing left " + entry.path().filename().string() + " behind");
    fs::remove(path);
    return 0;
}
