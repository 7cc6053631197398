#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/store_file.h"
#include "system.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The value read back, or nothing when none could be.
std::optional<std::string> valueIn(const fs::path& dir, std::string_view key = "volkrane.nivel") {
  const sim::StoreRead r = host::readStoreFile(dir.string(), key);
  if (r.kind != sim::StoreRead::Kind::text) return std::nullopt;
  return r.text;
}
bool wrote(const fs::path& dir, std::string_view value) {
  return host::writeStoreFile(dir.string(), "volkrane.nivel", value).ok;
}

TEST(StoreFile, ReadsNothingUntilWrittenThenTheLastValue) {
  TempDir d{"volkrane-store"};
  EXPECT_EQ(host::readStoreFile(d.dir.string(), "volkrane.nivel").kind, sim::StoreRead::Kind::none);
  ASSERT_TRUE(wrote(d.dir, "2"));
  EXPECT_EQ(valueIn(d.dir), "2");
  ASSERT_TRUE(wrote(d.dir, "5"));
  EXPECT_EQ(valueIn(d.dir), "5");
  // nothing but the value is left behind
  int files = 0;
  for (auto& e : fs::directory_iterator(d.dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(StoreFile, AFailedWriteKeepsTheOldValue) {
  TempDir d{"volkrane-store"};
  ASSERT_TRUE(wrote(d.dir, "3"));
  // a folder where the temporary file would go: the write cannot start, even for root
  fs::create_directories(d.dir / "volkrane.nivel.tmp" / "x");
  EXPECT_FALSE(wrote(d.dir, "4"));
  EXPECT_EQ(valueIn(d.dir), "3");
}

TEST(StoreFile, AMissingFolderFailsQuietly) {
  TempDir d{"volkrane-store"};
  const std::string gone = (d.dir / "no" / "such").string();
  EXPECT_FALSE(host::writeStoreFile(gone, "volkrane.nivel", "2").ok);
  EXPECT_EQ(host::readStoreFile(gone, "volkrane.nivel").kind, sim::StoreRead::Kind::none);
}

TEST(StoreFile, AValueInTheWayOfTheTemporaryFileDoesNotBreakTheWrite) {
  TempDir d{"volkrane-store"};
  { std::ofstream(d.dir / "volkrane.nivel.tmp") << "garbage"; }
  ASSERT_TRUE(wrote(d.dir, "2"));
  EXPECT_EQ(valueIn(d.dir), "2");
}

} // namespace

namespace {

TEST(StoreFile, AFullDiskLeavesTheOldValueWhole) {
  if (!tests::system().fileSizeLimit) GTEST_SKIP() << tests::system().fileSizeLimit.whyNot;
  TempDir d{"volkrane-store"};
  ASSERT_TRUE(wrote(d.dir, "3"));
  // In a child whose files may not grow at all, every write fails as on a full disk.
  const std::optional<bool> full = tests::inProcessWhoseFilesCannotGrow([&] { return wrote(d.dir, "4"); });
  ASSERT_TRUE(full.has_value());
  EXPECT_FALSE(*full) << "the write reports its failure";
  EXPECT_EQ(valueIn(d.dir), "3") << "neither truncated nor emptied";
  ASSERT_TRUE(wrote(d.dir, "4")) << "space again: the next write goes through";
  EXPECT_EQ(valueIn(d.dir), "4");
}

// A value that may not be replaced: in a read-only folder on Linux; on Windows held open by
// another program (as a backup tool or a virus scanner may hold it), so that the new value is
// written beside it and the rename refused. The write says so, leaves no temporary file and the
// old value whole, and once the value may be replaced again the next write goes through.
TEST(StoreFile, AWriteStoppedBeforeTheRenameLeavesTheOldValueWhole) {
  if (!tests::system().holdsAgainstTheTest) GTEST_SKIP() << tests::system().holdsAgainstTheTest.whyNot;
  TempDir d{"volkrane-store"};
  ASSERT_TRUE(wrote(d.dir, "3"));
  tests::Hold held = tests::keepFromReplacing(d.dir / "volkrane.nivel");
  const sim::StoreWrite w = host::writeStoreFile(d.dir.string(), "volkrane.nivel", "4");
  EXPECT_FALSE(w.ok);
  EXPECT_FALSE(w.inTheWay) << "the value could be read: the write itself failed";
  EXPECT_EQ(w.why, tests::system().replaceRefused);
  EXPECT_EQ(valueIn(d.dir), "3");
  EXPECT_FALSE(fs::exists(d.dir / "volkrane.nivel.tmp")) << "no temporary file is left behind";
  EXPECT_TRUE(held.release());
  ASSERT_TRUE(wrote(d.dir, "4"));
  EXPECT_EQ(valueIn(d.dir), "4");
}

} // namespace

namespace {

// What can stand where a value belongs: each is reported without blocking, and no write replaces it.
TEST(StoreFile, WhatIsNotAValueIsReportedAndNeverReplaced) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& at);
    const char* why;
    tests::Feature needs = {true};
  } cases[] = {
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }, "it is a folder"},
      {"a named pipe", [](const fs::path& at) { ASSERT_TRUE(tests::makeFifo(at)); }, "it is a named pipe",
       tests::system().fifos},
      {"a link to a device", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }, "it is a device",
       tests::system().deviceLinks},
      {"an enormous file",
       [](const fs::path& at) {
         std::ofstream f(at, std::ios::binary);
         f << "4";
         f.seekp(5 << 20);
         f << '\n';
       },
       "it is 5242881 bytes, too large for a saved value"},
  };
  for (const Case& c : cases) {
    if (!tests::runsHere(c.needs, c.what)) continue;
    TempDir d{"volkrane-store"};
    const fs::path at = d.dir / "volkrane.nivel";
    c.make(at);
    const auto before = fs::symlink_status(at).type();
    const sim::StoreRead r = host::readStoreFile(d.dir.string(), "volkrane.nivel");
    EXPECT_EQ(r.kind, sim::StoreRead::Kind::unreadable) << c.what;
    EXPECT_EQ(r.why, c.why) << c.what;
    EXPECT_EQ(r.where, at.string()) << c.what;
    const sim::StoreWrite w = host::writeStoreFile(d.dir.string(), "volkrane.nivel", "2");
    EXPECT_FALSE(w.ok) << c.what;
    EXPECT_EQ(fs::symlink_status(at).type(), before) << c.what << " is still there";
    EXPECT_FALSE(fs::exists(d.dir / "volkrane.nivel.tmp")) << c.what;
  }
}

TEST(StoreFile, AValueBehindALinkIsWrittenWhereTheLinkPoints) {
  if (!tests::system().symlinks) GTEST_SKIP() << tests::system().symlinks.whyNot;
  TempDir d{"volkrane-store"};
  fs::create_directory(d.dir / "kept");
  { std::ofstream(d.dir / "kept" / "nivel") << "3"; }
  fs::create_symlink(d.dir / "kept" / "nivel", d.dir / "volkrane.nivel");
  EXPECT_EQ(valueIn(d.dir), "3");
  ASSERT_TRUE(wrote(d.dir, "4"));
  EXPECT_TRUE(fs::is_symlink(d.dir / "volkrane.nivel")) << "the link stays";
  EXPECT_EQ(valueIn(d.dir / "kept", "nivel"), "4");
}

} // namespace
