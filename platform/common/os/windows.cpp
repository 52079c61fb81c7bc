// SPDX-License-Identifier: MIT
// windows.cpp -- the operating system's calls on Windows: the wide (UTF-16) API behind POSIX's
// names
#include <windows.h>
// After windows.h, which it needs.
#include <SDL.h>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sec_api/stdlib_s.h>
#include <shellapi.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <memory>
#include <random>
#include <string_view>

#include "platform/common/os.h"

namespace Os {

namespace {

std::wstring Wide(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string Narrow(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return std::string();
    std::string narrow(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), n, nullptr, nullptr);
    narrow.pop_back();
    return narrow;
}

// A system error as the C library's errno names it.
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}

}  // namespace

int Open(const std::string& path, int flags, int mode) {
    (void)mode;
    return _wopen(Wide(path).c_str(), flags | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int Stat(const std::string& path, FileInfo& info) {
    return _wstat64(Wide(path).c_str(), &info);
}
int Lstat(const std::string& path, FileInfo& info) {
    return Stat(path, info);
}
int Fstat(int fd, FileInfo& info) {
    return _fstat64(fd, &info);
}
int64_t ReadLink(const std::string&, char*, size_t) {
    errno = EINVAL;
    return -1;
}
int Unlink(const std::string& path) {
    return _wunlink(Wide(path).c_str());
}
// Through to the disk, the old file replaced in one step (rename would refuse an existing one).
int Rename(const std::string& from, const std::string& to) {
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    errno = ErrnoOf(GetLastError());
    return -1;
}
// Windows files have no permission bits beyond read-only, which a new file never is.
int Fchmod(int, int) {
    return 0;
}
int Fsync(int fd) {
    return _commit(fd);
}
int Close(int fd) {
    return _close(fd);
}
int64_t Read(int fd, void* buffer, size_t size) {
    return _read(fd, buffer, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
}
int64_t Write(int fd, const void* buffer, size_t size) {
    return _write(fd, buffer, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
}
int Truncate(int fd) {
    return _chsize_s(fd, 0) == 0 ? 0 : -1;
}
int MakeBlocking(int) {
    return 0;
}
int Mkdir(const std::string& path, int) {
    return _wmkdir(Wide(path).c_str());
}
// Windows' access knows reading and writing only; a folder that can be read can be entered.
int Access(const std::string& path, int mode) {
    return _waccess(Wide(path).c_str(), mode & (R_OK | W_OK));
}
int NewFileMode(int mode) {
    return mode;
}

int MakeTemporary(std::string& pattern) {
    static const char letters[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static std::mt19937 random{std::random_device{}()};
    const size_t at = pattern.size() - 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t i = at; i < pattern.size(); ++i)
            pattern[i] = letters[random() % (sizeof letters - 1)];
        const int fd = Open(pattern, _O_RDWR | _O_CREAT | _O_EXCL);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool ListFolder(const std::string& folder, std::vector<std::string>& names) {
    WIN32_FIND_DATAW found;
    const HANDLE listing = FindFirstFileW(Wide(folder + "\\*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) return false;
    do {
        names.push_back(Narrow(found.cFileName));
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return true;
}

// MoveFileExW's MOVEFILE_WRITE_THROUGH has put the folder's entry on the disk already.
void SyncFolder(const std::string&) {}

// Windows locks parts of files, not folders: the folder's lock is one on the first byte of a
// file of its own in it, pelloran.lock (hidden, empty, kept), which every game opens and none
// removes, so that two games always lock the same file. A game that ends lets go of its lock
// with its handles, whatever way it ends.
int LockFolder(const std::string& folder, int waitMs) {
    constexpr int PollMs = 5;
    const bool separated = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
    const std::string path = folder + (separated ? "" : "\\") + "pelloran.lock";
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    for (int waited = 0;; waited += PollMs) {
        OVERLAPPED first{};
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                       &first)) {
            const int lock = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
            if (lock >= 0) return lock;
            UnlockFileEx(file, 0, 1, 0, &first);
            break;
        }
        if (GetLastError() != ERROR_LOCK_VIOLATION || waited >= waitMs) break;
        Sleep(PollMs);
    }
    CloseHandle(file);
    return -1;
}

// Let go of at once: Windows may keep a closed file's lock a while longer.
void UnlockFolder(int lock) {
    if (lock < 0) return;
    OVERLAPPED first{};
    UnlockFileEx(reinterpret_cast<HANDLE>(_get_osfhandle(lock)), 0, 1, 0, &first);
    _close(lock);
}

std::tm LocalTime(std::time_t t) {
    std::tm local{};
    localtime_s(&local, &t);
    return local;
}

// winpthreads' clock_nanosleep with TIMER_ABSTIME returns at once: the wait is a waitable
// timer's, high-resolution where the system has one, for what is left by the same clock the
// pacing reads, until that clock says the time has come.
void SleepUntil(int64_t when) {
    // Windows 10's since 1803; MinGW's headers do not name it yet.
    constexpr DWORD HighResolutionTimer = 0x00000002;
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, HighResolutionTimer, TIMER_ALL_ACCESS);
    if (!timer) timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const int64_t left =
            when - (static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec);
        if (left <= 0) break;
        LARGE_INTEGER due;
        due.QuadPart = -((left + 99) / 100);  // relative, in 100 ns
        if (timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
            WaitForSingleObject(timer, INFINITE);
        else
            Sleep(static_cast<DWORD>((left + 999'999) / 1'000'000));
    }
    if (timer) CloseHandle(timer);
}

std::string FontPath(const char* file) {
    std::unique_ptr<char, decltype(&SDL_free)> base{SDL_GetBasePath(), SDL_free};
    return std::string(base ? base.get() : "") + "data\\fonts\\" + file;
}

namespace {

// Whether the standard handle goes somewhere: a console, a file or a pipe. A program of the
// desktop's (pelloran.exe) started from a shortcut has none.
bool Connected(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Where stdout and stderr go when the program has neither (started from the desktop, not from
// a command prompt): each into a temporary file of its own, shown in one message box as the
// program ends, since nobody would see them otherwise: --help, --version, a mistyped option, an
// error before the game's window opened. Once the window has opened, the game shows its fatal
// errors in a box of its own, and what else it writes (no sound device, say) is not worth a box
// at every end: nothing is shown then. A console the program attached to gets its code page
// back at the end.
class Messages {
  public:
    ~Messages() {
        if (consolePage_) SetConsoleOutputCP(consolePage_);
        if (watch_) UnhookWindowsHookEx(watch_);
        const std::string said = Taken(stdout, out_), complaint = Taken(stderr, err_);
        const std::string text = said + complaint;
        if (text.empty() || windowOpened) return;
        const UINT icon = complaint.empty() ? MB_ICONINFORMATION : MB_ICONERROR;
        MessageBoxW(nullptr, Wide(text).c_str(), L"Pelloran", MB_OK | MB_SETFOREGROUND | icon);
    }

    // The parent's console when it has one (a command prompt), else the two files. A handle that
    // goes somewhere already (a redirection, a console program's own console) is left as it is.
    void Connect() {
        const bool out = Connected(STD_OUTPUT_HANDLE), err = Connected(STD_ERROR_HANDLE);
        if (out && err) return;
        if (AttachConsole(ATTACH_PARENT_PROCESS)) {
            if (!out) Redirect(stdout, STD_OUTPUT_HANDLE, Console());
            if (!err) Redirect(stderr, STD_ERROR_HANDLE, Console());
            return;
        }
        if (!out) out_ = Redirect(stdout, STD_OUTPUT_HANDLE, TemporaryFile());
        if (!err) err_ = Redirect(stderr, STD_ERROR_HANDLE, TemporaryFile());
        watch_ = SetWindowsHookExW(WH_CBT, NoteWindows, nullptr, GetCurrentThreadId());
    }

    // The console shows the UTF-8 the game writes as letters, not as the code page's.
    void SpeakUtf8() {
        const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr)));
        if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_CHAR) return;
        const UINT page = GetConsoleOutputCP();
        if (page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) consolePage_ = page;
    }

  private:
    static HANDLE Console() {
        return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    }

    // Gone from the disk once the last handle closes, the program's end whatever it is.
    static HANDLE TemporaryFile() {
        wchar_t folder[MAX_PATH + 1], path[MAX_PATH + 1];
        const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
        if (length == 0 || length > MAX_PATH || !GetTempFileNameW(folder, L"pel", 0, path))
            return INVALID_HANDLE_VALUE;
        return CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                           nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    }

    // The stream writes to handle from now on, under the descriptor it has in every program
    // (1, 2). A program without a console has a stream with no descriptor at all, which
    // freopen refuses under Wine: the stream is given its descriptor back. Returns a handle of
    // the same file to read it back by, or INVALID_HANDLE_VALUE.
    static HANDLE Redirect(FILE* stream, DWORD which, HANDLE handle) {
        if (handle == INVALID_HANDLE_VALUE) return handle;
        HANDLE reader = INVALID_HANDLE_VALUE;
        const HANDLE self = GetCurrentProcess();
        if (!DuplicateHandle(self, handle, self, &reader, 0, FALSE, DUPLICATE_SAME_ACCESS))
            reader = INVALID_HANDLE_VALUE;
        const int target = stream == stdout ? 1 : 2;
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
        if (fd < 0) {
            CloseHandle(handle);
            return reader;
        }
        if (fd != target) {
            _dup2(fd, target);
            _close(fd);
        }
        if (_fileno(stream) != target) stream->_file = target;
        SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(target)));
        if (stream == stderr) std::setvbuf(stderr, nullptr, _IONBF, 0);
        return reader;
    }

    // What the stream wrote to its file, read back from the start.
    static std::string Taken(FILE* stream, HANDLE file) {
        if (file == INVALID_HANDLE_VALUE) return "";
        std::fflush(stream);
        std::string text;
        if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER) {
            char buffer[4096];
            DWORD n = 0;
            while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0)
                text.append(buffer, n);
        }
        CloseHandle(file);
        return text;
    }

    // Notes the game's window (SDL's window class) as this thread makes it.
    static LRESULT CALLBACK NoteWindows(int code, WPARAM window, LPARAM detail) {
        wchar_t name[16];
        if (code == HCBT_CREATEWND &&
            GetClassNameW(reinterpret_cast<HWND>(window), name, std::size(name)) > 0 &&
            std::wstring_view(name) == L"SDL_app")
            windowOpened = true;
        return CallNextHookEx(nullptr, code, window, detail);
    }

    // The hook's note: a hook is a plain procedure, with no object of its own to write to.
    static inline bool windowOpened = false;

    HANDLE out_ = INVALID_HANDLE_VALUE, err_ = INVALID_HANDLE_VALUE;
    HHOOK watch_ = nullptr;
    UINT consolePage_ = 0;
};

}  // namespace

std::vector<std::string> StartProgram(int argc, char** argv) {
    // Made once, for the whole run: its end shows what nobody could read.
    static Messages messages;
    messages.Connect();
    messages.SpeakUtf8();
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> arguments;
    int count = 0;
    std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide{
        CommandLineToArgvW(GetCommandLineW(), &count), LocalFree};
    if (!wide) {
        for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i]);
        return arguments;
    }
    for (int i = 0; i < count; ++i) arguments.push_back(Narrow(wide.get()[i]));
    return arguments;
}

}  // namespace Os

namespace Os {

std::optional<std::string> Environment(const char* name) {
    const wchar_t* value = _wgetenv(Wide(name).c_str());
    if (!value) return std::nullopt;
    return Narrow(value);
}

}  // namespace Os

// Windows' sound system says nothing on stderr.
void Os::QuietSoundSystem() {}

std::filesystem::path Os::PathOf(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Os::TextOf(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
