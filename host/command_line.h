// The executable's command line, read before SDL starts so that --help and --version answer with
// no display. Knows nothing of SDL or of the game.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace host {

// What the command line asks for: the game, or an answer and an exit status.
struct Launch {
  bool play = false;
  int status = 0;  // the exit status when not playing: 0 for an answer, 2 for a bad command line
  std::string out; // for stdout
  std::string err; // for stderr, one line
};

// The arguments after the program's name. None plays; --help and --version answer (the first of
// them, when both are given); any other argument is refused, naming it.
Launch readCommandLine(std::span<const std::string_view> args);

} // namespace host
