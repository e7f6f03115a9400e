#include "process_setup.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

void ignoreBrokenPipe() {
    std::signal(SIGPIPE, SIG_IGN);
}

void openClosedStandardFiles() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number, which is this one: those below are open.
        const int opened = open("/dev/null", O_RDWR);
        if (opened > fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}
