// The printed day list: the report of the working list file written as a
// text file "<NAME>.PRT" and as a PostScript program "<NAME>.PS", and sent
// to the printer in the form the user's printer type asks for.
#pragma once

#include <string>
#include <vector>

#include "velt/counter/runstate.h"

namespace velt {

// Lines of a report page: a page holds this many entry lines before it breaks.
inline constexpr int kReportPageLines = 46;
inline constexpr int kLastPageBreakLine = 1196;

// The first line of the PostScript program.
inline constexpr const char* kPostScriptFirstLine = "%!PS-Adobe-3.0";

// The title the print service lists a report's job under:
// "VELTRAM <NAME> mm/dd/yy".
std::string ReportJobTitle(const std::string& userName, const std::string& date);

// The PCL set-up string sent before the text to an "HP" printer.
inline constexpr const char* kPclSetUp = "\x1B(s12H\x1B&k8H\x1B(s12V\x1B&a11L\x1B&l6D";

// BASIC's PRINT USING "###..." of width w: the value rounded to a whole
// number (halves away from zero), right-aligned; a number too wide for
// the field is printed whole after a "%".
std::string NumberField(double value, int width);

// The report's text lines (form feed lines included) for a day's header
// line and its list entries, and the PostScript program made from them.
// `totals` is the total line.
std::vector<std::string> ReportLines(const std::string& userName, const std::string& header,
                                     const std::vector<std::string>& scaledItems, const std::string& totals);
std::vector<std::string> PostScriptLines(const std::vector<std::string>& reportLines);

// Writes both report files of the working list and asks whether to send
// it to the printer.  Called from file management.
void PrintDayReport(CounterState& st);

}  // namespace velt
