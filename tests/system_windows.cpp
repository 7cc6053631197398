// The tests' system on Windows (and under Wine). Only files and folders stand in a file's place.
// Permissions do not keep a file from the game here: Wine's ACLs become Unix modes, which do not
// stop the root the tests run as under it. What does, here as on Windows, is what another program
// can do to a player's file: hold it open without sharing it.
#include "system.h"

#include <windows.h>

#include <shlobj.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace tests {

const System& system() {
  static const System s{
      .platform = "Windows",
      .otherPlatform = "Linux",
      .fifos = {false, "named pipes live only in \\\\.\\pipe\\ on Windows, never in a folder"},
      .deviceLinks = {false, "no device stands in a folder on Windows"},
      .symlinks = {false, "MinGW's std::filesystem makes no symbolic links on Windows (and Wine 8 makes none at all)"},
      .fileSizeLimit = {false, "Windows has no limit on one process's file sizes to stand for a full disk"},
      .sessionWithoutDisplay = {false, "Windows always has its desktop: there is no session without a display"},
      .fineLongDoubleTrigAndPow = {false,
                                   "MinGW-w64's long double sin, cos and tan are the x87's own, whose reduction by "
                                   "pi/2 holds only near 0, and its pow is off by more than the game's: the game's "
                                   "functions are measured against them in the Linux build, and "
                                   "Maths.GiveTheSameBitsOnEverySystem holds them to the same results here"},
      .holdsAgainstTheTest = {true},
      .readRefused = "it is in use by another program",
      .replaceRefused = "Permission denied",
      // Windows has no display variables; Wine's X display is the desktop itself, and stays.
      .withoutDisplay = {},
      .glVideoDriver = "windows",
  };
  return s;
}

// The C library's copy of the environment and the process's own (GetEnvironmentVariable), both.
void setEnv(const std::string& name, const std::string& value) {
  _putenv_s(name.c_str(), value.c_str());
  SetEnvironmentVariableA(name.c_str(), value.c_str());
}
void unsetEnv(const std::string& name) {
  _putenv_s(name.c_str(), "");
  SetEnvironmentVariableA(name.c_str(), nullptr);
}

bool makeFifo(const fs::path&) { return false; } // none in a folder (System::fifos)

// The file open here, shared only as share allows, as a program that has it open may hold it.
static Hold heldOpen(const fs::path& file, DWORD share) {
  HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return Hold([h] {
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
  });
}

// Shared with no one: no other open succeeds, for reading or for replacing it.
Hold keepFromReading(const fs::path& file) { return heldOpen(file, 0); }

// Shared for reading and writing, not for deleting: others read it, and no rename replaces it.
// (A read-only attribute would stop a rename on Windows, but not under Wine.)
Hold keepFromReplacing(const fs::path& value) { return heldOpen(value, FILE_SHARE_READ | FILE_SHARE_WRITE); }

std::optional<bool> inProcessWhoseFilesCannotGrow(const std::function<bool()>&) { return std::nullopt; }

// SDL takes the folder from the roaming application data (SHGetFolderPath), and nothing a test
// can set for one process moves that: not USERPROFILE or APPDATA, no registry key of its own.
// So the tests use the user's real folder, which a player's progress may be in: what is there is
// set aside for the test and put back after it. The tests that use it run one at a time (the
// RESOURCE_LOCK user_folder of tests/CMakeLists.txt).
UserFolder::UserFolder(const fs::path&) {
  wchar_t roaming[MAX_PATH];
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, roaming))) return;
  dir_ = fs::path(roaming) / "quenby.project" / "VOLKRANE";
  const fs::path aside = dir_.parent_path() / "VOLKRANE.set-aside-by-a-test";
  std::error_code ec;
  if (fs::exists(aside)) {
    fs::remove_all(dir_, ec); // what an interrupted test left; the player's is already aside
    setAside_ = aside;
  } else if (fs::exists(dir_)) {
    fs::rename(dir_, aside);
    setAside_ = aside;
  }
  fs::create_directories(dir_);
}

UserFolder::~UserFolder() {
  if (dir_.empty()) return;
  std::error_code ec;
  fs::remove_all(dir_, ec);
  if (!setAside_.empty()) fs::rename(setAside_, dir_, ec);
  fs::remove(dir_.parent_path(), ec); // only if nothing else is in it
}

} // namespace tests
