// SPDX-License-Identifier: MIT
// fault_sweep_test.cpp -- whole games replayed with each platform call failing in turn
//
// Two games are played headless from fixed seeds by a small player: one ends with the right
// button after moves, a refused move and a cleared group; the other ends when a spawn fills
// the board, so that its game over runs inside the spawn. Each is played once as it is, with
// every platform call counted, and then once for every call n of every operation with that
// one call failing. Each of those runs must end as the game means it to:
//   - a copy or a sound that fails changes nothing else: the game plays on to the same end;
//   - a failure inside the spawn that fills the board shows the red lines, status 1;
//   - any other failure ends the game at once with the fatal report naming it, status 1;
// and never with a crash or a game that no longer ends, and always with the best-score file
// holding the old or the new best score, whole, and nothing else left in the folder.
//
// By default a sample of the calls is failed (every call of the rarer operations, a spread of
// some 32 of each of the others, PELLORAN_SWEEP_SAMPLE to say otherwise); PELLORAN_SWEEP_FULL=1
// fails every one, and PELLORAN_SWEEP_SHARD=k/n takes every n-th run from the k-th (scripts/soak
// runs the whole sweep that way).
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/hiscore.h"
#include "app/main.h"
#include "model/mainm.h"
#include "model/random.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/testing/testing.h"
#include "render/directx.h"
#include "tests/harness.h"

namespace {

namespace fs = std::filesystem;
using namespace MainM;

constexpr uint64_t FrameMargin = 200;  // a run this many frames past the game's own is stuck
constexpr int64_t SampledRunsPerOperation = 32;  // PELLORAN_SWEEP_SAMPLE says otherwise

// What ends a run that does not end by itself.
struct Stuck {};

std::string FileText(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return "<none>";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The start-up read makes a missing file empty and then deletes it: when the delete fails,
// the empty file stays, which means no best score just as no file does (and goes at the
// next start).
std::string NoneIfEmpty(const std::string& text) {
    return text.empty() ? "<none>" : text;
}

// Operations whose failure the game is meant not to notice.
bool Ignorable(const std::string& operation) {
    return operation == "Blt" || operation == "BltFast" || operation == "sndPlaySoundA" ||
           operation == "syncfolder";
}

// Failures of these are reported as a failing file; any other as "<operation>: failed".
bool FileCall(const std::string& operation) {
    static const std::set<std::string> calls = {"open",   "fstat",  "lstat",  "readlink",
                                                "read",   "write",  "fsync",  "close",
                                                "rename", "unlink", "fchmod", "mkstemp"};
    return calls.count(operation) != 0;
}

// ---------------------------------------------------------------------------
// The player: looks at the game state before each read of the mouse.

constexpr int32_t Corners[4][3] = {{0, 1, 9}, {8, 7, 17}, {72, 63, 73}, {80, 71, 79}};

// The empty cells a ball on `from` can reach.
std::vector<bool> Reachable(int32_t from) {
    std::vector<bool> seen(BoardCells, false);
    std::deque<int32_t> queue{from};
    seen[from] = true;
    while (!queue.empty()) {
        const int32_t i = queue.front();
        queue.pop_front();
        const int32_t c = i % BoardSide, r = i / BoardSide;
        for (int32_t n :
             {c > 0 ? i - 1 : -1, c < 8 ? i + 1 : -1, r > 0 ? i - 9 : -1, r < 8 ? i + 9 : -1}) {
            if (n < 0 || seen[n] || Board[n].ball != 0) continue;
            seen[n] = true;
            queue.push_back(n);
        }
    }
    seen[from] = false;
    return seen;
}

bool Adjacent(int32_t a, int32_t b) {
    const int32_t d = std::abs(a - b);
    return (d == 1 && a / BoardSide == b / BoardSide) || d == BoardSide;
}

enum class Plan { Short, FillTheBoard };

class Player {
  public:
    explicit Player(Plan plan) : plan_(plan) {}

    DIMOUSESTATE Next() {
        if (closing_ < 0 && (quitSent_ || ballCount == BoardCells)) closing_ = 0;
        if (closing_ >= 0) {
            // Game over waits: an idle read, the middle button (which must not end the
            // wait), then the click.
            DIMOUSESTATE read{};
            if (closing_ == 1) read.buttons[2] = 0x80;
            if (closing_ >= 2) read.buttons[0] = 0x80;
            ++closing_;
            return read;
        }
        if (moving == True) return Harness::Mouse(0, 0);
        if (plan_ == Plan::Short && refused_ && score > 0) {
            quitSent_ = true;
            return Harness::Mouse(0, 0, false, true);
        }
        if (target_ < 0) Choose();
        if (target_ < 0) {  // no ball can go anywhere: the player gives up
            quitSent_ = true;
            return Harness::Mouse(0, 0, false, true);
        }
        // The chosen ball is selected first, then its cell clicked.
        if (selected != True || selectedIndex != ball_) return ClickAt(ball_);
        const int32_t at = target_;
        target_ = -1;
        if (!Reachable(selectedIndex)[at]) refused_ = true;
        return ClickAt(at);
    }

  private:
    DIMOUSESTATE ClickAt(int32_t i) const {
        const int32_t x = BoardLeft + CellSize * (i % BoardSide) + CellSize / 2;
        const int32_t y = BoardTop + CellSize * (i / BoardSide) + CellSize / 2;
        return Harness::Mouse((x - cursorX) / 2, (y - cursorY) / 2, true);
    }

    // Picks the ball to select (ball_) and the cell to click next (target_).
    void Choose() {
        std::vector<int32_t> balls;
        for (int32_t i = 0; i < BoardCells; ++i)
            if (Board[i].ball != 0) balls.push_back(i);
        if (plan_ == Plan::Short && !refused_ && ChooseRefusal(balls)) return;
        int32_t best = -1;
        target_ = -1;
        for (int32_t b : balls) {
            const std::vector<bool> reach = Reachable(b);
            for (int32_t e = 0; e < BoardCells; ++e) {
                if (!reach[e]) continue;
                const int32_t value = Value(b, e);
                if (value > best) {
                    best = value;
                    ball_ = b;
                    target_ = e;
                }
            }
        }
    }

    // How much the player likes moving the ball on b to the empty cell e.
    int32_t Value(int32_t b, int32_t e) const {
        const uint8_t v = Board[b].ball;
        const bool matches = v >= 8 || v == Board[e].colour;
        if (plan_ == Plan::FillTheBoard)  // short moves, and after one cleared group no more
            return (Adjacent(b, e) ? 4 : 0) + (matches == (score == 0) ? 2 : 0) +
                   (e % 3 == 0 ? 1 : 0);
        int32_t value = matches ? 8 : 0;
        // Walling a corner in makes a refused move possible.
        if (!refused_)
            for (const auto& corner : Corners)
                if (Board[corner[0]].ball == 0 && (e == corner[1] || e == corner[2])) value += 16;
        return value;
    }

    // A ball and an empty cell it cannot reach, if the board has them.
    bool ChooseRefusal(const std::vector<int32_t>& balls) {
        for (int32_t b : balls) {
            const std::vector<bool> reach = Reachable(b);
            for (int32_t e = 0; e < BoardCells; ++e)
                if (Board[e].ball == 0 && !reach[e]) {
                    ball_ = b;
                    target_ = e;
                    return true;
                }
        }
        return false;
    }

    Plan plan_;
    int32_t ball_ = -1;
    int32_t target_ = -1;
    bool refused_ = false;
    bool quitSent_ = false;
    int32_t closing_ = -1;
};

// ---------------------------------------------------------------------------
// One run of a game.

struct Game {
    const char* name;
    uint64_t seed;
    Plan plan;
    std::string oldFile;  // hdat.dat before the game, "<none>" for none; the game beats it
};

void PrintTo(const Game& game, std::ostream* os) {
    *os << game.name;
}

// One call of a platform operation in the game played as it is.
struct Call {
    std::string operation;
    int64_t n;         // the how-many-th call of its operation
    bool insideSpawn;  // in the game over that the spawn filling the board started
    bool afterWrite;   // the new best score is on disk by then
};

struct Outcome {
    int status = -1;                  // the end's status; -1 when the run did not end
    std::string report;               // the error the fatal report shows, "" when none
    bool diagnostics = false;         // the spawn's red lines were written
    std::string file;                 // hdat.dat afterwards
    std::vector<std::string> folder;  // what else the working folder holds
    uint64_t flips = 0;
    int32_t score = 0;
    size_t readsLeft = 0;
    int64_t refusals = 0;    // the refusal sound played
    bool boardFull = false;  // the game ended with every cell holding a ball
};

struct Baseline {
    std::vector<Call> calls;
    std::deque<DIMOUSESTATE> reads;
    Outcome outcome;
};

// Plays the game once. With a baseline to fill, the player drives the mouse and every call
// is recorded; otherwise the baseline's reads are replayed, with one closing click more
// for the red lines' wait, and the n-th call of failOperation fails.
Outcome Play(const Game& game, Baseline* record, const Baseline* replay,
             const std::string& failOperation, int64_t failAt) {
    Harness::FreshProcess();
    if (game.oldFile != "<none>") std::ofstream(BestScoreFile, std::ios::binary) << game.oldFile;
    std::mt19937_64 engine(game.seed);
    SetRandomSource([&engine] { return UnitFromBits(engine()); });

    Outcome outcome;
    Player player(game.plan);
    std::map<std::string, int64_t> counts;
    bool written = false;
    int32_t redLines = -1;
    Testing::SetFaultHook([&](const char* operation, const DirectDrawSurface7* surface) {
        const std::string op = operation;
        if (primarySurface && surface == primarySurface.get()) {
            if (op == "SetForeColor") redLines = 0;
            if (op == "DrawText" && redLines >= 0) ++redLines;
        }
        if (record && op == "GetDeviceStateMouse" && Testing::MouseReadsLeft() == 0) {
            const DIMOUSESTATE read = player.Next();
            record->reads.push_back(read);
            Testing::AddMouseRead(read);
        }
    });
    Testing::SetFailHook([&](const char* operation) {
        const int64_t n = ++counts[operation];
        if (record) record->calls.push_back(Call{operation, n, ballCount == BoardCells, written});
        if (std::strcmp(operation, "rename") == 0) written = true;
        return operation == failOperation && n == failAt;
    });
    const uint64_t frameCap = replay ? replay->outcome.flips + FrameMargin : 100000;
    Testing::SetFlipHook([frameCap](const DirectDrawSurface7&) {
        if (Testing::FlipCount() > frameCap) throw Stuck{};
    });
    if (replay) {
        std::deque<DIMOUSESTATE> reads = replay->reads;
        reads.push_back(Harness::Mouse(0, 0, true));
        PlayMouseReads(std::move(reads));
    }

    // As the entry procedure ends the process.
    try {
        Main();
    } catch (const ProcessEnd& end) {
        outcome.status = end.status;
    } catch (const std::exception& e) {
        outcome.report = e.what();
        outcome.status = 1;
    } catch (const ReadsExhausted&) {
    } catch (const Stuck&) {
    }
    Testing::SetFaultHook(nullptr);
    Testing::SetFailHook(nullptr);
    Testing::SetFlipHook(nullptr);
    SetRandomSource(nullptr);

    outcome.diagnostics = redLines >= 3;
    outcome.file = FileText(BestScoreFile);
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
        const std::string name = entry.path().filename().string();
        if (name != BestScoreFile && name != "images" && name != "wavs" &&
            !Harness::IsFolderLock(name))
            outcome.folder.push_back(name);
    }
    outcome.flips = Testing::FlipCount();
    outcome.score = score;
    outcome.readsLeft = Testing::MouseReadsLeft();
    outcome.refusals = std::count(Testing::Sounds().begin(), Testing::Sounds().end(),
                                  std::string("wavs\\NoWay.wav"));
    outcome.boardFull = ballCount == BoardCells;
    return outcome;
}

// ---------------------------------------------------------------------------
// The sweep.

// The calls of each operation to fail: all of them when asked or when they are few; else
// the first and last few and an even spread, in play and in a game over inside a spawn alike.
std::vector<Call> CallsToFail(const std::vector<Call>& calls, bool full, int64_t sample) {
    using Group = std::pair<std::string, bool>;
    std::map<Group, std::vector<const Call*>> groups;
    for (const Call& c : calls) groups[{c.operation, c.insideSpawn}].push_back(&c);
    std::set<const Call*> chosen;
    for (const auto& [group, members] : groups) {
        const int64_t count = static_cast<int64_t>(members.size());
        const int64_t stride = std::max<int64_t>(1, count / sample);
        for (int64_t k = 0; k < count; ++k)
            if (full || k < 3 || k >= count - 3 || k % stride == 0) chosen.insert(members[k]);
    }
    std::vector<Call> inOrder;
    for (const Call& c : calls)
        if (chosen.count(&c)) inOrder.push_back(c);
    return inOrder;
}

class FaultSweep : public Harness::GameTest, public ::testing::WithParamInterface<Game> {};

TEST_P(FaultSweep, EveryFailingCallEndsTheGameAsMeant) {
    const Game& game = GetParam();
    Baseline baseline;
    baseline.outcome = Play(game, &baseline, nullptr, "", 0);
    const Outcome& clean = baseline.outcome;
    ASSERT_EQ(clean.status, 0) << clean.report;
    // What the game is there to show: moves, a cleared group (which beats the old best
    // score), a refused move or the game over of a full board.
    ASSERT_GT(baseline.reads.size(), 20u);
    ASSERT_GT(clean.score, game.oldFile == "<none>" ? 0 : std::stoi(game.oldFile))
        << "the game must beat the old best score";
    if (game.plan == Plan::Short) {
        ASSERT_GE(clean.refusals, 1);
        ASSERT_FALSE(clean.boardFull);
    } else {
        ASSERT_TRUE(clean.boardFull);
    }
    const std::string newText = std::to_string(clean.score) + "\n";
    ASSERT_EQ(clean.file, newText);
    ASSERT_TRUE(clean.folder.empty());

    const char* full = std::getenv("PELLORAN_SWEEP_FULL");
    int64_t shard = 0, shards = 1;
    if (const char* s = std::getenv("PELLORAN_SWEEP_SHARD")) {
        ASSERT_EQ(std::sscanf(s, "%" SCNd64 "/%" SCNd64, &shard, &shards), 2) << s;
    }
    const char* sample = std::getenv("PELLORAN_SWEEP_SAMPLE");
    const std::vector<Call> chosen =
        CallsToFail(baseline.calls, full != nullptr && std::string(full) == "1",
                    sample ? std::max(1, std::atoi(sample)) : SampledRunsPerOperation);

    int64_t runs = 0, ignored = 0, spawnEnds = 0, fatalEnds = 0;
    for (size_t k = 0; k < chosen.size(); ++k) {
        if (static_cast<int64_t>(k) % shards != shard) continue;
        const Call& call = chosen[k];
        const std::string what = call.operation + " #" + std::to_string(call.n);
        const Outcome o = Play(game, nullptr, &baseline, call.operation, call.n);
        ++runs;
        ASSERT_NE(o.status, -1) << what << ": the game no longer ends";
        EXPECT_TRUE(o.folder.empty()) << what << ": left " << o.folder.front();
        if (Ignorable(call.operation)) {
            ++ignored;
            EXPECT_EQ(o.status, 0) << what << ": " << o.report;
            EXPECT_EQ(o.flips, clean.flips) << what;
            EXPECT_EQ(o.score, clean.score) << what;
            EXPECT_EQ(o.readsLeft, 1u) << what << ": the game read the mouse differently";
            EXPECT_EQ(o.file, newText) << what;
            EXPECT_FALSE(o.diagnostics) << what;
            continue;
        }
        EXPECT_EQ(o.status, 1) << what;
        EXPECT_EQ(NoneIfEmpty(o.file), call.afterWrite ? newText : game.oldFile) << what;
        if (call.insideSpawn) {
            ++spawnEnds;
            EXPECT_TRUE(o.diagnostics) << what << ": no red lines; " << o.report;
            continue;
        }
        ++fatalEnds;
        EXPECT_FALSE(o.diagnostics) << what;
        if (FileCall(call.operation)) {
            EXPECT_NE(o.report.find(BestScoreFile), std::string::npos) << what << ": " << o.report;
            EXPECT_NE(o.report.find(std::strerror(EIO)), std::string::npos) << what;
        } else if (call.operation == "LoadPicture") {
            // The picture's whole path, in the working folder.
            EXPECT_EQ(
                o.report.rfind("cannot load " + Harness::Shown(Harness::WorkDir() + "/images/"), 0),
                0u)
                << what << ": " << o.report;
        } else {
            EXPECT_EQ(o.report, call.operation + ": failed") << what;
        }
    }
    std::map<std::string, int64_t> counts;
    for (const Call& c : baseline.calls) ++counts[c.operation];
    std::string perOperation;
    for (const auto& [operation, count] : counts)
        perOperation += " " + operation + "=" + std::to_string(count);
    std::printf("sweep %s: calls %zu, runs %" PRId64 " (ignored %" PRId64 ", red lines %" PRId64
                ", fatal %" PRId64 "), frames %" PRIu64 ";%s\n",
                game.name, baseline.calls.size(), runs, ignored, spawnEnds, fatalEnds, clean.flips,
                perOperation.c_str());
}

const Game Games[] = {
    {"RightButton", 3, Plan::Short, "10\n"},
    {"FullBoard", 1, Plan::FillTheBoard, "<none>"},
};

INSTANTIATE_TEST_SUITE_P(Games, FaultSweep, ::testing::ValuesIn(Games),
                         [](const ::testing::TestParamInfo<Game>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
