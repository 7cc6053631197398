// A fresh folder under the system's temporary directory, removed with everything in it when the
// test is done (permissions a test took away are given back first, so nothing is left behind).
#pragma once

#include <filesystem>
#include <stdlib.h>
#include <string>

struct TempDir {
  std::filesystem::path dir;
  explicit TempDir(const std::string& prefix) {
    std::string p = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    dir = mkdtemp(p.data());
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
