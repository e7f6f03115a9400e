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
// the status to end with, or 1 where the answer cannot be written (a full disk,
// a closed standard output), said in one line on `err`. Otherwise names the
// ignored arguments, if any, in one line on `err` and returns nothing: the
// guide goes on.
std::optional<int> handleArguments(int argc, char **argv, std::FILE *out = stdout,
                                   std::FILE *err = stderr);

// The one line, without its newline, that says the guide found no display:
// what it needs and which X display it tried (`display` is $DISPLAY, or null
// where it is not set).
std::string noDisplayMessage(const char *display);

// The one line, without its newline, that says $DISPLAY names a screen its X
// server does not have (DISPLAY=:0.-1, or :0.3 on a server with one screen).
std::string noScreenMessage(const char *display);

// The one line, without its newline, that says the X server takes no second
// client while the splash holds a connection to it.
std::string serverFullMessage(const char *display);

// The one line, without its newline, that says the X server's monitor list
// claims more than its reply holds, which the toolkit would read past.
std::string malformedMonitorsMessage(const char *display);

// What a connection to the X server at $DISPLAY finds.
enum class XServer {
    Answers,
    Absent,       // no server answers, or it refuses the connection
    NoSuchScreen, // it answers, but has no screen of the number DISPLAY names
    Malformed     // it answers with a monitor list longer than its reply
};
XServer probeXServer();

// Why the toolkit would find no display, as the one line to end with (no
// newline), or nothing where it will find one: an X server at $DISPLAY with
// the screen it names, a Wayland socket where the platform list names Wayland,
// or a platform that needs no display (QT_QPA_PLATFORM=offscreen and the like).
std::optional<std::string> displayProblem();

} // namespace launcher::command_line
