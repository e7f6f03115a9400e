#pragma once

// What the launcher sets up in its own process before anything else runs.

#include <optional>
#include <string>

// A write to a connection whose other end has gone (the X server killed under
// the guide) raises SIGPIPE, whose default action ends the process silently
// with status 141. Ignored, the write fails with EPIPE instead, and the
// toolkit notices the broken connection and ends the guide with its own
// message and status 1.
void ignoreBrokenPipe();

// Started with standard input, output or error closed, the first files and
// connections the guide opens would take their numbers, and a message meant
// for standard error would go into the X connection. Each closed one of the
// three is opened on /dev/null instead; run before anything is opened.
void openClosedStandardFiles();

// Files the guide may have open at once: it has ten open at its busiest (the
// standard three, two X connections, the toolkit's wakeup pipe and event
// descriptors, fonts), and what it opens later comes on top. Far below that,
// the toolkit's parts fail one by one, each in its own way (GLib aborts when it
// cannot make its wakeup pipe, the X connection looks like a server that
// refuses clients).
inline constexpr unsigned kFilesNeeded = 20;

// A soft RLIMIT_NOFILE below kFilesNeeded is raised to it where the hard limit
// lets it; where it does not, the line to end with, naming the limit.
std::optional<std::string> roomForFiles();
