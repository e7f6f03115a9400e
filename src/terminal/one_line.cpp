#include "one_line.h"

#include <cstdio>

namespace terminal {
namespace {

void escapeByte(std::string &out, unsigned char byte) {
    switch (byte) {
    case 0x1b:
        out += "\\e";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\a':
        out += "\\a";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\v':
        out += "\\v";
        return;
    default:
        break;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
}

// The length of the well-formed UTF-8 sequence that starts text, with the code
// point it encodes, or 0 where none starts there (RFC 3629: no overlong forms,
// no surrogates, nothing past U+10FFFF).
std::size_t sequenceAt(std::string_view text, char32_t &codePoint) {
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(text[i]);
    };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, min = 0x80, codePoint = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, min = 0x800, codePoint = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, min = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3f);
    }
    if (codePoint < min || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
        return 0;
    return length;
}

} // namespace

std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        if (byte >= 0x20 && byte < 0x7f) {
            out += static_cast<char>(byte);
            text.remove_prefix(1);
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = byte >= 0x80 ? sequenceAt(text, codePoint) : 0;
        // U+0080 to U+009F are the C1 controls: a terminal in UTF-8 takes
        // U+009B for the start of a control sequence, as it takes the raw byte.
        if (length == 0 || codePoint <= 0x9f) {
            for (std::size_t i = 0; i < (length ? length : 1); ++i)
                escapeByte(out, static_cast<unsigned char>(text[i]));
            text.remove_prefix(length ? length : 1);
            continue;
        }
        out.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return out;
}

void writeLine(std::string_view text) {
    const std::string line = oneLine(text) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace terminal
