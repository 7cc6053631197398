#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ui/store_file.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    std::string p = (fs::temp_directory_path() / "volkrane-store-XXXXXX").string();
    path = mkdtemp(p.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

TEST(StoreFile, ReadsNothingUntilWrittenThenTheLastValue) {
  TempDir d;
  EXPECT_FALSE(readStoreFile(d.path, "volkrane.nivel"));
  ASSERT_TRUE(writeStoreFile(d.path, "volkrane.nivel", "2"));
  EXPECT_EQ(readStoreFile(d.path, "volkrane.nivel"), "2");
  ASSERT_TRUE(writeStoreFile(d.path, "volkrane.nivel", "5"));
  EXPECT_EQ(readStoreFile(d.path, "volkrane.nivel"), "5");
  // nothing but the value is left behind
  int files = 0;
  for (auto& e : fs::directory_iterator(d.path)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(StoreFile, AFailedWriteKeepsTheOldValue) {
  TempDir d;
  ASSERT_TRUE(writeStoreFile(d.path, "volkrane.nivel", "3"));
  // a folder where the temporary file would go: the write cannot start, even for root
  fs::create_directories(d.path / "volkrane.nivel.tmp" / "x");
  EXPECT_FALSE(writeStoreFile(d.path, "volkrane.nivel", "4"));
  EXPECT_EQ(readStoreFile(d.path, "volkrane.nivel"), "3");
}

TEST(StoreFile, AMissingFolderFailsQuietly) {
  TempDir d;
  const std::string gone = (d.path / "no" / "such").string();
  EXPECT_FALSE(writeStoreFile(gone, "volkrane.nivel", "2"));
  EXPECT_FALSE(readStoreFile(gone, "volkrane.nivel"));
}

TEST(StoreFile, AValueInTheWayOfTheTemporaryFileDoesNotBreakTheWrite) {
  TempDir d;
  { std::ofstream(d.path / "volkrane.nivel.tmp") << "garbage"; }
  ASSERT_TRUE(writeStoreFile(d.path, "volkrane.nivel", "2"));
  EXPECT_EQ(readStoreFile(d.path, "volkrane.nivel"), "2");
}

} // namespace

namespace {

TEST(StoreFile, AFullDiskLeavesTheOldValueWhole) {
  TempDir d;
  ASSERT_TRUE(writeStoreFile(d.path, "volkrane.nivel", "3"));
  // In a child whose files may not grow at all, every write fails as on a full disk.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    _exit(writeStoreFile(d.path, "volkrane.nivel", "4") ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reports its failure";
  EXPECT_EQ(readStoreFile(d.path, "volkrane.nivel"), "3") << "neither truncated nor emptied";
  ASSERT_TRUE(writeStoreFile(d.path, "volkrane.nivel", "4")) << "space again: the next write goes through";
  EXPECT_EQ(readStoreFile(d.path, "volkrane.nivel"), "4");
}

} // namespace
