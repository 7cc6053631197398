// The tests' system on POSIX (Linux): everything can stand in a file's place; permissions keep
// files from the game, which runs as nobody where the tests run as root.
#include "system.h"

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tests {

const System& system() {
  static const System s{
      .platform = "Linux",
      .otherPlatform = "Windows",
      .fifos = {true},
      .deviceLinks = {true},
      .symlinks = {true},
      .fileSizeLimit = {true},
      .sessionWithoutDisplay = {true},
      .fineLongDoubleTrigAndPow = {true},
      .holdsAgainstTheTest = {::geteuid() != 0, "the tests run as the superuser, whom no permission stops"},
      .readRefused = "Permission denied",
      .replaceRefused = "Permission denied",
      .withoutDisplay = {{"DISPLAY", std::nullopt},
                         {"WAYLAND_DISPLAY", std::nullopt},
                         {"WAYLAND_SOCKET", std::nullopt},
                         {"XDG_RUNTIME_DIR", std::nullopt}},
      .glVideoDriver = "offscreen",
  };
  return s;
}

void setEnv(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }
void unsetEnv(const std::string& name) { ::unsetenv(name.c_str()); }

bool makeFifo(const fs::path& path) { return ::mkfifo(path.c_str(), 0666) == 0; }

Hold keepFromReading(const fs::path& file) {
  fs::permissions(file, fs::perms::none);
  return Hold([file] {
    const bool held = fs::status(file).permissions() == fs::perms::none;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    return held;
  });
}

// A folder in which nothing may be created or renamed: its files can be neither written anew nor
// replaced.
Hold keepFromReplacing(const fs::path& value) {
  const fs::path folder = value.parent_path();
  constexpr fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(folder, readOnly);
  return Hold([folder] {
    const bool held = fs::status(folder).permissions() == readOnly;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    return held;
  });
}

std::optional<bool> inProcessWhoseFilesCannotGrow(const std::function<bool()>& f) {
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
    ::_exit(f() ? 1 : 0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status) == 1;
}

UserFolder::UserFolder(const fs::path& home)
    : dir_(home / "quenby.project" / "VOLKRANE"), env_{{"XDG_DATA_HOME", home.string()}} {
  fs::create_directories(dir_);
}

UserFolder::~UserFolder() {
  std::error_code ec;
  fs::remove_all(dir_.parent_path(), ec);
}

} // namespace tests
