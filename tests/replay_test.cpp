// SPDX-License-Identifier: MIT
// replay_test.cpp -- the replay runner: a script in, the game's state out as JSON lines
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "tests/harness.h"

namespace {

// Runs the replay program as a child process on small text scripts and compares its printed lines
// and exit status with what each script should give. A test passes its script to Replay, which
// saves it, starts the binary through a shell and returns the output split into lines, and the
// test then looks at lines by index or by substring. Status -1 stands for a child that could not
// be started or did not exit normally.
struct ReplayRun {
    int status;
    std::vector<std::string> lines;
};

// Runs the script, written to script.txt in the working folder, from the folder `in` (the
// working folder when empty) with the given options before the script's name.
ReplayRun Replay(const std::string& script, const std::string& options = "",
                 const std::string& in = "") {
    {
        // The inner block closes the stream, so the whole script is on disk before the child opens
        // it.
        std::ofstream out("script.txt");
        out << script;
    }
    // The cd affects the child's shell alone. Standard error joins standard output, which is how
    // error messages reach the captured lines.
    std::string command = (in.empty() ? "" : "cd " + in + " && ") +
                          std::string(PELLORAN_BINARY_DIR) + "/pelloran-replay " + options + " " +
                          Harness::WorkDir() + "/script.txt 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ReplayRun run{-1, {}};
    if (!pipe) return run;
    std::string line;
    // An int holds EOF apart from a 0xFF byte; a char could not.
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
            run.lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // Keeps a last line that has no newline.
    if (!line.empty()) run.lines.push_back(line);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool Has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

class ReplayTest : public Harness::GameTest {};

TEST_F(ReplayTest, ASeededGameRunsToGameOverAndRepeatsExactly) {
    // The first read's 100 and 30 counts become cursor (200, 60), two pixels a count.
    const std::string script =
        "seed 7\n"
        "mouse 100 30 0 0\n"
        "mouse 0 0 1 0\n"
        "mouse 0 0 0 1\n"
        "mouse 0 0 1 0\n";
    ReplayRun first = Replay(script);
    ASSERT_EQ(first.status, 0);
    // Start-up, two whole iterations, then game over from the right button and its closing click.
    ASSERT_EQ(first.lines.size(), 4u);
    EXPECT_TRUE(Has(first.lines[0], "{\"iteration\": 0, \"ball\": ["));
    EXPECT_TRUE(Has(first.lines[0], "\"ballCount\": 3"));
    EXPECT_TRUE(Has(first.lines[0], "\"draws\": 87"));  // 81 colours and three spawns
    // The source's four backslashes are two in the string: JSON's escape of one.
    EXPECT_TRUE(Has(first.lines[0], "wavs\\\\Appear.wav"));
    EXPECT_TRUE(Has(first.lines[1], "\"cursor\": [200, 60]"));
    EXPECT_EQ(first.lines[3], "{\"end\": \"game over\", \"message\": \"\"}");
    ReplayRun second = Replay(script);
    EXPECT_EQ(second.lines, first.lines);
}

TEST_F(ReplayTest, ScriptedValuesAndMouseReadsEachEndTheRun) {
    std::string colours = "random";
    // One value for each cell's colour. The first spawn then finds none, so start-up never
    // finishes and only the end line is printed.
    for (int i = 0; i < 81; ++i) colours += " 0.5";
    ReplayRun noSpawn = Replay(colours + "\nmouse 0 0 0 0\n");
    ASSERT_EQ(noSpawn.status, 0);
    ASSERT_EQ(noSpawn.lines.size(), 1u);
    EXPECT_EQ(noSpawn.lines[0], "{\"end\": \"random exhausted\", \"message\": \"\"}");

    ReplayRun noReads = Replay("seed 1\nmouse 4 4 0 0\n");
    ASSERT_EQ(noReads.status, 0);
    // Start-up, one iteration, then the end line.
    ASSERT_EQ(noReads.lines.size(), 3u);
    EXPECT_EQ(noReads.lines[2], "{\"end\": \"reads exhausted\", \"message\": \"\"}");
}

TEST_F(ReplayTest, AMalformedScriptNamesItsLine) {
    const std::string cases[] = {
        "mouse 0 0 0 0\n", "seed 1\nmouse 0 0 2 0\n", "seed 1\nrandom 0.5\n",
        "random 1.5\n",    "seed 1\njump\n",
    };
    // Parallel to cases: the line at fault in each script. Status 2 sets these apart from the 1 of
    // an unreadable data folder.
    const int lines[] = {1, 2, 2, 1, 2};
    for (size_t k = 0; k < std::size(cases); ++k) {
        ReplayRun run = Replay(cases[k]);
        EXPECT_EQ(run.status, 2) << cases[k];
        ASSERT_FALSE(run.lines.empty()) << cases[k];
        EXPECT_TRUE(Has(run.lines.back(), "script.txt:" + std::to_string(lines[k]) + ":"))
            << run.lines.back();
    }
}

std::string FileText(const std::string& name) {
    // A missing file also reads as empty text, so absence is tested with exists.
    std::ifstream in(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST_F(ReplayTest, TheBestScoreComesFromTheScriptAndNeverFromOrToTheFile) {
    const std::string game = "mouse 0 0 0 1\nmouse 0 0 1 0\n";
    // The temporary stream closes at the end of the statement, before the child runs.
    std::ofstream(BestScoreFile) << "900\n";
    ReplayRun named = Replay("seed 7\nhiscore 12\n" + game);
    ASSERT_EQ(named.status, 0);
    ASSERT_EQ(named.lines.size(), 2u);
    // The comma in the pattern keeps 12 from matching a longer number such as 120.
    EXPECT_TRUE(Has(named.lines[0], "\"hiScore\": 12,"));
    EXPECT_EQ(named.lines[1], "{\"end\": \"game over\", \"message\": \"\"}");
    ReplayRun unnamed = Replay("seed 7\n" + game);
    EXPECT_TRUE(Has(unnamed.lines[0], "\"hiScore\": 0,")) << "not the file's 900";
    EXPECT_EQ(FileText(BestScoreFile), "900\n");

    std::filesystem::remove(BestScoreFile);
    ReplayRun none = Replay("seed 7\nhiscore 3\n" + game);
    EXPECT_EQ(none.lines.back(), "{\"end\": \"game over\", \"message\": \"\"}");
    EXPECT_FALSE(std::filesystem::exists(BestScoreFile)) << "game over wrote no file";
}

TEST_F(ReplayTest, RunsFromAnyFolderGivenTheDataFolder) {
    const std::string elsewhere = Harness::WorkDir() + "/elsewhere";
    std::filesystem::create_directory(elsewhere);
    const std::string script = "seed 7\nmouse 100 30 0 0\n";
    ReplayRun here = Replay(script);
    ReplayRun there = Replay(script, "--data " + Harness::DataDir(), elsewhere);
    ASSERT_EQ(there.status, 0);
    EXPECT_EQ(there.lines, here.lines);
    // The run left nothing behind in the folder it started from.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));

    ReplayRun missing = Replay(script, "--data " + elsewhere + "/none", elsewhere);
    EXPECT_EQ(missing.status, 1);
    ASSERT_EQ(missing.lines.size(), 1u);
    EXPECT_EQ(missing.lines[0], "pelloran-replay: cannot read the data folder " + elsewhere +
                                    "/none: No such file or directory");
}

}  // namespace
