/*
 * Converts between numbers and text, and cuts, pads and tests strings. Reading runs from
 * IntegerValue through NumericValue, which picks out the number at the front of a text, to
 * DecimalValue. Writing runs from DecimalText through NumberText to GeneralForm. The functions
 * share no state, and text without a number counts as 0.
 */
#include "velt/lib/text.h"

#include <algorithm>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace velt {

namespace {

// The digits of a whole-number text raised by one ("99" -> "100",
// " 9" -> " 10", "" -> "1", "-99" -> "-100": the size grows, the sign stays).
std::string RaiseWholePart(std::string whole) {
  size_t i = whole.size();
  // Trailing nines turn to zeros while the carry moves left: "199" becomes "100", and then its 1
  // is raised to give "200".
  while (i > 0 && whole[i - 1] == '9') {
    whole[i - 1] = '0';
    --i;
  }
  if (i > 0 && whole[i - 1] >= '0' && whole[i - 1] <= '8') {
    ++whole[i - 1];
    return whole;
  }
  whole.insert(i, 1, '1');
  return whole;
}

}  // namespace

// The number conversions never look at the locale: a comma-decimal one
// would write "149,6" into lines that are split at commas.
std::string GeneralForm(double value, int digits) {
  char buf[64];
  auto [end, err] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
  if (err != std::errc()) return "0";
  std::string s(buf, end);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

std::string FixedForm(double value, int decimals) {
  // The largest double has 309 digits before the point; 400 leaves room for them, a sign and the
  // point.
  std::string s(static_cast<size_t>(decimals) + 400, '\0');
  auto [end, err] = std::to_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed, decimals);
  if (err != std::errc()) return "0";
  s.resize(static_cast<size_t>(end - s.data()));
  return s;
}

double DecimalValue(std::string_view number) {
  if (!number.empty() && number[0] == '+') {
    number.remove_prefix(1);
    if (!number.empty() && number[0] == '-') return 0;  // "+-5" is no number
  }
  double v = 0;
  auto [ptr, err] = std::from_chars(number.data(), number.data() + number.size(), v, std::chars_format::general);
  if (err != std::errc() || ptr == number.data()) return 0;  // out of range or no number
  // from_chars also accepts "inf" and "nan"; both count as 0.
  if (std::isinf(v) || std::isnan(v)) return 0;
  return v;
}

std::string NumberText(double value) {
  if (std::isnan(value) || std::isinf(value)) value = 0;
  if (value == 0) return " 0";
  // Sixteen digits hide binary rounding noise: 0.1 + 0.2 comes out as " .3", not as "
  // .30000000000000004".
  std::string s = GeneralForm(value, 16);
  // Exponent form: 1.5E+20 stays as it is.  Drop the zero before the point.
  std::string sign = value < 0 ? "-" : " ";
  // The sign is held apart so that the zero to drop is found at s[0]: "-0.5" becomes "0.5", then
  // ".5", and returns as "-.5".
  if (s[0] == '-') s.erase(0, 1);
  if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
  return sign + s;
}

std::string DecimalText(double value) {
  std::string s = NumberText(value);
  if (!s.empty() && s[0] == ' ') s.erase(0, 1);
  return s;
}

double NumericValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digitsStart = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  size_t intDigits = i - digitsStart;
  size_t fracDigits = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    size_t f = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    fracDigits = i - f;
  }
  if (intDigits + fracDigits == 0) return 0;
  size_t end = i;
  // An exponent counts only when digits follow it.
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    size_t k = j;
    while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
    if (k > j) end = k;
  }
  // From "  1.5D3 kg" the part "1.5D3" is kept. from_chars knows no D exponent, so it is rewritten
  // as "1.5E3" and gives 1500.
  std::string number(text.substr(start, end - start));
  for (char& c : number)
    if (c == 'D' || c == 'd') c = 'E';
  return DecimalValue(number);
}

int IntegerValue(std::string_view text) {
  double v = std::trunc(NumericValue(text));
  // The limits are tested before the cast, because converting a double outside the range of int is
  // undefined. "-2.9" gives -2, "1E10" the largest int.
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

std::string UpperCase(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string LeftText(std::string_view text, long n) {
  // Tested before the cast: a negative n would turn into a huge size_t and return the whole text.
  if (n <= 0) return {};
  return std::string(text.substr(0, static_cast<size_t>(n)));
}

std::string RightText(std::string_view text, long n) {
  if (n <= 0) return {};
  if (static_cast<size_t>(n) >= text.size()) return std::string(text);
  return std::string(text.substr(text.size() - static_cast<size_t>(n)));
}

std::string MidText(std::string_view text, long p, long n) {
  if (p < 1) p = 1;
  size_t from = static_cast<size_t>(p - 1);
  // substr throws when its start lies past the end. Positions count from 1: p 2 and n 3 take "BCD"
  // from "ABCDE", and a negative n takes the rest.
  if (from >= text.size()) return {};
  if (n < 0) return std::string(text.substr(from));
  return std::string(text.substr(from, static_cast<size_t>(n)));
}

// Rounds on the digits themselves, so no binary fraction can tip a half. The second decimal alone
// decides: "2.349" gives "2.3", while " 149.95" carries into the whole part and gives "150.0".
std::string RoundOneDecimal(std::string_view numberText) {
  size_t point = numberText.find('.');
  if (point == std::string_view::npos) return std::string(numberText);
  // A number in exponent form is no weight or sum; it is passed on as it is.
  if (numberText.find_first_of("EeDd") != std::string_view::npos) return TrimLeading(numberText);
  std::string whole(numberText.substr(0, point));
  std::string digits;
  for (size_t i = point + 1; i < numberText.size() && numberText[i] >= '0' && numberText[i] <= '9'; ++i)
    digits += numberText[i];
  if (digits.empty()) return TrimLeading(numberText);
  char first = digits[0];
  if (digits.size() >= 2 && digits[1] >= '5') {
    if (first == '9') {
      first = '0';
      whole = RaiseWholePart(whole);
    } else {
      ++first;
    }
  }
  return TrimLeading(whole + "." + first);
}

// A number too long for the field is not cut, since the rest would read as another value. " 149.6"
// loses its blank in width 5 and becomes four overflow marks in width 4.
std::string NumberInField(std::string_view number, int width) {
  if (width <= 0) return {};
  if (static_cast<int>(number.size()) <= width) return std::string(number);
  std::string trimmed = TrimLeading(number);
  if (static_cast<int>(trimmed.size()) <= width) return trimmed;
  return std::string(static_cast<std::size_t>(width), kOverflowMark);
}

std::string TrimLeading(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return std::string(text.substr(i));
}

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

bool IsAllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsPlainDecimal(std::string_view text) {
  std::size_t point = text.find('.');
  if (point == std::string_view::npos) return IsAllDigits(text);
  std::string_view whole = text.substr(0, point), part = text.substr(point + 1);
  if (whole.empty() && part.empty()) return false;
  // A second point ends up in part and fails there. Either side may be empty: "5." and ".5" pass.
  return (whole.empty() || IsAllDigits(whole)) && (part.empty() || IsAllDigits(part));
}

bool IsSignedDecimal(std::string_view text) {
  // One sign at most is taken off, so "+-5" fails, and so does a bare "-".
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return IsPlainDecimal(text);
}

std::string TrimBlanks(std::string_view text) {
  std::string t = TrimLeading(text);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// The result is exactly width characters long, or empty when width is 0 or less: with 4, "AB"
// gains two blanks and "ABCDEF" is cut to "ABCD".
std::string PadText(std::string_view text, int width) {
  std::string t = LeftText(text, width);
  return t + std::string(static_cast<size_t>(std::max(0, width - static_cast<int>(t.size()))), ' ');
}

// Text that is too long keeps its left end here too.
std::string RightAligned(std::string_view text, int width) {
  std::string t = LeftText(text, width);
  return std::string(static_cast<size_t>(std::max(0, width - static_cast<int>(t.size()))), ' ') + t;
}

}  // namespace velt
