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

// A number text to one decimal, as weights and their sums are shown: cut
// after the first digit behind the point, that digit raised when the next
// is 5 or more, leading blanks dropped (" 68.18181818181818" -> "68.2",
// " 99.96" -> "100.0", "-5.55" -> "-5.6").  A text without a point is
// given back as it is (" 100"), one in exponent form without its leading
// blanks.
std::string RoundOneDecimal(std::string_view numberText);

// The locale-free conversions under the two above, for the few places
// that need another form: `digits` significant digits in the shorter of
// plain and exponent form ("1.5E+20"); `decimals` digits after the point
// ("0.00005"); the value of a number text in the "C" form (0 for a text
// that is no number or lies outside the range of a double).
std::string GeneralForm(double value, int digits);
std::string FixedForm(double value, int decimals);
double DecimalValue(std::string_view number);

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

// Removes blanks and tabs from the start; the rest stays as it was.
std::string TrimLeading(std::string_view text);
// Removes every blank and every tab (" A b\tC " -> "AbC").
std::string WithoutBlanks(std::string_view text);
// Removes blanks and tabs from the start and blanks from the end.
std::string TrimBlanks(std::string_view text);

// The shapes of a number as typed, nothing else in the text (no blank):
// one digit or more ("007"); a plain decimal, digits with at most one point
// and at least one digit ("150", "149.5", ".5", "5."); the same with a "+"
// or "-" in front ("-5", "+.5").
bool IsAllDigits(std::string_view text);
bool IsPlainDecimal(std::string_view text);
bool IsSignedDecimal(std::string_view text);

// A text in a column of width characters: cut to it, and filled with
// blanks on the right (PadText) or on the left (RightAligned).
std::string PadText(std::string_view text, int width);
std::string RightAligned(std::string_view text, int width);

// The one rule for a number shown in a field of fixed width: the number
// text as it is when it fits, without its leading blanks when only that
// fits, else the overflow mark, a row of kOverflowMark as wide as the
// field, so that no cut or overwritten figure reads as another number.
inline constexpr char kOverflowMark = '*';
std::string NumberInField(std::string_view number, int width);

}  // namespace velt
