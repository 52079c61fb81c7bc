// SPDX-License-Identifier: MIT
// app_hiscore_test.cpp -- the best-score file: the start-up read, its parser, the write that
// replaces it whole
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "app/hiscore.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

using namespace MainM;
namespace fs = std::filesystem;
using Harness::FileText;
using Harness::WriteFile;

namespace {

// Exercises the best-score file on the real file system: ReadHiScore at the start of a game,
// ParseHiScore on bare text, and WriteHiScore at its end. A read turns anything that is not a
// valid number into 0, while the parser tells such text apart by returning no value. A write
// compares its score with the stored one, keeps the higher and returns it. Since the cases of a
// test share one folder, each puts the files into a known state first.
class HiScoreFileTest : public Harness::GameTest {};

TEST_F(HiScoreFileTest, TheStartUpReadTakesTheFirstNumberOrZero) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        int32_t value;
        bool fileAfter;
    };
    // A missing and an empty file both read as 0 and leave no file behind, while a damaged one
    // stays for the next write to keep. 2147483647 is the largest 32-bit signed value, and one
    // more gives 0 instead of wrapping.
    const Case cases[] = {
        {"missing", std::nullopt, 0, false},
        {"empty", "", 0, false},
        {"zero", "0", 0, true},
        {"blanks and CR LF", " 1234 \r\n", 1234, true},
        {"comma", "12,5", 12, true},
        {"leading blanks", "  42", 42, true},
        {"line ends first", "\r\n\n\t 9\n", 9, true},
        {"old form with a sign blank", " 560 \n", 560, true},
        {"not a number", "garbage", 0, true},
        {"beyond 32 bits", "99999999999", 0, true},
        {"negative", "-7", 0, true},
        {"largest", "2147483647\n", 2147483647, true},
        {"one past the largest", "2147483648\n", 0, true},
        {"blanks only", "  \r\n", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(BestScoreFile);
        if (c.text) WriteFile(BestScoreFile, *c.text);
        EXPECT_EQ(ReadHiScore(), c.value);
        EXPECT_EQ(fs::exists(BestScoreFile), c.fileAfter);
        if (c.fileAfter) {
            EXPECT_EQ(FileText(BestScoreFile), c.text) << "a read never changes the file";
        }
    }
}

TEST_F(HiScoreFileTest, TheParserNeverTakesMoreThanOneWholeNumber) {
    struct Case {
        std::string text;
        std::optional<int32_t> value;
    };
    // A number must be followed by a separator or the end of the text: "7 8" gives 7, "12abc" and
    // "1.5" give nothing. 4294967296 would wrap to 0 in 32 bits, so it must give no value, not 0.
    // Leading zeros do not count towards the size, even 5000 of them. The length 2 keeps the NUL
    // in "5\0", and the split literal stops the hex escape from taking in the "1".
    const Case cases[] = {
        {"", std::nullopt},
        {",5", std::nullopt},
        {"12abc", std::nullopt},
        {"1.5", std::nullopt},
        {"+8", 8},
        {"+", std::nullopt},
        {"0042 ", 42},
        {"7 8", 7},
        {"\t3\t", 3},
        {std::string("5\0", 2), std::nullopt},
        {"-0", std::nullopt},
        {std::string(5000, '0') + "17", 17},
        {"4294967296", std::nullopt},
        {"\xff\xfe"
         "1",
         std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseHiScore(c.text), c.value) << c.text;
}

// A damaged file gives 0 and one warning naming it and what is wrong; the next write keeps
// it beside the new one, so nothing the player had is gone without a trace.
TEST_F(HiScoreFileTest, ADamagedFileIsNamedOnceAndKeptBesideItAtTheNextWrite) {
    // The message quotes the first word only, without the blanks around it: "  12abc 5" is shown
    // as '12abc'. Control bytes appear as \x and two digits, and so does the backslash, so that it
    // cannot be mistaken for an escape. More than 24 characters are cut: 30 of 'z' become 24 and
    // three dots.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "it holds 'abc', not a number"},
        {"  12abc 5\n", "it holds '12abc', not a number"},
        {"-7\n", "it holds '-7', a negative number"},
        {"99999999999", "it holds '99999999999', a number larger than 2147483647"},
        {" \r\n\t", "it holds only blanks"},
        {"\x1b[2J\x07x", "it holds '\\x1b[2J\\x07x', not a number"},
        {std::string("7\0", 2) + "\\", "it holds '7\\x00\\x5c', not a number"},
        {std::string(30, 'z'), "it holds '" + std::string(24, 'z') + "...', not a number"},
    };
    for (const auto& [text, what] : cases) {
        SCOPED_TRACE(what);
        // The kept copy of the round before must go, or the check that a read makes none would
        // fail.
        fs::remove(std::string(BestScoreFile) + DamagedSuffix);
        WriteFile(BestScoreFile, text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReadHiScore(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("pelloran: the best-score file ") + BestScoreFile +
                      " is damaged: " + what +
                      "; the best score starts from 0, and the next game over keeps the file "
                      "beside it as " +
                      BestScoreFile + DamagedSuffix + "\n");
        EXPECT_EQ(FileText(BestScoreFile), text) << "the read leaves it as it is";
        EXPECT_FALSE(fs::exists(std::string(BestScoreFile) + DamagedSuffix));
        // The damaged text counts as 0, so 5 becomes the best; the old bytes move to the suffixed
        // name unchanged.
        WriteHiScore(5);
        EXPECT_EQ(FileText(std::string(BestScoreFile) + DamagedSuffix), text);
        EXPECT_EQ(FileText(BestScoreFile), "5\n");
        // One capture spans the read and the write: with a sound file in place neither may warn
        // again.
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReadHiScore(), 5);
        WriteHiScore(6);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(FileText(std::string(BestScoreFile) + DamagedSuffix), text)
            << "a sound file is never set aside";
    }

    // Mended by another game before this one's game over: nothing to keep.
    fs::remove(std::string(BestScoreFile) + DamagedSuffix);
    WriteFile(BestScoreFile, "x");
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadHiScore(), 0);
    // The warning is expected here and dropped; the call is still needed to end the capture.
    testing::internal::GetCapturedStderr();
    WriteFile(BestScoreFile, "40\n");
    WriteHiScore(50);
    EXPECT_FALSE(fs::exists(std::string(BestScoreFile) + DamagedSuffix));
    EXPECT_EQ(FileText(BestScoreFile), "50\n");
}

// Two games of one player, both started on the same best score: whichever ends last, the
// higher best stays, and each write gives what is stored.
TEST_F(HiScoreFileTest, TwoGamesKeepTheHigherBestWhicheverEndsLast) {
    struct Case {
        int32_t stored, first, second, best;
    };
    // The first row is the plain danger: 15 is stored, then a game that began on 0 ends with 0.
    // Its write must return 15 and leave the file alone in value.
    const Case cases[] = {{0, 15, 0, 15}, {0, 0, 15, 15}, {30, 45, 30, 45}, {30, 30, 45, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        WriteFile(BestScoreFile, std::to_string(c.stored) + "\n");
        EXPECT_EQ(ReadHiScore(), c.stored);
        EXPECT_EQ(WriteHiScore(c.first), std::max(c.stored, c.first));
        EXPECT_EQ(WriteHiScore(c.second), c.best);
        EXPECT_EQ(FileText(BestScoreFile), std::to_string(c.best) + "\n");
    }
}

// A first start whose new empty file finds one made a moment before (by a game that does
// not lock) reads that one.
TEST_F(HiScoreFileTest, AFirstStartReadsTheFileAnotherGameMadeMeanwhile) {
    int opens = 0;
    // The hook runs before the call it is told of, so the other game's file appears between the
    // first open, which finds none, and the second. Returning false lets the real call go ahead.
    Testing::SetFailHook([&opens](const char* call) {
        // The second open is the one that makes the empty file.
        if (std::string(call) == "open" && ++opens == 2) WriteFile(BestScoreFile, "20\n");
        return false;
    });
    EXPECT_EQ(ReadHiScore(), 20);
    Testing::SetFailHook(nullptr);
    EXPECT_EQ(FileText(BestScoreFile), "20\n");
}

TEST_F(HiScoreFileTest, AFileThatCannotBeReadIsAnErrorNamingIt) {
    // A folder under the file's name makes the read fail whatever rights the test runs with.
    fs::create_directory(BestScoreFile);
    try {
        ReadHiScore();
        FAIL() << "no error";
    } catch (const PelloranError& e) {
        EXPECT_NE(std::string(e.what()).find(BestScoreFile), std::string::npos) << e.what();
    }
}

TEST_F(HiScoreFileTest, AWrittenScoreReadsBackTheSame) {
    // The values must rise: a write keeps the higher stored score, so a smaller value after a
    // larger one would not be read back.
    for (int32_t value : {0, 7, 31415, 2147483647}) {
        WriteHiScore(value);
        EXPECT_EQ(FileText(BestScoreFile), std::to_string(value) + "\n");
        EXPECT_EQ(ReadHiScore(), value);
        EXPECT_FALSE(fs::exists(std::string(BestScoreFile) + ".tmp"));
    }
}

TEST_F(HiScoreFileTest, AFailedWriteRaisesAndLeavesTheOldFileWhole) {
    struct Case {
        const char* name;
        void (*prepare)();
        std::string fileName;
    };
    // The first case fails a system call through the hook, the second puts a folder where the file
    // belongs, and the third needs no preparation because its file name alone is the fault.
    const Case cases[] = {
        {"the temporary file cannot be made",
         [] {
             Testing::SetFailHook([](const char* call) { return std::string(call) == "mkstemp"; });
         },
         BestScoreFile},
        {"the old file cannot be replaced",
         [] {
             fs::remove(BestScoreFile);
             fs::create_directory(BestScoreFile);
         },
         BestScoreFile},
        {"the folder does not exist", [] {}, std::string("gone/") + BestScoreFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // The second case leaves a folder under the score file's name, which must go before a file
        // can be written there.
        fs::remove_all(BestScoreFile, ec);
        fs::remove_all(std::string(BestScoreFile) + ".tmp", ec);
        WriteFile(BestScoreFile, "77\n");
        c.prepare();
        try {
            WriteHiScore(100, c.fileName);
            ADD_FAILURE() << "no error";
        } catch (const PelloranError& e) {
            EXPECT_NE(std::string(e.what()).find(Harness::Shown(c.fileName)), std::string::npos)
                << e.what();
        }
        Testing::SetFailHook(nullptr);
        // In the second case the name belongs to a folder, so there is no old text to compare. In
        // the third the write was aimed elsewhere, and the 77 here must be untouched.
        if (fs::is_regular_file(BestScoreFile)) {
            EXPECT_EQ(FileText(BestScoreFile), "77\n");
        }
        // Looks at the whole folder, so a leftover temporary file is found whatever its name. Only
        // the score file, folders and the folder lock may remain.
        for (const auto& entry : fs::directory_iterator(fs::current_path()))
            EXPECT_TRUE(entry.path().filename() == BestScoreFile || !entry.is_regular_file() ||
                        Harness::IsFolderLock(entry.path().filename().string()))
                << "a half-made file is left: " << entry.path();
    }
}

}  // namespace
