#pragma once

#include <optional>
#include <string>

namespace launcher {

// Why the shared library at `path` cannot be mapped whole, as the reason to
// give (no newline), or nothing where it can or where it is no ELF file the
// loader would map (a missing file, another format: the loader says why).
// A file cut short would be mapped past its end, and the loader would die of
// SIGBUS touching a page the file does not have.
std::optional<std::string> cutShort(const std::string &path);

} // namespace launcher
