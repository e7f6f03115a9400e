/*
 * Turns two pieces of text, QT_SCALE_FACTOR and the X resource database, into scale factors, and
 * into the lines to print when they cannot be used. Text is trimmed and checked for its form as
 * well as converted, so readReal and readInt take a number whole or not at all. The environment is
 * read afresh on each call and no result is kept between calls. environmentProblem and
 * environmentWarning divide bad settings between them: a number out of range is a problem to end
 * with, while text that is no number only warns and counts as 1.
 */
#include "launcher/scale_settings.h"

#include "identity/identity.h"
#include "terminal/one_line.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace launcher::scale {

namespace {

bool asciiBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The length of the Unicode space (UTF-8) that text starts with, 0 for none:
// U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F
// and U+3000, the spaces the toolkit's strings drop around a number.
std::size_t unicodeBlankAt(std::string_view t) {
    // Reads past the end give 0, which matches no byte tested below, so a sequence cut off by the
    // end of the text is no blank.
    const auto byte = [&t](std::size_t n) {
        return n < t.size() ? static_cast<unsigned char>(t[n]) : 0u;
    };
    if (byte(0) == 0xc2 && (byte(1) == 0x85 || byte(1) == 0xa0))
        return 2;
    if (byte(0) == 0xe1 && byte(1) == 0x9a && byte(2) == 0x80)
        return 3;
    if (byte(0) == 0xe2 && byte(1) == 0x80 &&
        ((byte(2) >= 0x80 && byte(2) <= 0x8a) || byte(2) == 0xa8 || byte(2) == 0xa9 ||
         byte(2) == 0xaf))
        return 3;
    if (byte(0) == 0xe2 && byte(1) == 0x81 && byte(2) == 0x9f)
        return 3;
    if (byte(0) == 0xe3 && byte(1) == 0x80 && byte(2) == 0x80)
        return 3;
    return 0;
}

// Looks backwards by testing the last 2, then the last 3 bytes as a sequence; the match must span
// that tail exactly.
std::size_t unicodeBlankBefore(std::string_view t) {
    for (std::size_t length : {2u, 3u})
        if (t.size() >= length && unicodeBlankAt(t.substr(t.size() - length)) == length)
            return length;
    return 0;
}

// Loops because ASCII and Unicode blanks can alternate. The result is a view into the caller's
// text, valid only as long as that text is.
std::string_view trimmed(std::string_view t, bool unicodeBlanks) {
    for (;;) {
        if (!t.empty() && asciiBlank(t.front()))
            t.remove_prefix(1);
        else if (const std::size_t n = unicodeBlanks ? unicodeBlankAt(t) : 0)
            t.remove_prefix(n);
        else
            break;
    }
    for (;;) {
        if (!t.empty() && asciiBlank(t.back()))
            t.remove_suffix(1);
        else if (const std::size_t n = unicodeBlanks ? unicodeBlankBefore(t) : 0)
            t.remove_suffix(n);
        else
            break;
    }
    return t;
}

// Setting bit 0x20 lowers ASCII capitals and leaves '+' and '-' unchanged, so the second argument
// must be given in small letters.
bool sameLetters(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size())
        return false;
    for (std::size_t n = 0; n < a.size(); ++n)
        if ((a[n] | 0x20) != lower[n])
            return false;
    return true;
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

const char *factorText() {
    return std::getenv("QT_SCALE_FACTOR");
}

std::string quoted(std::string_view text) {
    return '"' + std::string(text) + '"';
}

std::string rangeText() {
    char text[64];
    std::snprintf(text, sizeof text, "from %.4g to %.4g", kSmallestScale, kLargestScale);
    return text;
}

} // namespace

std::optional<double> readReal(std::string_view text, bool unicodeBlanks) {
    std::string_view t = trimmed(text, unicodeBlanks);
    if (sameLetters(t, "nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (sameLetters(t, "inf") || sameLetters(t, "+inf"))
        return std::numeric_limits<double>::infinity();
    if (sameLetters(t, "-inf"))
        return -std::numeric_limits<double>::infinity();
    // The form itself: [sign] digits [. digits] [e [sign] digits], a digit in
    // the first part.
    std::size_t at = 0;
    const bool negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '+' || t[0] == '-'))
        ++at;
    // std::from_chars accepts no leading '+', so conversion starts after either sign and a minus
    // is applied at the end: "-1.5e1" is converted as 15 and returned as -15.
    const std::size_t mantissa = at;
    bool digits = false;
    while (at < t.size() && digit(t[at]))
        ++at, digits = true;
    if (at < t.size() && t[at] == '.')
        for (++at; at < t.size() && digit(t[at]); ++at)
            digits = true;
    // Turns away "-" and ".", and also words such as "infinity" that std::from_chars would accept.
    if (!digits)
        return std::nullopt;
    if (at < t.size() && (t[at] == 'e' || t[at] == 'E')) {
        ++at;
        if (at < t.size() && (t[at] == '+' || t[at] == '-'))
            ++at;
        if (at >= t.size() || !digit(t[at]))
            return std::nullopt;
        while (at < t.size() && digit(t[at]))
            ++at;
    }
    if (at != t.size())
        return std::nullopt;
    double value = 0;
    const char *first = t.data() + mantissa;
    const auto [end, error] = std::from_chars(first, t.data() + t.size(), value);
    if (error != std::errc() || end != t.data() + t.size())
        return std::nullopt; // out of range: the toolkit takes no number
    return negative ? -value : value;
}

std::optional<int> readInt(std::string_view text) {
    std::string_view t = trimmed(text, false);
    const bool negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '+' || t[0] == '-'))
        t.remove_prefix(1);
    // A digit must follow the sign at once, since std::from_chars would itself take a second
    // minus: "--5" is refused.
    if (t.empty() || !digit(t[0]))
        return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (error != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    value = negative ? -value : value;
    // The wider type holds 2147483648, the magnitude of INT_MIN, until the sign is applied; only
    // then can the int range be checked.
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

int xftDpi(std::string_view resources) {
    constexpr std::string_view key = "Xft.dpi:\t";
    int dpi = 0;
    for (std::size_t at = 0; at < resources.size();) {
        std::size_t end = resources.find('\n', at);
        if (end == std::string_view::npos)
            end = resources.size();
        std::string_view line = resources.substr(at, end - at);
        at = end + 1;
        if (!line.starts_with(key))
            continue;
        line.remove_prefix(key.size());
        // A value that neither reader accepts leaves the result of an earlier line standing.
        if (const std::optional<int> whole = readInt(line)) {
            dpi = *whole;
        } else if (const std::optional<double> real = readReal(line, false)) {
            // Rounded as the toolkit rounds it; what no int holds it takes for
            // the lowest int, which is no dpi.
            const double rounded = std::floor(*real + 0.5);
            // The range is tested before the cast, since converting a double that int cannot hold
            // is undefined. "96.5" gives floor(97.0), so 97; "nan" gives INT_MIN, which dpiFactor
            // turns into 1.
            dpi = std::isfinite(rounded) && rounded >= INT_MIN && rounded <= INT_MAX
                      ? static_cast<int>(rounded)
                      : INT_MIN;
        }
    }
    return dpi;
}

double environmentFactor() {
    const char *text = factorText();
    if (!text)
        return 1;
    return readReal(text, true).value_or(1);
}

double dpiFactor(int dpi) {
    // 144 gives 1.5; 96, 72 and negative values give 1.
    return dpi > 0 && dpi > 96 ? dpi / 96.0 : 1;
}

std::optional<std::string> environmentProblem() {
    const char *text = factorText();
    const std::optional<double> factor = text ? readReal(text, true) : std::nullopt;
    // "100" lies above the largest scale, about 81.51, and gets the line, as do "inf" and "nan",
    // which are not finite. "1e999" overflows, so readReal returns nothing and environmentWarning
    // reports it instead.
    if (!factor ||
        (std::isfinite(*factor) && *factor >= kSmallestScale && *factor <= kLargestScale))
        return std::nullopt;
    return terminal::oneLine(std::string(identity::executable) + ": QT_SCALE_FACTOR " +
                             quoted(text) + " is no scale a display can use: it takes a number " +
                             rangeText());
}

std::optional<std::string> environmentWarning() {
    const char *text = factorText();
    if (!text || readReal(text, true))
        return std::nullopt;
    return terminal::oneLine(std::string(identity::executable) + ": ignoring QT_SCALE_FACTOR " +
                             quoted(text) + ": it is no number; the scale stays 1");
}

std::optional<std::string> dpiProblem(int dpi) {
    // The factors multiply, so two settings usable alone can fail together: QT_SCALE_FACTOR 50
    // with a dpi of 192 makes 50 * 2 = 100, above the largest scale. A dpi of 0 or less counts as
    // 1 and leaves the environment's factor to decide.
    const double whole = environmentFactor() * dpiFactor(dpi);
    if (whole >= kSmallestScale && whole <= kLargestScale)
        return std::nullopt;
    return std::string(identity::executable) + ": Xft.dpi " + std::to_string(dpi) +
           " in the X server's resources is no scale a display can use: with QT_SCALE_FACTOR "
           "it must make a scale " +
           rangeText();
}

} // namespace launcher::scale
