/*
 * Detects a truncated shared library by comparing the file's size with the furthest byte its ELF
 * program headers call for. The identification bytes select the 32-bit or 64-bit layout, and one
 * template does the sum for both. A file that cannot be opened or is not ELF gives no reason.
 */
#include "library_file.h"

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace launcher {

namespace {

// A partial read counts as failure, so a caller never uses a half-filled structure.
bool readAt(int fd, void *into, std::size_t size, std::uint64_t offset) {
    return pread(fd, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

// How far into the file the program headers and every segment they name
// reach; 0 where the header itself cannot be read.
template <typename Header, typename ProgramHeader> std::uint64_t reach(int fd) {
    Header header{};
    if (!readAt(fd, &header, sizeof header, 0))
        return 0;
    std::uint64_t end = header.e_phoff + std::uint64_t(header.e_phnum) * sizeof(ProgramHeader);
    if (header.e_phentsize != sizeof(ProgramHeader))
        return end;
    std::vector<ProgramHeader> segments(header.e_phnum);
    // Where the table itself is cut off, its computed end already lies past the file's end, enough
    // for cutShort() to report it.
    if (!readAt(fd, segments.data(), segments.size() * sizeof(ProgramHeader), header.e_phoff))
        return end;
    // A segment at offset 4096 with 1000 bytes in the file raises the end to 5096, so a file of
    // 5000 bytes is reported as cut short.
    for (const ProgramHeader &segment : segments)
        if (segment.p_type != PT_NULL)
            end = std::max<std::uint64_t>(end, segment.p_offset + segment.p_filesz);
    return end;
}

} // namespace

std::optional<std::string> cutShort(const std::string &path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat file {};
    unsigned char ident[EI_NIDENT] = {};
    std::uint64_t needed = 0;
    if (fstat(fd, &file) == 0 && readAt(fd, ident, sizeof ident, 0) &&
        std::memcmp(ident, ELFMAG, SELFMAG) == 0) {
        if (ident[EI_CLASS] == ELFCLASS64)
            needed = reach<Elf64_Ehdr, Elf64_Phdr>(fd);
        else if (ident[EI_CLASS] == ELFCLASS32)
            needed = reach<Elf32_Ehdr, Elf32_Phdr>(fd);
    }
    close(fd);
    const auto size = static_cast<std::uint64_t>(file.st_size);
    if (needed <= size)
        return std::nullopt;
    return path + ": the file is cut short: it has " + std::to_string(size) + " bytes of " +
           std::to_string(needed);
}

} // namespace launcher
