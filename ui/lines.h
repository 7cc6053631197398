// Small texts read line by line: the options, the controller mappings.
#pragma once

#include <functional>
#include <string_view>

namespace ui {

// Text without the blanks around it.
std::string_view trimmed(std::string_view s);
// The lines of a small text file with their 1-based numbers, each trimmed; blank lines and "#"
// comments are passed over.
void forEachLine(std::string_view text, const std::function<void(int number, std::string_view line)>& each);

} // namespace ui
