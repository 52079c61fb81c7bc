// gameover.cpp -- the end of the game, the wait for the closing click and the best-score file
#include "app/gameover.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "model/mainm.h"
#include "platform/error.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "render/animate.h"
#include "render/display.h"

namespace MainM {

namespace {

// A best-score file holds one short number; nothing past this is looked at.
inline constexpr size_t ReadLimit = 1 << 20;

[[noreturn]] void FileError(const std::string& what, const std::string& fileName, int error) {
    throw PelloranError(what + " " + fileName + ": " + std::strerror(error));
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Closes a descriptor on every way out.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) close(fd);
    }
};

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void GameOver() {
    if (score > hiScore) hiScore = score;
    sndPlaySoundA("wavs\\gameover.wav", SND_ASYNC | SND_NODEFAULT);
    AnimateGameOver();
    WriteHiScore(hiScore);
    WaitForClick();
    ShutdownDirectX();
    HideGameWindow();
    EndProcess(0);
}

void WaitForClick() {
    if (!mouseDevice) throw PelloranError("the mouse has not been created");
    for (;;) {
        DIMOUSESTATE state{};
        mouseDevice->GetDeviceStateMouse(state);
        if (state.buttons[0] != 0 || state.buttons[1] != 0) return;
        DoEvents();
    }
}

std::optional<int32_t> ParseHiScore(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && !IsBlank(text[end]) && text[end] != ',') ++end;
    std::string_view item = text.substr(at, end - at);
    // A best score is never negative; a '+' sign is harmless.
    if (!item.empty() && item.front() == '+') item.remove_prefix(1);
    if (item.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : item) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

int32_t ReadHiScore(const std::string& fileName) {
    const std::string path = HostPath(fileName);
    // Not blocking: a pipe or device in the file's place must not hold the start-up
    // forever; it is refused below like a folder.
    FileDescriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0 && errno == ENOENT) {
        // A missing file is made empty, and is then deleted like any empty one:
        // this proves the folder can hold the file before the game starts.
        file.fd = open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file.fd < 0) FileError("cannot create", fileName, errno);
    }
    if (file.fd < 0) FileError("cannot open", fileName, errno);
    struct stat info {};
    if (fstat(file.fd, &info) != 0) FileError("cannot open", fileName, errno);
    if (!S_ISREG(info.st_mode))
        FileError("cannot open", fileName, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);

    if (info.st_size == 0) {
        close(file.fd);
        file.fd = -1;
        if (unlink(path.c_str()) != 0) FileError("cannot delete", fileName, errno);
        return 0;
    }

    std::string text(std::min<size_t>(static_cast<size_t>(info.st_size), ReadLimit), '\0');
    size_t got = 0;
    while (got < text.size()) {
        ssize_t n = read(file.fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) FileError("cannot read", fileName, errno);
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    return ParseHiScore(text).value_or(0);
}

void WriteHiScore(int32_t value, const std::string& fileName) {
    // The old file stays whole until the new one is complete on disk.
    const std::string path = HostPath(fileName);
    const std::string temporary = path + ".tmp";
    const std::string text = std::to_string(value) + "\n";
    int error = 0;
    {
        FileDescriptor file{
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (file.fd < 0) FileError("cannot write", fileName, errno);
        errno = 0;
        if (!WriteAll(file.fd, text) || fsync(file.fd) != 0) error = errno ? errno : EIO;
        if (!error) {
            int fd = file.fd;
            file.fd = -1;
            if (close(fd) != 0) error = errno;
        }
    }
    if (!error && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        unlink(temporary.c_str());
        FileError("cannot write", fileName, error);
    }
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    FileDescriptor directory{
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (directory.fd >= 0) fsync(directory.fd);
}

}  // namespace MainM
