#pragma once

// What the launcher sets up in its own process before anything else runs.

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
