// Text on a PostScript page.  The suite's texts are code page 437 bytes;
// the standard PostScript fonts know only printable ASCII without a
// re-encoding, so every other byte becomes the plain ASCII it stands for
// (a letter without its accent, a box-drawing line as "-", "|" or "+", a
// block or shade as "#"), and "(", ")" and "\" are escaped, so no text can
// break the program it is written into.
#pragma once

#include <string>
#include <string_view>

namespace velt {

// The plain ASCII form of code page 437 text (the comma code 15h is ",";
// other control bytes become blanks).
std::string AsciiText(std::string_view cp437);

// A PostScript string literal, parentheses included, of code page 437 text.
std::string PostScriptString(std::string_view cp437);

// A number as PostScript reads it, rounded to hundredths and written
// without regard to the locale (72, 100.5, -3.25).
std::string PostScriptNumber(double value);

}  // namespace velt
