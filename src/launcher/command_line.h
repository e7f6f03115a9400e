// The command line, read before the toolkit is loaded. The guide takes no
// arguments: --help and --version answer and end the program, anything else is
// named on standard error and otherwise ignored, so nothing on the command line
// changes what the guide shows. Without a display the guide says so in one line
// and ends with status 1, before the toolkit would abort.
//
// No toolkit include: the launcher calls this before it loads the toolkit.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace launcher::command_line {

// Answers --help or --version (whichever comes first) on `out` and returns 0,
// the status to end with. Otherwise names the ignored arguments, if any, in one
// line on `err` and returns nothing: the guide goes on.
std::optional<int> handleArguments(int argc, char **argv, std::FILE *out = stdout,
                                   std::FILE *err = stderr);

// The one line, without its newline, that says the guide found no display:
// what it needs and which X display it tried (`display` is $DISPLAY, or null
// where it is not set).
std::string noDisplayMessage(const char *display);

// Whether a display the toolkit will use can be reached: an X server at
// $DISPLAY, a Wayland socket where the platform list names Wayland, or a
// platform that needs no display (QT_QPA_PLATFORM=offscreen and the like).
bool displayReachable();

} // namespace launcher::command_line
