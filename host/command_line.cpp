/*
 * Turns the arguments after the program's name into a Launch. The first argument that is neither
 * --help nor --version ends the reading with status 2 and one stderr line. Otherwise no arguments
 * means play, and the first argument alone picks the stdout answer.
 */
#include "host/command_line.h"

namespace host {

// The project's version, from CMake's project() (the one place it is written).
static constexpr std::string_view kVersion = VOLKRANE_VERSION;

// Printed as-is for --help.
static constexpr std::string_view kUsage = R"(Usage: volkrane [--help | --version]

VOLKRANE, a first-person shooter: five levels of monsters and a warlord in a fortress, played
with keyboard and mouse, a game controller or a touch screen. Every text of the game is in Spanish.
Run without arguments it opens its window and starts at the title menu; F11 or Alt+Enter switches
between the window and fullscreen.

Options:
  --help     print this help and exit
  --version  print the version and exit

Progress (the levels unlocked, volkrane.nivel) and the options (volkrane.opciones) are kept in
the per-user folder: on Linux $XDG_DATA_HOME/quenby.project/VOLKRANE/, by default
~/.local/share/quenby.project/VOLKRANE/; on Windows %APPDATA%\quenby.project\VOLKRANE\.
)";

Launch readCommandLine(std::span<const std::string_view> args) {
  Launch l;
  for (const std::string_view a : args) {
    if (a == "--help" || a == "--version") continue;
    l.status = 2;
    // For example, "-x" gives "volkrane: unknown option '-x' (try --help)" and "foo" gives
    // "volkrane: unexpected argument 'foo' (try --help)".
    l.err = "volkrane: " + std::string(a.starts_with("-") ? "unknown option '" : "unexpected argument '") +
            std::string(a) + "' (try --help)\n";
    return l;
  }
  // Only options of ours: the first one answers, as with most command-line tools.
  if (args.empty())
    l.play = true;
  else if (args[0] == "--help")
    l.out = kUsage;
  else
    l.out = "volkrane " + std::string(kVersion) + "\n";
  // With {"--version", "--help"}, both pass the loop and args[0] picks the version line.
  return l;
}

} // namespace host
