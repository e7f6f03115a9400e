#pragma once

// A write to a connection whose other end has gone (the X server killed under
// the guide) raises SIGPIPE, whose default action ends the process silently
// with status 141. Ignored, the write fails with EPIPE instead, and the
// toolkit notices the broken connection and ends the guide with its own
// message and status 1.
void ignoreBrokenPipe();
