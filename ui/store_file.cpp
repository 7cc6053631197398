/*
 * Keeps each key as a file in a folder. Reads retry on EINTR. Writes go to a ".tmp" file that is
 * fsynced, closed and renamed over the target, and then the folder itself is fsynced.
 */
#include "ui/store_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace ui {

static std::string joinPath(const std::string& dir, std::string_view key) {
  std::string p = dir;
  // With an empty dir, the bare key is used relative to the working directory.
  if (!p.empty() && p.back() != '/') p += '/';
  p += key;
  return p;
}

std::optional<std::string> readStoreFile(const std::string& dir, std::string_view key) {
  const std::string path = joinPath(dir, key);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[256];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    // The check comes after the append, so up to 4352 bytes can be returned.
    if (text.size() > 4096) break; // the value is a few bytes; never slurp a stray big file
  }
  ::close(fd);
  return text;
}

static bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write counts as failure, which stops an endless loop.
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool writeStoreFile(const std::string& dir, std::string_view key, std::string_view value) {
  const std::string path = joinPath(dir, key);
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = writeAll(fd, value) && ::fsync(fd) == 0;
  // Any failure removes the temporary file and leaves the old value in place.
  if (::close(fd) != 0 || !ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  // make the rename itself durable
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

} // namespace ui
