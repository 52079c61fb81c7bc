// SPDX-License-Identifier: MIT
// platform_lock_test.cpp -- the lock two games take on the folder of their best score and
// settings (flock on Linux, LockFileEx on Windows): one holder at a time, the other waiting for it
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/common/os.h"

namespace {

namespace fs = std::filesystem;

class FolderLockTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / ("pelloran-lock-" + std::string(test->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Folder() const { return Os::TextOf(folder_); }

  private:
    fs::path folder_;
};

// A second lock (another game's: its own handle of the folder) is refused while the first is
// held, however long it waits, and taken once the first lets go.
TEST_F(FolderLockTest, OneHolderAtATime) {
    const int first = Os::LockFolder(Folder(), 0);
    ASSERT_GE(first, 0) << "the folder's lock is taken";
    EXPECT_EQ(Os::LockFolder(Folder(), 0), -1) << "a second holder at once";
    EXPECT_EQ(Os::LockFolder(Folder(), 30), -1) << "a second holder after waiting";
    Os::UnlockFolder(first);
    const int second = Os::LockFolder(Folder(), 0);
    EXPECT_GE(second, 0) << "the lock, let go of, is there to take";
    Os::UnlockFolder(second);
}

// A game that waits gets the lock the moment the other lets go, well within its wait.
TEST_F(FolderLockTest, AWaitingGameGetsTheLockWhenTheOtherLetsGo) {
    const int held = Os::LockFolder(Folder(), 0);
    ASSERT_GE(held, 0);
    std::atomic<bool> released{false};
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        released = true;
        Os::UnlockFolder(held);
    });
    const int waited = Os::LockFolder(Folder(), 20'000);
    const bool afterRelease = released;
    other.join();
    EXPECT_GE(waited, 0);
    EXPECT_TRUE(afterRelease) << "taken while the other still held it";
    Os::UnlockFolder(waited);
}

TEST_F(FolderLockTest, NoLockInAFolderThatIsNot) {
    EXPECT_EQ(Os::LockFolder(Folder() + "/missing", 0), -1);
}

}  // namespace
