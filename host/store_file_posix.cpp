// The store on a POSIX system.
#include "host/store_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

std::string disk::joinPath(const std::string& dir, std::string_view key) {
  std::string p = dir;
  if (!p.empty() && p.back() != '/') p += '/';
  p += key;
  return p;
}

// What a file of this mode is, when it is not a regular one.
static const char* notRegular(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  if (S_ISSOCK(mode)) return "it is a socket";
  return "it is not a regular file";
}

// A descriptor closed when it goes out of scope.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

sim::StoreRead readRegularFile(const std::string& path, size_t limit) {
  disk::ValueRead value(path, limit);
  // Non-blocking, so that a FIFO in the value's place cannot hold the game up; no controlling
  // terminal from a device either. Regular files ignore the flag.
  Descriptor f{-1};
  do f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  while (f.fd < 0 && errno == EINTR);
  if (f.fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return value.nothing(); // nothing there (or no such folder)
    return value.unreadable(std::strerror(errno));
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return value.unreadable(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return value.unreadable(notRegular(st.st_mode));
  if (!value.fits(static_cast<unsigned long long>(st.st_size))) return value.done();
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return value.unreadable(std::strerror(errno));
    if (n == 0 || !value.add(buf, static_cast<size_t>(n))) return value.done();
  }
}

static bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO; // a write that takes nothing would never end
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string disk::writeTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved)) return resolved;
  return path; // a link to nothing: the value replaces the link
}

bool disk::replaceWhole(const std::string& target, std::string_view value, std::string& why) {
  const std::string tmp = target + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  bool ok = writeAll(fd, value) && ::fsync(fd) == 0;
  if (!ok) why = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = std::strerror(errno);
  }
  if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
    ok = false;
    why = std::strerror(errno);
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  // make the rename itself durable
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

} // namespace host
