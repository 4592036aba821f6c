/*
 * Turns the day's working list into a printed report. PrintDayReport scales the entries, takes the
 * totals from the shared sums in the counter state, and has ReportLines lay out the pages as text.
 * That text is written to disk first and then read back to build the PostScript version, so both
 * carry the same lines. The user is asked before anything goes to the printer, and the printer
 * type from the settings decides which form is sent.
 */
#include "velt/counter/printing.h"

#include <cmath>
#include <string_view>

#include "velt/charts/foodtable.h"
#include "velt/counter/calfiles.h"
#include "velt/counter/chartmenu.h"
#include "velt/counter/daysums.h"
#include "velt/lib/dates.h"
#include "velt/lib/display.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/itemline.h"
#include "velt/lib/postscript.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"

namespace velt {

namespace {

constexpr char kFormFeed = '\x0C';
const std::string kFormFeedLine(1, kFormFeed);
const std::string kDashLine(78, '-');

// The widths of BASIC's picture strings: "\   \" takes as many characters
// as it is long, "#####" as many digits.
constexpr int kItemWidth = 23;   // "\                     \"
constexpr int kUnitsWidth = 8;   // "\      \"
constexpr int kNumberWidth = 5;  // "#####"
constexpr int kSodiumWidth = 6;  // "######"
constexpr int kFibreWidth = 4;   // "####"
// Wide enough to put the net calories under the Cal column: "      TOTAL" is 11 characters and 11
// + 31 = 42, just where an entry's calories end (23 + 5 + 1 + 8 + 5). Changing one of these widths
// means changing this one too.
constexpr int kNetWidth = 31;    // "###############################"

// PRINT USING "\  \": the text's first w characters, padded with blanks.
std::string TextField(std::string_view text, int width) {
  std::string t = LeftText(text, width);
  t.resize(static_cast<std::size_t>(width), ' ');
  return t;
}

// The seven food values of the report, from PRO on: "#####" four times,
// "######" for sodium, "#####" and "####".
std::string FoodValues(const std::array<double, 7>& v) {
  return NumberField(v[0], kNumberWidth) + NumberField(v[1], kNumberWidth) + NumberField(v[2], kNumberWidth) +
         NumberField(v[3], kNumberWidth) + NumberField(v[4], kSodiumWidth) + NumberField(v[5], kNumberWidth) +
         NumberField(v[6], kFibreWidth);
}

// Nine lines that open each page. PostScriptLines knows a new page by the asterisks at characters
// 4 to 7 of the first line, so that line must keep them.
std::vector<std::string> PageHeader(const std::string& userName, const std::string& date, const std::string& weight) {
  return {
      " " + std::string(73, '*'),
      "",
      "                        VELTRAM REV 3.0 CALORIE COUNTER DATA TABLE  ",
      "                            " + date + " Daily Data for " + userName,
      "                             Today's Weight = " + weight + " lbs",
      "      Food                 Portion                                          ",
      "   Description              Size       Cal  Pro  Crb  Fat  Chl   Na  Pot  Fib ",
      "                                            (g)  (g)  (g)  (mg) (mg) (mg) (g)",
      kDashLine,
  };
}

// The day's date (mm/dd/yy) and weight from the working list's header.
struct ReportDay {
  std::string date, weight;
};
// The header is the stored date in eight characters, a separator, then the weight from the tenth
// character on. A header of nine characters or fewer gives an empty weight.
ReportDay DayOf(const std::string& header) {
  return {ToShownDate(LeftText(header, 8)), header.size() > 9 ? MidText(header, 10) : std::string()};
}

// The net is a plain addition, so exercise lowers the total only through a minus sign in its own
// sum.
std::string TotalLine(const CounterSums& s) {
  double net = NumericValue(s.FoodCalories) + NumericValue(s.ExerciseCalories);
  return "      TOTAL" + NumberField(net, kNetWidth) +
         FoodValues({NumericValue(s.Protein), NumericValue(s.Carbohydrate), NumericValue(s.Fat),
                     NumericValue(s.Cholesterol), NumericValue(s.Sodium), NumericValue(s.Potassium),
                     NumericValue(s.Fibre)});
}

std::string ReportFileName(const std::string& userName, std::string_view extension) {
  return PerUserFileName(userName, extension);
}

void ShowNoDataWindow(CounterState& st) {
  Console& con = st.con;
  OpenWindow(con, 13, 25, 6, 40, PairAttr(con, 7, 1), 4, 1, 1);
  WriteTitle(con, 2, "[ NO DATA ]");
  WriteCentered(con, 2, " There is no data in the ");
  WriteCentered(con, 3, st.UserName + " daily calorie table. ");
  WriteTitle(con, 5, "[ Press any key to return ]");
  ParkCursor(con);
  WaitForAnyKeyOrMouse(con);
  CloseWindow(con);
}

// The widest line of a message window (50 columns, frame and margins off).
constexpr int kMessageWidth = 46;

// A null topTitle leaves out the upper caption. The window is closed here, so the closing calls at
// the end of PrintDayReport do not count it.
void ShowMessageWindow(Console& con, int rows, const std::vector<std::pair<int, std::string>>& lines,
                       const char* topTitle) {
  OpenWindow(con, 13, 15, rows, 50, PairAttr(con, 7, 1), 4, 1, 1);
  if (topTitle) WriteTitle(con, 2, topTitle);
  for (const auto& [row, text] : lines) WriteCentered(con, row, text);
  WriteTitle(con, 5, "[ Press any key to return ]");
  ParkCursor(con);
  WaitForAnyKeyOrMouse(con);
  CloseWindow(con);
}

// The bytes of one print job: every line followed by CR LF.
std::string JobBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  return bytes;
}

// The user's answer to the two question windows; true for Yes.
bool AskToSend(CounterState& st, const std::string& fileNamed, const std::string& date, const std::string& type) {
  // Both windows are left open on return, whatever the answer, and PrintDayReport closes them
  // after any message about the printer.
  Console& con = st.con;
  OpenWindow(con, 10, 15, 4, 55, PairAttr(con, 0, 6), 4, 1, 1);
  WriteCentered(con, 1, "Would you like to send your " + fileNamed + " data file");
  WriteCentered(con, 2, "for " + date + " to the printer?            ");
  OpenWindow(con, 13, 25, 4, 30, PairAttr(con, 7, 6), 4, 1, 1);
  WriteTitle(con, 2, "[ Send to Printer? ]");
  // The type comes from the settings file: its caption stays on the frame.
  WriteTitle(con, 5, "[ " + LeftText(type, 24) + " ]");
  // A menu of its own: the file management menu keeps its remembered row.
  LetterMenu question{kPrintQuestionId, {"   Y  Yes", "   N  No "}, 1, 0};
  return RunLetterMenu(st, question).item == 1;
}

}  // namespace

std::string ReportJobTitle(const std::string& userName, const std::string& date) {
  return "VELTRAM " + userName + " " + date;
}

// Right-aligns the rounded value: 2.5 in width 5 gives "    3". A number too long for its field is
// printed whole behind a percent sign, as PRINT USING does, so 123456 in width 5 gives "%123456"
// and pushes the rest of the line to the right.
std::string NumberField(double value, int width) {
  double r = std::round(value);  // halves away from zero
  // Minus zero compares equal to zero, so -0.4, which rounds to -0, is replaced by a plain 0.
  if (r == 0) r = 0;             // no "-0"
  std::string digits = DecimalText(r);
  if (static_cast<int>(digits.size()) > width) return "%" + digits;
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

std::vector<std::string> ReportLines(const std::string& userName, const std::string& header,
                                     const std::vector<std::string>& scaledItems, const std::string& totals) {
  ReportDay day = DayOf(header);
  std::vector<std::string> lines = PageHeader(userName, day.date, day.weight);
  int count = 0;
  bool breakDue = false;
  // Counts entry lines only, not page headers or the totals. It merely notes that a break is due;
  // the loop makes the break after the whole entry, so an entry's lines are never split between
  // pages.
  auto add = [&](std::string line) {
    lines.push_back(std::move(line));
    ++count;
    if (count % kReportPageLines == 0 && count <= kLastPageBreakLine) breakDue = true;
  };
  for (std::size_t i = 0; i < scaledItems.size(); ++i) {
    ItemFields f = SplitItemLine(scaledItems[i]);
    auto value = [&](int k) { return NumericValue(f[static_cast<std::size_t>(k)]); };
    add(TextField(ShowCommas(f[field::Item]), kItemWidth) + NumberField(value(field::Qua), kNumberWidth) + " " +
        TextField(ShowCommas(f[field::Units]), kUnitsWidth) + NumberField(value(field::Cals), kNumberWidth) +
        FoodValues({value(field::Pro), value(field::Crb), value(field::Fat), value(field::Chl), value(field::Sod),
                    value(field::Pot), value(field::Fib)}));
    // The first description line is printed even when empty, the second only when it has text, so
    // an entry takes two or three lines.
    add("  " + ShowCommas(f[field::Descr1]));
    if (!f[field::Descr2].empty()) add("  " + ShowCommas(f[field::Descr2]));
    if (breakDue) {
      breakDue = false;
      // No break after the last entry, as the new page would hold a header and the totals but no
      // food.
      if (i + 1 < scaledItems.size()) {
        lines.push_back(kFormFeedLine);
        std::vector<std::string> next = PageHeader(userName, day.date, day.weight);
        lines.insert(lines.end(), next.begin(), next.end());
      }
    }
  }
  lines.push_back(kDashLine);
  lines.push_back(totals);
  lines.push_back(kFormFeedLine);
  return lines;
}

// Each report line becomes a string followed by "@", which the opening lines define: it shows the
// string at x, y and lowers y by 12 points. Lines therefore stand at 720, 708, 696 and so on, 72
// points from the left edge.
std::vector<std::string> PostScriptLines(const std::vector<std::string>& reportLines) {
  // The comment line first: a printer that senses the language of a raw
  // job knows it for PostScript by its "%!".
  std::vector<std::string> ps = {kPostScriptFirstLine,
                                 "/@{x y moveto show/y y 12 sub def}def/x 72 def/y 720 def x y moveto",
                                 "/Courier-Bold findfont 10 scalefont setfont"};
  bool firstHeader = true;
  for (const std::string& raw : reportLines) {
    if (MidText(raw, 4, 4) == "****") {
      // The first header has no page before it to put out. Later ones end the previous page and
      // set y back to the top, since y is a plain variable that showpage leaves alone. The
      // showpage after the loop ends the last page.
      if (!firstHeader) {
        ps.push_back("showpage");
        ps.push_back("/y 720 def x y moveto");
      }
      firstHeader = false;
    }
    std::string line = raw;
    std::size_t ff = line.find(kFormFeed);
    if (ff == 0) continue;  // a form feed line: the page break is the showpage
    if (ff != std::string::npos) line.resize(ff);
    ps.push_back(PostScriptString(line) + "@");
  }
  ps.push_back("showpage");
  return ps;
}

void PrintDayReport(CounterState& st) {
  Console& con = st.con;
  DisplaySettings settings;
  ReadSettingsFile(st.UserName, settings);
  std::string type = WithoutBlanks(settings.PrinterType);
  if (type.empty()) type = "NONE";

  std::string working = WorkingFileName(st);
  if (!FileExists(working)) {
    ShowNoDataWindow(st);
    return;
  }
  std::vector<std::string> list = ReadLines(working);
  std::vector<std::string> scaled;
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (!IsListEntry(list[i])) continue;  // only entries are printed
    ListEntry e = SplitListEntry(list[i]);
    scaled.push_back(ScaleItemLine(e.itemLine, e.factor, st.valueWarning));
  }
  // Past this point the list has a header and at least one entry, which the uses of list[0] below
  // rely on.
  if (scaled.empty()) {
    ShowNoDataWindow(st);
    return;
  }

  // The state itself is changed, so the name stays in upper case after the report.
  st.UserName = UpperCase(st.UserName);
  const std::string textFile = ReportFileName(st.UserName, ".PRT");
  const std::string psFile = ReportFileName(st.UserName, ".PS");
  OpenWindow(con, 5, 25, 6, 40, PairAttr(con, 7, 1), 4, 1, 1);
  if (type == "DOT") WriteCentered(con, 2, " Print file " + st.UserName + ".PRT");
  if (type == "PS") WriteCentered(con, 2, " Print file " + st.UserName + ".PS");
  WriteCentered(con, 3, " being written to disk.");
  ParkCursor(con);
  con.plat.Present();

  // TotalLine reads the sums that ComputeDaySums leaves in the state, so it must run before
  // ClearSums.
  ComputeDaySums(st, 1);
  std::vector<std::string> report = ReportLines(st.UserName, list[0], scaled, TotalLine(st.sums));
  ClearSums(st);
  ReplaceFileLines(textFile, report);
  ReplaceFileLines(psFile, PostScriptLines(ReadLines(textFile)));

  std::string named;
  if (type == "DOT") named = st.UserName + ".PRT";
  if (type == "PS") named = st.UserName + ".PS";
  // For HP this name appears only in the question; the job is built from the .PRT text with the
  // set-up string in front.
  if (type == "HP") named = st.UserName + ".HP";
  const std::string date = DayOf(list[0]).date;
  if (AskToSend(st, named, date, type)) {
    con.plat.ShowCursor(false);
    std::string job;
    bool send = true;
    if (type == "DOT") job = JobBytes(ReadLines(textFile));
    else if (type == "HP") job = std::string(kPclSetUp) + "\r\n" + JobBytes(ReadLines(textFile));
    else if (type == "PS") job = JobBytes(ReadLines(psFile));
    else send = false;
    if (type == "NONE")
      ShowMessageWindow(con, 5, {{2, "No printer has been selected."}, {3, "Choose one in Utilities, then P."}}, nullptr);
    if (send) {
      PrintJob printJob{settings.PrintDestination, ReportJobTitle(st.UserName, date), job, ""};
      // wentTo is read after the call and the sentence cut to the window's width.
      if (con.plat.PrinterWriteTo(printJob) == PrinterStatus::Ok)
        ShowMessageWindow(con, 5, {{2, LeftText("The report went to " + printJob.wentTo + ".", kMessageWidth)}},
                          nullptr);
      else
        ShowMessageWindow(con, 6,
                          {{2, "A printer error has been detected. Printer"}, {3, "could be turned off, out of paper etc.    "}},
                          "[ PRINTER ERROR ]");
    }
  }
  CloseWindow(con);  // Q2
  CloseWindow(con);  // Q1
  CloseWindow(con);  // the writing window
}

}  // namespace velt
