#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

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
