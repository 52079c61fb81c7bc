// SPDX-License-Identifier: MIT
// platform_files_test.cpp -- the best-score file: rights, links, left-over temporary files
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/hiscore.h"
#include "app/main.h"
#include "model/mainm.h"
#include "platform/common/files/kept.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

namespace {

namespace fs = std::filesystem;
using namespace MainM;

constexpr uid_t PlayerId = 65534;  // nobody: an ordinary player when the tests run as root

std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The start of a message about one of the game's files, which names it by its whole path.
std::string About(const std::string& what, const std::string& name) {
    return what + " " + (fs::current_path() / name).string() + ": ";
}

uint32_t Mode(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Every name under the working folder but the pictures and sounds, links not followed.
std::vector<std::string> Tree() {
    std::vector<std::string> names;
    const fs::path work = fs::current_path();
    for (auto it = fs::recursive_directory_iterator(work); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path name = it->path().filename();
        if (name == "images" || name == "wavs")
            it.disable_recursion_pending();
        else
            names.push_back(it->path().lexically_relative(work).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// How code run as the player ended: it finished, raised the game's run-time error
// (error holds its message), or something else ended it (other says what).
struct PlayerRun {
    bool finished = false;
    std::string error;
    std::string other;
};

// Runs what in a child process as an ordinary player, who owns the working folder and
// everything in it: as user and group 65534 when the tests run as root, who may write any
// file whatever its permissions; as the tests' own user otherwise. The permissions stay as
// the test set them. The player gets a copy of the pictures and sounds, since the source
// tree they link to may be closed to other users.
PlayerRun AsPlayer(const std::function<void()>& what) {
    const bool root = geteuid() == 0;
    if (root) {
        const fs::path work = fs::current_path();
        for (const char* data : {"images", "wavs"}) {
            const fs::path link = work / data;
            if (!fs::is_symlink(link)) continue;
            const fs::path target = fs::read_symlink(link);
            fs::remove(link);
            fs::copy(target, link, fs::copy_options::recursive);
        }
        fs::permissions(work.parent_path(), fs::perms::owner_all | fs::perms::group_read |
                                                fs::perms::group_exec | fs::perms::others_read |
                                                fs::perms::others_exec);
        EXPECT_EQ(lchown(work.c_str(), PlayerId, PlayerId), 0);
        for (const auto& entry : fs::recursive_directory_iterator(work))
            EXPECT_EQ(lchown(entry.path().c_str(), PlayerId, PlayerId), 0) << entry.path();
    }
    int fds[2];
    if (pipe(fds) != 0) return PlayerRun{false, "", "no pipe"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        if (root &&
            (setgroups(0, nullptr) != 0 || setgid(PlayerId) != 0 || setuid(PlayerId) != 0)) {
            result = "Xcannot become the player";
        } else {
            try {
                what();
                result = "F";
            } catch (const PelloranError& e) {
                result = std::string("E") + e.what();
            } catch (const ProcessEnd& end) {
                result = "Xthe game ended with status " + std::to_string(end.status);
            } catch (const std::exception& e) {
                result = std::string("X") + e.what();
            } catch (...) {
                result = "Xsomething that is no error";
            }
        }
        const ssize_t written = write(fds[1], result.data(), result.size());
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    PlayerRun run;
    if (result.empty()) return PlayerRun{false, "", "the child died"};
    run.finished = result[0] == 'F';
    (result[0] == 'E' ? run.error : run.other) = result.substr(1);
    return run;
}

class BestScoreFile : public Harness::GameTest {};

// ---------------------------------------------------------------------------
// Rights: the player's own permissions on the file decide, not the folder's alone.

struct RightsCase {
    const char* name;
    const char* fileMode;  // the file's permissions, as chmod takes them
    bool folderReadOnly;
    bool behindLink;  // hdat.dat links to scores/best.txt
    bool written;     // otherwise the run-time error naming hdat.dat, nothing changed
};

TEST_F(BestScoreFile, ThePlayersRightsDecideWhetherTheFileIsWritten) {
    const RightsCase cases[] = {
        {"a read-only file", "0444", false, false, false},
        {"a file only others may write", "0446", false, false, false},
        {"a read-only file behind a link", "0444", false, true, false},
        {"a writable file in a read-only folder", "0644", true, false, false},
        {"a file the player alone may read and write", "0600", false, false, true},
        {"a file the group may write too", "0664", false, false, true},
        {"a writable file behind a link", "0640", false, true, true},
    };
    for (const RightsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness::FreshProcess(false);
        const fs::path file = c.behindLink ? "scores/best.txt" : ::BestScoreFile;
        if (c.behindLink) {
            fs::create_directory("scores");
            fs::create_symlink("scores/best.txt", ::BestScoreFile);
        }
        Write(file, "100\n");
        const fs::path folder = c.behindLink ? fs::path("scores") : fs::current_path();
        const uint32_t mode = static_cast<uint32_t>(std::stoul(c.fileMode, nullptr, 8));
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        if (c.folderReadOnly) {
            ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
        }
        const auto before = Tree();

        const PlayerRun run = AsPlayer([] { WriteHiScore(250); });
        chmod(folder.c_str(), 0755);
        EXPECT_EQ(run.other, "");
        if (c.written) {
            EXPECT_TRUE(run.finished) << run.error;
            EXPECT_EQ(Text(file), "250\n");
        } else {
            EXPECT_EQ(run.error.rfind(About("cannot write", ::BestScoreFile), 0), 0u) << run.error;
            EXPECT_NE(run.error.find(std::strerror(EACCES)), std::string::npos) << run.error;
            EXPECT_EQ(Text(file), "100\n");
        }
        EXPECT_EQ(Mode(file), mode) << "the permissions changed";
        EXPECT_EQ(Tree(), before) << "a temporary file was left, or the link replaced";
        if (c.behindLink) {
            EXPECT_EQ(fs::read_symlink(::BestScoreFile), "scores/best.txt");
        }
    }
}

// The right button's game over as an ordinary player whose best-score file is read-only:
// the run-time error that ends the game, and the file exactly as it was.
TEST_F(BestScoreFile, AReadOnlyFileEndsTheGameOverWithTheErrorNamingIt) {
    Write(::BestScoreFile, "100\n");
    ASSERT_EQ(chmod(::BestScoreFile, 0444), 0);
    const PlayerRun run = AsPlayer([] {
        StartUp();
        if (hiScore != 100) throw std::runtime_error("read " + std::to_string(hiScore));
        Testing::AddMouseRead(Harness::Mouse(0, 0, false, true));
        Testing::AddMouseRead(Harness::Mouse(0, 0, true));
        MainLoopStep();
    });
    EXPECT_EQ(run.other, "");
    EXPECT_EQ(run.error, About("cannot write", ::BestScoreFile) + std::strerror(EACCES));
    EXPECT_EQ(Text(::BestScoreFile), "100\n");
    EXPECT_EQ(Mode(::BestScoreFile), 0444u);
    EXPECT_EQ(Tree(), std::vector<std::string>{::BestScoreFile});
}

// ---------------------------------------------------------------------------
// Symbolic links: a player may keep the file elsewhere; the link stays a link.

struct LinkCase {
    const char* name;
    std::vector<std::pair<const char*, std::string>> links;  // (link, what it holds), in order
    const char* target;
};

TEST_F(BestScoreFile, ALinkStaysALinkAndItsTargetIsReplacedInItsOwnFolder) {
    const std::string work = Harness::WorkDir();
    const LinkCase cases[] = {
        {"a relative link", {{::BestScoreFile, "scores/best.txt"}}, "scores/best.txt"},
        {"an absolute link", {{::BestScoreFile, work + "/scores/best.txt"}}, "scores/best.txt"},
        {"a chain of two links",
         {{"second", "scores/best.txt"}, {::BestScoreFile, "second"}},
         "scores/best.txt"},
        {"a link read from its own folder",
         {{"links/hop", "../scores/best.txt"}, {::BestScoreFile, "links/hop"}},
         "scores/best.txt"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness::FreshProcess(false);
        fs::create_directories("scores");
        fs::create_directories("links");
        for (const auto& [link, to] : c.links) fs::create_symlink(to, link);
        Write(c.target, "100\n");
        ASSERT_EQ(chmod(c.target, 0640), 0);
        const auto before = Tree();

        const PlayerRun run = AsPlayer([&] {
            if (ReadHiScore() != 100) throw std::runtime_error("the target was not read");
            WriteHiScore(250);
        });
        EXPECT_TRUE(run.finished) << run.error << run.other;
        EXPECT_EQ(Text(c.target), "250\n");
        EXPECT_EQ(Mode(c.target), 0640u);
        EXPECT_EQ(Tree(), before) << "a link was replaced or a temporary file left";
        for (const auto& [link, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(link)) << link;
            EXPECT_EQ(fs::read_symlink(link), to) << link;
        }
    }
}

TEST_F(BestScoreFile, ALinkToAFileNotYetMadeGetsItAtTheFirstGameOver) {
    fs::create_directory("scores");
    fs::create_symlink("scores/best.txt", ::BestScoreFile);
    EXPECT_EQ(ReadHiScore(), 0);
    EXPECT_FALSE(fs::exists("scores/best.txt")) << "the read left an empty file";
    EXPECT_TRUE(fs::is_symlink(::BestScoreFile));
    WriteHiScore(40);
    EXPECT_EQ(Text("scores/best.txt"), "40\n");
    EXPECT_EQ(fs::read_symlink(::BestScoreFile), "scores/best.txt");
    EXPECT_EQ(ReadHiScore(), 40);
}

TEST_F(BestScoreFile, AnEmptyFileBehindALinkIsDeletedAndTheLinkStays) {
    fs::create_directory("scores");
    Write("scores/best.txt", "");
    fs::create_symlink("scores/best.txt", ::BestScoreFile);
    EXPECT_EQ(ReadHiScore(), 0);
    EXPECT_FALSE(fs::exists("scores/best.txt"));
    EXPECT_TRUE(fs::is_symlink(::BestScoreFile));
}

// ---------------------------------------------------------------------------
// What a write cut short by a kill left behind goes at the next start.

struct LeftOverCase {
    const char* name;
    std::function<void()> make;
    int32_t hiScore;
    std::vector<std::string> after;  // what the folder holds after the read
};

TEST_F(BestScoreFile, ATemporaryFileLeftBehindIsRemovedAtStartUp) {
    const LeftOverCase cases[] = {
        {"beside the file",
         [] {
             Write(::BestScoreFile, "100\n");
             Write(std::string(::BestScoreFile) + ".tmp", "25");
         },
         100,
         {::BestScoreFile}},
        {"where there is no file",
         [] { Write(std::string(::BestScoreFile) + ".tmp", "25\n"); },
         0,
         {}},
        {"beside a link's target, and beside the link",
         [] {
             fs::create_directory("scores");
             Write("scores/best.txt", "100\n");
             Write("scores/best.txt.tmp", "2");
             Write(std::string(::BestScoreFile) + ".tmp", "3\n");
             fs::create_symlink("scores/best.txt", ::BestScoreFile);
         },
         100,
         {::BestScoreFile, "scores", "scores/best.txt"}},
        {"a link under the temporary's name, which goes and leaves its target",
         [] {
             Write(::BestScoreFile, "100\n");
             Write("other.txt", "keep");
             fs::create_symlink("other.txt", std::string(::BestScoreFile) + ".tmp");
         },
         100,
         {::BestScoreFile, "other.txt"}},
        {"every write's own names beside a link's target, and only those",
         [] {
             fs::create_directory("scores");
             Write("scores/best.txt", "100\n");
             Write("scores/best.txt.tmp-a1B2c3", "2");
             Write("scores/best.txt.tmp-QwErTy", "");
             Write("scores/best.txt.tmp-backup1", "mine");
             Write("scores/other.txt.tmp-a1B2c3", "mine");
             fs::create_symlink("scores/best.txt", ::BestScoreFile);
         },
         100,
         {::BestScoreFile, "scores", "scores/best.txt", "scores/best.txt.tmp-backup1",
          "scores/other.txt.tmp-a1B2c3"}},
        {"the file itself under the temporary's name, which stays",
         [] {
             Write(std::string(::BestScoreFile) + ".tmp", "100\n");
             fs::create_symlink(std::string("./") + ::BestScoreFile + ".tmp", ::BestScoreFile);
         },
         100,
         {::BestScoreFile, std::string(::BestScoreFile) + ".tmp"}},
    };
    for (const LeftOverCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness::FreshProcess(false);
        c.make();
        EXPECT_EQ(ReadHiScore(), c.hiScore);
        EXPECT_EQ(Tree(), c.after);
    }
}

// A folder under a temporary's name is no left-over of ours, and stands in no write's way:
// every write makes a name of its own.
TEST_F(BestScoreFile, AFolderUnderATemporarysNameIsLeftAlone) {
    Write(::BestScoreFile, "100\n");
    fs::create_directory(std::string(::BestScoreFile) + ".tmp");
    fs::create_directory(std::string(::BestScoreFile) + ".tmp-Ab12Cd");
    EXPECT_EQ(ReadHiScore(), 100);
    WriteHiScore(250);
    EXPECT_EQ(Text(::BestScoreFile), "250\n");
    EXPECT_EQ(Tree(),
              (std::vector<std::string>{::BestScoreFile, std::string(::BestScoreFile) + ".tmp",
                                        std::string(::BestScoreFile) + ".tmp-Ab12Cd"}));
}

// ---------------------------------------------------------------------------
// Two games of one player at once, each in a process of its own.

// Runs each of whats in a child process, all let go at the same moment; what each raised, ""
// for one that finished.
std::vector<std::string> AtOnce(const std::vector<std::function<void()>>& whats) {
    int go[2];
    if (pipe(go) != 0) return {"no pipe"};
    std::vector<std::pair<pid_t, int>> children;
    for (const auto& what : whats) {
        int result[2];
        if (pipe(result) != 0) return {"no pipe"};
        const pid_t pid = fork();
        if (pid == 0) {
            close(go[1]);
            close(result[0]);
            char byte;
            while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
            }
            std::string said;
            try {
                what();
            } catch (const PelloranError& e) {
                said = e.what();
            } catch (const std::exception& e) {
                said = std::string("not the game's error: ") + e.what();
            }
            const ssize_t written = write(result[1], said.data(), said.size());
            _exit(written == static_cast<ssize_t>(said.size()) ? 0 : 1);
        }
        close(result[1]);
        children.emplace_back(pid, result[0]);
    }
    close(go[0]);
    close(go[1]);  // every child reads the end of the pipe now
    std::vector<std::string> said;
    for (const auto& [pid, fd] : children) {
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += "the child died";
        said.push_back(text);
    }
    return said;
}

TEST_F(BestScoreFile, TwoGamesEndingAtOnceKeepTheHigherBestWithoutAnError) {
    for (int32_t round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int32_t low = round % 4 < 2 ? 0 : 30, high = low + 15;
        Write(::BestScoreFile, std::to_string(low) + "\n");
        ASSERT_EQ(ReadHiScore(), low) << "both games start on it";
        const std::function<void()> lower = [low] { WriteHiScore(low); };
        const std::function<void()> higher = [high] { WriteHiScore(high); };
        const auto said = round % 2 ? AtOnce({lower, higher}) : AtOnce({higher, lower});
        EXPECT_EQ(said, (std::vector<std::string>{"", ""}));
        EXPECT_EQ(Text(::BestScoreFile), std::to_string(high) + "\n");
        EXPECT_EQ(Tree(), std::vector<std::string>{::BestScoreFile});
    }
}

TEST_F(BestScoreFile, TwoFirstStartsAtOnceBothFindNoBestScore) {
    const std::function<void()> start = [] {
        for (int32_t i = 0; i < 200; ++i)
            if (ReadHiScore() != 0) throw std::runtime_error("a best score out of nowhere");
    };
    EXPECT_EQ(AtOnce({start, start}), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Tree(), std::vector<std::string>{});
}

// Two games started on one settings file each change a setting at the same moment: the file
// keeps both changes, and neither game says a word.
TEST_F(BestScoreFile, TwoGamesChangingSettingsAtOnceKeepBoth) {
    const std::string path = Harness::WorkDir() + "/config/pelloran/pelloran.conf";
    for (int32_t round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all("config");
        const Settings start = ReadSettings(path);
        const auto game = [&](const std::function<void(Settings&)>& change) {
            return [&, change] {
                testing::internal::CaptureStderr();
                Platform::SettingsFile file;
                file.Keep(path, start);
                file.Note(change, 10, 0);
                const std::string said = testing::internal::GetCapturedStderr();
                if (!said.empty()) throw std::runtime_error(said);
            };
        };
        const auto said = AtOnce({game([](Settings& s) { s.sound.volume = 30; }),
                                  game([](Settings& s) { s.windowed = true; })});
        EXPECT_EQ(said, (std::vector<std::string>{"", ""}));
        const Settings both = ReadSettings(path);
        EXPECT_EQ(both.sound.volume, 30);
        EXPECT_TRUE(both.windowed);
        EXPECT_EQ(std::distance(fs::directory_iterator("config/pelloran"), {}), 1)
            << "a temporary file was left";
    }
}

// ---------------------------------------------------------------------------
// Every file call of a replace, made to fail in turn: the old file whole, nothing left.

TEST_F(BestScoreFile, EveryFailingCallOfAReplaceLeavesTheOldFileWhole) {
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "behind a link" : "a plain file");
        const fs::path file = link ? "scores/best.txt" : ::BestScoreFile;
        auto prepare = [&] {
            Harness::FreshProcess(false);
            if (link) {
                fs::create_directory("scores");
                fs::create_symlink("scores/best.txt", ::BestScoreFile);
            }
            Write(file, "100\n");
        };
        // The calls of one replace, in order.
        prepare();
        std::vector<std::string> calls;
        Testing::SetFailHook([&](const char* call) {
            calls.push_back(call);
            return false;
        });
        WriteHiScore(250);
        ASSERT_GE(calls.size(), 8u);
        const auto after = Tree();

        for (size_t failing = 0; failing < calls.size(); ++failing) {
            SCOPED_TRACE("call " + std::to_string(failing) + ": " + calls[failing]);
            prepare();
            const auto before = Tree();
            size_t at = 0;
            Testing::SetFailHook([&](const char*) { return at++ == failing; });
            bool failed = false;
            try {
                WriteHiScore(250);
            } catch (const PelloranError& e) {
                failed = true;
                EXPECT_EQ(std::string(e.what()),
                          About("cannot write", ::BestScoreFile) + std::strerror(EIO));
            }
            Testing::SetFailHook(nullptr);
            // Only the folder's sync, after the rename, may fail unseen.
            const bool ignorable = calls[failing] == "syncfolder";
            EXPECT_EQ(failed, !ignorable);
            EXPECT_EQ(Text(file), ignorable ? "250\n" : "100\n");
            EXPECT_EQ(Tree(), ignorable ? after : before);
        }
    }
}

}  // namespace
