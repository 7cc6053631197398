#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "temp_dir.h"
#include "ui/store_file.h"

namespace fs = std::filesystem;

namespace {

TEST(StoreFile, ReadsNothingUntilWrittenThenTheLastValue) {
  TempDir d{"volkrane-store"};
  EXPECT_FALSE(ui::readStoreFile(d.dir, "volkrane.nivel"));
  ASSERT_TRUE(ui::writeStoreFile(d.dir, "volkrane.nivel", "2"));
  EXPECT_EQ(ui::readStoreFile(d.dir, "volkrane.nivel"), "2");
  ASSERT_TRUE(ui::writeStoreFile(d.dir, "volkrane.nivel", "5"));
  EXPECT_EQ(ui::readStoreFile(d.dir, "volkrane.nivel"), "5");
  // nothing but the value is left behind
  int files = 0;
  for (auto& e : fs::directory_iterator(d.dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(StoreFile, AFailedWriteKeepsTheOldValue) {
  TempDir d{"volkrane-store"};
  ASSERT_TRUE(ui::writeStoreFile(d.dir, "volkrane.nivel", "3"));
  // a folder where the temporary file would go: the write cannot start, even for root
  fs::create_directories(d.dir / "volkrane.nivel.tmp" / "x");
  EXPECT_FALSE(ui::writeStoreFile(d.dir, "volkrane.nivel", "4"));
  EXPECT_EQ(ui::readStoreFile(d.dir, "volkrane.nivel"), "3");
}

TEST(StoreFile, AMissingFolderFailsQuietly) {
  TempDir d{"volkrane-store"};
  const std::string gone = (d.dir / "no" / "such").string();
  EXPECT_FALSE(ui::writeStoreFile(gone, "volkrane.nivel", "2"));
  EXPECT_FALSE(ui::readStoreFile(gone, "volkrane.nivel"));
}

TEST(StoreFile, AValueInTheWayOfTheTemporaryFileDoesNotBreakTheWrite) {
  TempDir d{"volkrane-store"};
  { std::ofstream(d.dir / "volkrane.nivel.tmp") << "garbage"; }
  ASSERT_TRUE(ui::writeStoreFile(d.dir, "volkrane.nivel", "2"));
  EXPECT_EQ(ui::readStoreFile(d.dir, "volkrane.nivel"), "2");
}

} // namespace

namespace {

TEST(StoreFile, AFullDiskLeavesTheOldValueWhole) {
  TempDir d{"volkrane-store"};
  ASSERT_TRUE(ui::writeStoreFile(d.dir, "volkrane.nivel", "3"));
  // In a child whose files may not grow at all, every write fails as on a full disk.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    _exit(ui::writeStoreFile(d.dir, "volkrane.nivel", "4") ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reports its failure";
  EXPECT_EQ(ui::readStoreFile(d.dir, "volkrane.nivel"), "3") << "neither truncated nor emptied";
  ASSERT_TRUE(ui::writeStoreFile(d.dir, "volkrane.nivel", "4")) << "space again: the next write goes through";
  EXPECT_EQ(ui::readStoreFile(d.dir, "volkrane.nivel"), "4");
}

} // namespace
