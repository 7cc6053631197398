// A fresh folder under the system's temporary directory, removed with everything in it when the
// test is done (permissions a test took away are given back first, so nothing is left behind).
#pragma once

#include <filesystem>
#include <random>
#include <string>

struct TempDir {
  std::filesystem::path dir;
  explicit TempDir(const std::string& prefix) {
    // A name no other test has taken: creating the folder is what claims it.
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::mt19937_64 pick{std::random_device{}()};
    for (int attempt = 0; attempt < 100 && dir.empty(); ++attempt) {
      const std::filesystem::path p = base / (prefix + "-" + std::to_string(pick() % 1000000000));
      std::error_code ec;
      if (std::filesystem::create_directory(p, ec)) dir = p;
    }
  }
  ~TempDir() {
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir, ec);
  }
  TempDir(TempDir&& o) noexcept : dir(std::move(o.dir)) { o.dir.clear(); }
  TempDir(const TempDir&) = delete;
};
