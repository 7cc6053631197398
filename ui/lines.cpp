/*
 * Trims text, and walks a text one line at a time, passing each trimmed line that is neither blank
 * nor a comment to a callback with its line number.
 */
#include "ui/lines.h"

#include <cctype>

namespace ui {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  return s;
}

void forEachLine(std::string_view text, const std::function<void(int number, std::string_view line)>& each) {
  for (int number = 1; !text.empty(); ++number) {
    const size_t nl = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, nl));
    // A last line with no newline consumes the rest of the text, which ends the loop. Skipped
    // lines still advance the number.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    if (!line.empty() && line.front() != '#') each(number, line);
  }
}

} // namespace ui
