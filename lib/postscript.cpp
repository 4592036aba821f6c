/*
 * Turns code page 437 text and doubles into PostScript tokens. PostScriptString first has
 * AsciiText reduce the text to printable ASCII, then escapes it and puts it in parentheses.
 * PostScriptNumber rounds to hundredths and leaves the digits to DecimalText, which ignores the
 * locale.
 */
#include "velt/lib/postscript.h"

#include <array>
#include <cmath>

#include "velt/lib/itemline.h"
#include "velt/lib/text.h"

namespace velt {

namespace {

// Code page 437 bytes 128..255 as plain ASCII.
const std::array<const char*, 128> kHighAscii = {{
    "C", "u", "e", "a", "a", "a", "a", "c", "e", "e", "e", "i", "i", "i", "A", "A",      // 128
    "E", "ae", "AE", "o", "o", "o", "u", "u", "y", "O", "U", "c", "L", "Y", "Pt", "f",   // 144
    "a", "i", "o", "u", "n", "N", "a", "o", "?", "-", "-", "1/2", "1/4", "!", "<<", ">>", // 160
    "#", "#", "#", "|", "+", "+", "+", "+", "+", "+", "|", "+", "+", "+", "+", "+",      // 176
    "+", "+", "+", "+", "-", "+", "+", "+", "+", "+", "+", "+", "+", "-", "+", "+",      // 192
    "+", "+", "+", "+", "+", "+", "+", "+", "+", "+", "+", "#", "#", "#", "#", "#",      // 208
    "a", "ss", "G", "pi", "S", "s", "u", "t", "F", "O", "O", "d", "oo", "f", "e", "n",  // 224
    "=", "+/-", ">=", "<=", "|", "|", "/", "~", "o", ".", ".", "v", "n", "2", "#", " ", // 240
}};

}  // namespace

std::string AsciiText(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (unsigned char b : cp437) {
    if (b >= 32 && b < 127) out += static_cast<char>(b);
    else if (b == static_cast<unsigned char>(kCommaCode)) out += ',';
    else if (b >= 128) out += kHighAscii[b - 128];
    else out += ' ';
  }
  return out;
}

std::string PostScriptString(std::string_view cp437) {
  std::string out = "(";
  for (char c : AsciiText(cp437)) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out + ")";
}

std::string PostScriptNumber(double value) {
  if (!std::isfinite(value)) value = 0;
  // 149.625 goes through 14962.5 and 14963 to 149.63; halves are rounded away from zero.
  double rounded = std::round(value * 100) / 100;
  if (rounded == 0) rounded = 0;  // no "-0"
  return DecimalText(rounded);
}

}  // namespace velt
