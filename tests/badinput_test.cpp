// SPDX-License-Identifier: MIT
// badinput_test.cpp -- broken pictures, missing sounds, odd best-score files, cut-short writes
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/gameover.h"
#include "app/hiscore.h"
#include "app/main.h"
#include "model/mainm.h"
#include "model/random.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

namespace {

namespace fs = std::filesystem;
using namespace MainM;

// The fixture lays out these files and AllPictureCases breaks each in turn, so a name added here
// is both copied and tested.
const char* const Pictures[] = {"alltiles.bmp", "gameover.bmp", "pelloranDX.bmp", "abc.jpg",
                                "123.jpg",      "123b.jpg",     "back.jpg"};

// A file that cannot be opened reads as "", the same as an empty one. Binary mode keeps the bytes
// as they are.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The engine is static because the random source goes on using it after this function returns.
// Seeding it again restarts the sequence, so equal seeds deal equal games.
void SeedGame(uint64_t seed) {
    static std::mt19937_64 engine;
    engine.seed(seed);
    SetRandomSource([] { return UnitFromBits(engine()); });
}

struct Run {
    int status = -1;  // exit status, or -1 when it did not end by itself
    std::string errors;
};

// The real game in the current folder, with no display to show anything on and
// no way to read a mouse: only a game that fails at start-up ends by itself.
Run RunGame(std::chrono::seconds limit) {
    // The child writes its stderr to a file in the current folder, which the parent reads back
    // once the child is gone. The parent polls instead of blocking, so that a game that keeps
    // running can be killed at the limit.
    const std::string binary = std::string(PELLORAN_BINARY_DIR) + "/pelloran";
    Run run;
    pid_t pid = fork();
    if (pid == 0) {
        int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Without these two the child cannot reach the desktop of whoever runs the tests.
        unsetenv("DISPLAY");  // the error box must not wait for a person
        unsetenv("WAYLAND_DISPLAY");
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without running the exit handlers copied from
        // the test process, and 127 cannot pass for the status 1 the tests expect.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int wstatus = 0;
    // With WNOHANG, waitpid returns 0 while the child is still running.
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child so that no zombie is left; status keeps its -1.
            waitpid(pid, &wstatus, 0);
            run.errors = FileText("stderr.txt");
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal has no exit status, so a crash also leaves -1.
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    run.errors = FileText("stderr.txt");
    return run;
}

// Status 1 alone is not enough: AddressSanitizer also exits with 1 by default, so the error text
// is searched for sanitizer reports as well.
void ExpectCleanFailure(const Run& run, const std::string& message) {
    EXPECT_EQ(run.status, 1) << (run.status == -1 ? "the game went on as if nothing were wrong\n"
                                                  : "")
                             << run.errors;
    EXPECT_NE(run.errors.find("pelloran: " + message), std::string::npos) << run.errors;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
        EXPECT_EQ(run.errors.find(report), std::string::npos) << run.errors;
}

// ---------------------------------------------------------------------------
// Pictures: every way one of the seven can be broken ends start-up with the
// run-time error naming it, before any frame, in-process and as a real process.

enum class Broken { Missing, Empty, Truncated, NotAPicture };

struct PictureCase {
    const char* picture;
    Broken broken;
};

// Test names may hold only letters, digits and underscores, hence the dots replaced: a truncated
// abc.jpg becomes abc_jpg_truncated.
std::string CaseName(const PictureCase& c) {
    std::string name = c.picture;
    for (char& ch : name)
        if (ch == '.') ch = '_';
    // Indexed by the value of Broken, so the words must keep the order of the enumerators.
    const char* how[] = {"missing", "empty", "truncated", "not_a_picture"};
    return name + "_" + how[static_cast<int>(c.broken)];
}

std::string TestName(const ::testing::TestParamInfo<PictureCase>& info) {
    return CaseName(info.param);
}

// googletest finds this by argument type and uses it to print the parameter; otherwise it would
// show the raw bytes of the struct.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << CaseName(c);
}

class BrokenPicture : public Harness::GameTest, public ::testing::WithParamInterface<PictureCase> {
  protected:
    // Builds the data folder by hand in place of the base set-up: the sounds are linked whole,
    // while the pictures are copied one by one so that one of them can be broken without touching
    // the committed files.
    void SetUp() override {
        Harness::FreshProcess(false);
        fs::create_directory("images");
        fs::create_directory_symlink(fs::path(Harness::DataDir()) / "wavs", "wavs");
        for (const char* name : Pictures) {
            const fs::path from = fs::path(Harness::DataDir()) / "images" / name;
            const fs::path to = fs::path("images") / name;
            // One side is made a std::string so that the text is compared and not two pointers.
            if (name != std::string(GetParam().picture)) {
                fs::copy_file(from, to);
                continue;
            }
            const std::string whole = FileText(from);
            // Makes sure that the source was read and that half of it is still a good number of
            // bytes, so Truncated differs from Empty.
            ASSERT_GT(whole.size(), 100u) << from;
            switch (GetParam().broken) {
                case Broken::Missing:
                    // Nothing is written, so the file is simply absent.
                    break;
                case Broken::Empty:
                    WriteText(to, "");
                    break;
                case Broken::Truncated:
                    WriteText(to, whole.substr(0, whole.size() / 2));
                    break;
                case Broken::NotAPicture:
                    WriteText(to, "best score 1234\r\nnot a picture\r\n");
                    break;
            }
        }
    }

    // Built from the current folder, so it is right only after SetUp. It ends at the colon; the
    // reason that follows is left to the loader.
    std::string Message() const {
        return "cannot load " + (fs::current_path() / "images" / GetParam().picture).string() +
               ": ";
    }
};

TEST_P(BrokenPicture, EndsStartUpWithTheErrorNamingIt) {
    SeedGame(7);
    try {
        StartUp();
        FAIL() << "start-up went on";
    } catch (const PelloranError& e) {
        const std::string what = e.what();
        // rfind from position 0 can match only at the start, so this asks whether the text begins
        // with the message.
        EXPECT_EQ(what.rfind(Message(), 0), 0u) << what;
        EXPECT_GT(what.size(), Message().size()) << "the message gives no reason";
    }
    // Both counts being zero fixes the order inside start-up: pictures are loaded before anything
    // is shown and before any random number is drawn.
    EXPECT_EQ(Testing::FlipCount(), 0u) << "a frame was presented before the error";
    EXPECT_EQ(RandomDrawCount(), 0u) << "the board was coloured before the error";
}

TEST_P(BrokenPicture, EndsTheRealGameWithStatusOne) {
    ExpectCleanFailure(RunGame(std::chrono::seconds(10)), Message());
}

// Seven pictures by four kinds of damage give 28 cases, each run by both tests of the fixture.
std::vector<PictureCase> AllPictureCases() {
    std::vector<PictureCase> cases;
    for (const char* picture : Pictures)
        for (Broken broken :
             {Broken::Missing, Broken::Empty, Broken::Truncated, Broken::NotAPicture})
            cases.push_back({picture, broken});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Pictures, BrokenPicture, ::testing::ValuesIn(AllPictureCases()), TestName);

// ---------------------------------------------------------------------------
// Sounds: a game without its sound files plays to the end (the mixer itself, with missing files
// and without a device, is tested in platform_sound_test).

class Sounds : public Harness::GameTest {
  protected:
    // Only the pictures are linked in, so there is no wavs folder at all.
    void SetUp() override {
        Harness::FreshProcess(false);
        fs::create_directory_symlink(fs::path(Harness::DataDir()) / "images", "images");
    }
};

TEST_F(Sounds, AGameWithoutItsSoundFilesPlaysToTheEnd) {
    SeedGame(11);
    StartUp();
    // Select a ball, ask for a move, then the right button and the closing click.
    int32_t ball = 0;
    while (Board[ball].ball == 0) ++ball;
    // A read carries a movement from where the cursor now stands, at half the distance in pixels,
    // so it has to be worked out after StartUp.
    Testing::AddMouseRead(
        Harness::Mouse((SpriteX(ball) - cursorX) / 2, (SpriteY(ball) - cursorY) / 2, true));
    Testing::AddMouseRead(Harness::Mouse(0, 0, false, true));
    Testing::AddMouseRead(Harness::Mouse(0, 0, true));
    MainLoopStep();
    EXPECT_EQ(selected, True);
    EXPECT_EQ(Harness::EndStatus(MainLoopStep, "the right button did not end the game"), 0);
    // No balls were cleared, so the score saved is 0, with its line end.
    EXPECT_EQ(FileText(BestScoreFile), "0\n");
}

// ---------------------------------------------------------------------------
// The best-score file at start-up: what the folder holds in its place.

struct StartUpCase {
    const char* name;
    // Run in a fresh folder just before start-up, to put the odd thing in the file's place.
    std::function<void()> make;
    bool error;       // start-up ends with the run-time error naming the file
    int32_t hiScore;  // otherwise the best score read
};

// Extending a file with truncate fills it with zero bytes, so the given text stays at the front
// and a reader meets zeros after it.
void HugeFile(const std::string& start) {
    WriteText(BestScoreFile, start);
    // Sparse: five gigabytes on no disk space, past every 32-bit length.
    ASSERT_EQ(truncate(BestScoreFile, int64_t{5} << 30), 0);
}

class BestScoreAtStartUp : public Harness::GameTest {};

TEST_F(BestScoreAtStartUp, EachOddFileHasAClearOutcome) {
    const StartUpCase cases[] = {
        {"a folder", [] { fs::create_directory(BestScoreFile); }, true, 0},
        {"a link to itself", [] { fs::create_symlink(BestScoreFile, BestScoreFile); }, true, 0},
        {"a link to nowhere",
         [] { fs::create_symlink(std::string("nowhere/") + BestScoreFile, BestScoreFile); }, true,
         0},
        {"huge, a number first", [] { HugeFile(" 1234 \r\n"); }, false, 1234},
        {"huge, no number", [] { HugeFile(""); }, false, 0},
        {"binary bytes",
         [] {
             // The literal is split because E is a hex digit and would be taken into the \x7f
             // escape. The length 7 is given because the zero bytes inside would otherwise end the
             // string after four.
             WriteText(BestScoreFile, std::string("\x7f"
                                                  "ELF\0\0\x01",
                                                  7));
         },
         false, 0},
    };
    for (const StartUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness::FreshProcess();
        c.make();
        std::error_code ec;
        // symlink_status looks at the link itself and not its target, so a link replaced by a
        // plain file would be noticed.
        const auto before = fs::symlink_status(BestScoreFile, ec).type();
        // file_size throws for a folder or a broken link, so those cases are given 0 and skip the
        // size check below.
        const auto sizeBefore =
            fs::is_regular_file(BestScoreFile, ec) ? fs::file_size(BestScoreFile) : 0;
        SeedGame(3);
        try {
            StartUp();
            // Reached only when StartUp returns, so a case that should fail is reported here and
            // one that should not is reported in the handler.
            EXPECT_FALSE(c.error) << "start-up went on";
            EXPECT_EQ(hiScore, c.hiScore);
        } catch (const PelloranError& e) {
            EXPECT_TRUE(c.error) << e.what();
            EXPECT_NE(std::string(e.what()).find(BestScoreFile), std::string::npos) << e.what();
        }
        EXPECT_EQ(fs::symlink_status(BestScoreFile, ec).type(), before)
            << "the read changed what was there";
        if (sizeBefore > 0) {
            EXPECT_EQ(fs::file_size(BestScoreFile), sizeBefore);
        }
    }
}

TEST_F(BestScoreAtStartUp, AFolderInItsPlaceEndsTheRealGameWithStatusOne) {
    fs::create_directory(BestScoreFile);
    ExpectCleanFailure(
        RunGame(std::chrono::seconds(10)),
        "cannot open " + (fs::current_path() / BestScoreFile).string() + ": it is a folder");
}

// A pipe in the file's place has no end to read to: the game must not hang on it.
TEST_F(BestScoreAtStartUp, APipeInItsPlaceDoesNotHang) {
    // Opening a pipe for reading normally blocks until someone opens it for writing, and here
    // nobody does.
    ASSERT_EQ(mkfifo(BestScoreFile, 0644), 0);
    // The read runs in a child because a blocked call could not be given up from within this
    // process. Each way out has its own status: 0 for no error, 1 for an error naming the file, 2
    // for one that does not, 3 for anything else. _exit keeps the child from running on into the
    // remaining tests.
    pid_t pid = fork();
    if (pid == 0) {
        try {
            ReadHiScore();
            _exit(0);
        } catch (const PelloranError& e) {
            _exit(std::string(e.what()).find(BestScoreFile) != std::string::npos ? 1 : 2);
        } catch (...) {
            _exit(3);
        }
    }
    int wstatus = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            FAIL() << std::string("the start-up read of a pipe named ") + BestScoreFile +
                          " never returns";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 1) << "expected the run-time error naming the file";
}

// ---------------------------------------------------------------------------
// Game over that cannot write the file: the run-time error, the old best score whole.

class FileSizeLimit {
  public:
    // Stands in for a full disk: while the object lives, this process cannot write a file past the
    // given size. The limit covers every file the process writes, so keep its scope small.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // The signal's default action ends the process, so it is ignored before the limit is
        // lowered.
        oldSignal_ = signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        rlimit limit = old_;
        // Only the soft limit is changed. The hard one stays, because an ordinary process that
        // lowered it could not raise it again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back before the signal, so no moment is left with the low limit and the
        // deadly default together.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldSignal_);
    }

  private:
    rlimit old_{};
    sighandler_t oldSignal_ = SIG_DFL;
};

struct WriteFailure {
    const char* name;
    // Runs after start-up and before the step that saves, so only the save meets the failure.
    std::function<void()> block;
    rlim_t limit;  // RLIM_INFINITY: none
};

// Sorted because a directory is listed in no fixed order, and the lists taken before and after a
// failed write are compared whole.
std::vector<std::string> FolderEntries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::current_path()))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The three cases stop the save at different points: no new file, a file but not a byte in it, and
// a file with one byte of the number. The last two rely on the size limit alone, so their block
// does nothing.
const WriteFailure WriteFailures[] = {
    {"the new file cannot be made",
     [] { Testing::SetFailHook([](const char* call) { return std::string(call) == "mkstemp"; }); },
     RLIM_INFINITY},
    {"a full disk", [] {}, 0},
    {"a disk full after one byte", [] {}, 1},
};

class BestScoreAtGameOver : public Harness::GameTest {
  protected:
    void Start() {
        WriteText(BestScoreFile, "777\n");
        SeedGame(5);
        StartUp();
        // Shows that 777 was read at start-up, so finding it in the file later means it was kept.
        ASSERT_EQ(hiScore, 777);
    }
};

TEST_F(BestScoreAtGameOver, AFailedWriteAfterTheRightButtonKeepsTheOldBestScore) {
    for (const WriteFailure& f : WriteFailures) {
        SCOPED_TRACE(f.name);
        Harness::FreshProcess();
        Start();
        f.block();
        const auto entries = FolderEntries();
        Testing::AddMouseRead(Harness::Mouse(0, 0, false, true));
        Testing::AddMouseRead(Harness::Mouse(0, 0, true));
        try {
            // The limit is local to the try block, so unwinding lifts it before a handler runs and
            // the checks below are free to write.
            FileSizeLimit limit(f.limit);
            MainLoopStep();
            ADD_FAILURE() << "game over went on";
        } catch (const PelloranError& e) {
            EXPECT_NE(std::string(e.what()).find(BestScoreFile), std::string::npos) << e.what();
        } catch (const ProcessEnd& end) {
            ADD_FAILURE() << "the game ended with status " << end.status
                          << " as if the file were saved";
        }
        // Two reads were queued: the right button uses the first, and the error must come before
        // the closing click is asked for.
        EXPECT_EQ(Testing::MouseReadsLeft(), 1u) << "the closing click was waited for";
        EXPECT_EQ(FileText(BestScoreFile), "777\n");
        EXPECT_EQ(FolderEntries(), entries) << "the failed write left something behind";
    }
}

// Game over started by the 81st ball runs inside a spawn, which takes the error,
// shows its diagnostics and ends the game as failed after a click.
TEST_F(BestScoreAtGameOver, AFailedWriteAfterTheLastBallKeepsTheOldBestScore) {
    for (const WriteFailure& f : WriteFailures) {
        SCOPED_TRACE(f.name);
        Harness::FreshProcess();
        Start();
        // Every cell but the last holds a ball, none matching its cell's colour.
        for (int32_t i = 0; i < BoardCells; ++i) {
            Board[i].colour = 1;
            Board[i].ball = i == 80 ? 0 : 2;
        }
        // The board was filled by hand, so the count has to be set to match: cells 0 to 79 hold a
        // ball and cell 80 is empty.
        ballCount = 80;
        f.block();
        const auto entries = FolderEntries();
        // Neighbours in the last row, so the ball has a single step to roll and the second read
        // moves the cursor sideways only.
        const int32_t from = 79, to = 80;
        Testing::AddMouseRead(
            Harness::Mouse((SpriteX(from) - cursorX) / 2, (SpriteY(from) - cursorY) / 2, true));
        Testing::AddMouseRead(Harness::Mouse((SpriteX(to) - SpriteX(from)) / 2, 0, true));
        Testing::AddMouseRead(Harness::Mouse(0, 0));
        Testing::AddMouseRead(Harness::Mouse(0, 0, true));
        // The first step selects the ball on cell 79 and the second rolls it to cell 80. The move
        // empties cell 79 again, so the spawn on arrival has just one cell to fill, and filling it
        // ends the game.
        MainLoopStep();
        MainLoopStep();
        ASSERT_EQ(Board[to].ball, 2) << "the ball did not move to the last cell";
        try {
            FileSizeLimit limit(f.limit);
            MainLoopStep();
            ADD_FAILURE() << "the arrival did not end the game";
        } catch (const ProcessEnd& end) {
            // Here the error does not reach the test as an exception; the failure shows only in
            // the exit status.
            EXPECT_EQ(end.status, 1) << "a game whose best score was not saved ended as saved";
        }
        // None left means that the closing click was taken, unlike after the right button, where
        // the error comes first.
        EXPECT_EQ(Testing::MouseReadsLeft(), 0u);
        EXPECT_EQ(FileText(BestScoreFile), "777\n");
        EXPECT_EQ(FolderEntries(), entries) << "the failed write left something behind";
    }
}

// ---------------------------------------------------------------------------
// A kill at any moment of a write (SIGTERM, or SIGKILL as when the machine goes
// down) leaves the old or the new best score, whole, and the next write works.

class BestScoreKilled : public Harness::GameTest {};

TEST_F(BestScoreKilled, AKillDuringTheWriteLeavesAWholeFile) {
    // Gives the first round a whole file to fall back on, should the child be killed before its
    // first write is done.
    WriteHiScore(777);
    // A fixed seed repeats the same delays on each run, though where a kill lands still depends on
    // timing.
    std::mt19937 delays(99);
    for (int32_t round = 0; round < 60; ++round) {
        pid_t pid = fork();
        if (pid == 0) {
            try {
                // Counts up from 1000, so a value from a child cannot be mistaken for the 777
                // written first. The loop has no end of its own: a signal or an exception stops
                // it.
                for (int32_t value = 1000;; ++value) WriteHiScore(value);
            } catch (...) {
                _exit(1);
            }
        }
        // Waits 0 to 3999 microseconds, so the kills fall at different points: before the first
        // write, within one or between two.
        std::this_thread::sleep_for(std::chrono::microseconds(delays() % 4000));
        // Even rounds send SIGTERM, odd ones SIGKILL, which a process cannot catch to tidy up.
        kill(pid, round % 2 ? SIGKILL : SIGTERM);
        waitpid(pid, nullptr, 0);
        const std::string text = FileText(BestScoreFile);
        ASSERT_FALSE(text.empty()) << "round " << round << ": the best-score file is empty";
        // The line end is the last byte of a saved score, so a file cut short after some digits
        // fails here even though it would read as a number.
        ASSERT_EQ(text.back(), '\n') << "round " << round << ": a partial file \"" << text << "\"";
        const int32_t value = ReadHiScore();
        ASSERT_TRUE(value == 777 || value >= 1000) << "round " << round << ": read " << value;
    }
    // After 60 kills, whatever the dead writers left behind must not stop an ordinary save.
    WriteHiScore(4242);
    EXPECT_EQ(ReadHiScore(), 4242) << "a write cut short blocks the next one";
}

}  // namespace
