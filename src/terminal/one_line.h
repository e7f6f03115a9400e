#pragma once

#include <string>
#include <string_view>

namespace terminal {

// The text as one line that a terminal shows as it stands. Control characters
// (C0, DEL and the C1 range, also when encoded as UTF-8) and bytes that are not
// part of well-formed UTF-8 become escapes: \e, \n, \r, \t, \a, \b, \f, \v or
// \xNN, one per byte. A backslash stays a backslash: the escapes show what
// arrived, they are not meant to be read back. Printable UTF-8 passes through.
std::string oneLine(std::string_view text);

// Writes oneLine(text) and a newline to stderr in one call.
void writeLine(std::string_view text);

} // namespace terminal
