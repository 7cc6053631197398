// What the tests meet differently on each system: what can stand in a file's place, how a test
// changes its own environment, gives the game a per-user folder, keeps a file from the game or
// makes a write fail. Each system's way is in system_posix.cpp or system_windows.cpp, chosen by
// the build; the tests ask here instead of testing for a system.
#pragma once

#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "run_program.h"

namespace tests {

// Something a system has, or why it has not (what a test that needs it says as it skips).
struct Feature {
  bool here;
  const char* whyNot = "";
  explicit operator bool() const { return here; }
};

struct System {
  const char* platform;          // as SDL_GetPlatform() names it, and a controller mapping's platform:
  const char* otherPlatform;     // a system other than this one, in the same words
  Feature fifos;                 // a named pipe in a folder, in a file's place
  Feature deviceLinks;           // a symbolic link to a device in a file's place
  Feature symlinks;              // a symbolic link made through std::filesystem
  Feature fileSizeLimit;         // a process whose files may not grow (a full disk for one process)
  Feature sessionWithoutDisplay; // a session with no display at all, where no window can be shown
  // The C library's long double sin, cos, tan and pow round within a small part of a double's
  // ulp, fine enough to judge the game's own functions by.
  Feature fineLongDoubleTrigAndPow;
  // keepFromReading and keepFromReplacing hold against the test's own process too, not only
  // against the programs it runs asPlayer.
  Feature holdsAgainstTheTest;
  // What the store says of a file keepFromReading or keepFromReplacing made so.
  const char* readRefused;
  const char* replaceRefused;
  // The environment of a session with no display (sessionWithoutDisplay); none where there is no
  // such session, so that the desktop stays.
  std::vector<EnvChange> withoutDisplay;
  // A video driver a player may name on which the game runs with OpenGL: on Linux the offscreen
  // one, which shows nothing; on Windows its own (the offscreen one has no OpenGL there).
  const char* glVideoDriver;
};
const System& system();

// For a case of a table that needs what this system may lack: whether it runs here; when it does
// not, the test's output says which case and why, and the other cases still run.
inline bool runsHere(const Feature& needs, const std::string& what) {
  if (!needs) std::cout << "Not on this system: " << what << ": " << needs.whyNot << "\n";
  return needs.here;
}

// A variable of the test's own environment, as both the C library and SDL read it.
void setEnv(const std::string& name, const std::string& value);
void unsetEnv(const std::string& name);

// A named pipe at path (fifos); false where it could not be made.
bool makeFifo(const std::filesystem::path& path);

// What a test did to a file to keep it from the game, undone when released or destroyed.
class Hold {
public:
  Hold() = default;
  explicit Hold(std::function<bool()> undo) : undo_(std::move(undo)) {}
  Hold(Hold&& o) noexcept : undo_(std::move(o.undo_)) { o.undo_ = nullptr; }
  Hold& operator=(Hold&& o) noexcept {
    if (this != &o) {
      release();
      undo_ = std::move(o.undo_);
      o.undo_ = nullptr;
    }
    return *this;
  }
  Hold(const Hold&) = delete;
  ~Hold() { release(); }
  // Undoes it: whether it was still as the test made it (nothing replaced or changed it).
  bool release() {
    if (!undo_) return true;
    const bool held = undo_();
    undo_ = nullptr;
    return held;
  }

private:
  std::function<bool()> undo_;
};

// The file can no longer be read by a program a test runs asPlayer (or, on Windows, by any).
Hold keepFromReading(const std::filesystem::path& file);
// The file at value can no longer be replaced by such a program; it can still be read.
Hold keepFromReplacing(const std::filesystem::path& value);

// f's answer, run in a process of its own whose files may not grow at all; nothing where the
// system has no such limit (fileSizeLimit) or the process did not end by itself.
std::optional<bool> inProcessWhoseFilesCannotGrow(const std::function<bool()>& f);

// SDL's per-user folder (what SDL_GetPrefPath gives for quenby.project/VOLKRANE), empty, for one
// test and the programs it runs; it is gone when the test is done.
class UserFolder {
public:
  // Under home where the system lets a test move it.
  explicit UserFolder(const std::filesystem::path& home);
  ~UserFolder();
  UserFolder(const UserFolder&) = delete;
  const std::filesystem::path& dir() const { return dir_; }
  // What a program's environment needs to find it there.
  const std::vector<EnvChange>& env() const { return env_; }
  // The same for SDL in the test's own process.
  void useHere() const {
    for (const auto& [name, value] : env_) setEnv(name, *value);
  }

private:
  std::filesystem::path dir_, setAside_;
  std::vector<EnvChange> env_;
};

} // namespace tests
