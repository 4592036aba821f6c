// Number and text conversions shared by the whole suite.
#pragma once

#include <string>
#include <string_view>

namespace velt {

// The number-to-text form of the suite, as a classic BASIC prints a number:
// a blank before a number that is not negative, no leading zero before the
// point, no trailing zeros, up to 16 significant digits (150 -> " 150",
// 0.5 -> " .5", -300 -> "-300", 68.18182 -> " 68.18182").
std::string NumberText(double value);

// NumberText without its leading blank: the decimal text the files store.
std::string DecimalText(double value);

// The numeric value of a text: the number at its start (leading blanks and
// tabs skipped), 0 when it does not start with a number.
double NumericValue(std::string_view text);

// The numeric value as a whole number for an integer field: cut toward
// zero, and held within the integer range when the text names a number
// past it.
int IntegerValue(std::string_view text);

std::string UpperCase(std::string_view text);

// BASIC-style slices, safe for any length: first n, last n, from position p
// (1-based) on, n characters from position p.
std::string LeftText(std::string_view text, long n);
std::string RightText(std::string_view text, long n);
std::string MidText(std::string_view text, long p, long n = -1);

// Removes blanks and tabs from the start.
std::string TrimLeading(std::string_view text);

}  // namespace velt
