// The two settings that scale the toolkit's windows on X11, read as the
// toolkit reads them, so that the launcher's splash and the toolkit's windows
// come at one scale: QT_SCALE_FACTOR, and Xft.dpi in the X server's resources.
// No toolkit include.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace launcher::scale {

// A number as the toolkit reads a setting's text: blanks around it dropped
// (with unicodeBlanks, the environment's text, also Unicode's spaces in
// UTF-8), an optional sign, decimal digits with an optional point and
// exponent, or "nan", "inf", "+inf", "-inf" in any case. No hexadecimal, no
// trailing text. Nothing where the text is no such number, or where it
// overflows or underflows a double.
std::optional<double> readReal(std::string_view text, bool unicodeBlanks);
// A whole number in decimal, ASCII blanks around it, within an int.
std::optional<int> readInt(std::string_view text);

// Xft.dpi in the X server's resource database (RESOURCE_MANAGER), read as the
// toolkit reads it: lines that begin "Xft.dpi:" and a tab, whose rest is a
// whole number, or else a number rounded to one; the last such line counts.
// 0 when none does; <= 0 the toolkit takes for none.
int xftDpi(std::string_view resources);

// The factor QT_SCALE_FACTOR gives: 1 where it is unset or is no number, as
// the toolkit takes it.
double environmentFactor();
// The factor the resources' Xft.dpi gives the toolkit's windows: dpi / 96,
// never below 1.
double dpiFactor(int dpi);

// Scales the toolkit draws windows at: its windows fit the X protocol's sizes
// (the main window, 402 logical pixels wide, within 32767) and keep a device
// pixel (the splash's 188 at least one).
inline constexpr double kLargestScale = 32767.0 / 402;
inline constexpr double kSmallestScale = 1.0 / 188;

// The one line, without its newline, to end with where QT_SCALE_FACTOR is a
// number no display can use (not finite, not above 0, outside the range
// above); nothing where it is usable, unset or no number.
std::optional<std::string> environmentProblem();
// The warning line, without its newline, where QT_SCALE_FACTOR is set to no
// number: the toolkit ignores it.
std::optional<std::string> environmentWarning();
// The one line to end with where Xft.dpi takes the whole scale outside the
// range above.
std::optional<std::string> dpiProblem(int dpi);

} // namespace launcher::scale
