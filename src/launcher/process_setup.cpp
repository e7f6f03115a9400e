/*
 * Readies the process's signals, descriptors and file limit. The steps share no state, but closed
 * descriptors must be filled before other code opens a file and receives a standard number.
 */
#include "process_setup.h"

#include <cerrno>
#include <csignal>

#include "identity/identity.h"

#include <fcntl.h>
#include <sys/resource.h>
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
        // Normally the two are equal and the descriptor must stay open; only a higher number is
        // copied down and closed.
        if (opened > fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

std::optional<std::string> roomForFiles() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= kFilesNeeded)
        return std::nullopt;
    // A soft limit of 10 under a hard one of 4096 becomes 20; the hard limit is passed back
    // unchanged.
    if (files.rlim_max >= kFilesNeeded) {
        files.rlim_cur = kFilesNeeded;
        if (setrlimit(RLIMIT_NOFILE, &files) == 0)
            return std::nullopt;
    }
    return std::string(identity::executable) + ": the limit on open files (RLIMIT_NOFILE) is " +
           std::to_string(files.rlim_max) + " and cannot be raised: the guide needs " +
           std::to_string(kFilesNeeded) + " (ulimit -n " + std::to_string(kFilesNeeded) + ")";
}
