/*
 * Runs the chart editor and the lists from which items are taken out of the standard charts.
 * EditChart changes the items in memory first, then calls SaveChart, and takes the change back
 * when the user refuses the write. For copying it wraps the chart in an ItemTaker, which passes
 * through CopyFromStandard and then TakeFromChart or TakeFromSearch to BrowseToTake; that list
 * knows the target only by the taker's words and its take callback. Both screens draw through
 * DrawList and DrawDetail, which write into the newest window, so a pop-up must be closed before
 * the next redraw.
 */
#include "velt/dishkit/chartscreen.h"

#include <algorithm>

#include "velt/charts/customcharts.h"
#include "velt/charts/search.h"
#include "velt/dishkit/chartfile.h"
#include "velt/lib/display.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/text.h"

namespace velt {

namespace {

constexpr int kPageRows = 15;
constexpr int kListTop = 3;  // screen row of a list's first item
constexpr const char* kStandardExercise = "exercise.dat";

// The standard charts when "generic.NDX" is not there: the food
// categories in menu order, then the exercise chart.
const std::vector<IndexEntry> kStandardCharts = {
    {"bev", "Beverages"},          {"dairy", "Dairy and Eggs"},   {"fast", "Fast Foods"},
    {"fish", "Fish and Seafood"},  {"fruit", "Fruits"},           {"grain", "Grain Products"},
    {"mixed", "Meals and Entrees"}, {"meats", "Meats"},           {"nuts", "Nuts and Seeds"},
    {"oilsfat", "Oils and Fats"},  {"pork", "Pork"},              {"poultry", "Poultry"},
    {"sauce", "Sauces and Gravies"}, {"sausage", "Sausages"},     {"soup", "Soups"},
    {"sugar", "Sweets"},           {"veget", "Vegetables"},       {"exercise", "Exercise"}};

// One row of a list: ITEM, DESCR1, QUA, UNITS and the first four values.
std::string ListRow(const std::string& line) {
  // The widths here must agree with kListHead: 20 for ITEM and one blank, 19 for DESCR1 and one
  // blank, 3 for QUA and one blank, 8 for UNITS, then four values of 5.
  ItemFields f = SplitItemLine(line);
  return PadText(ShowCommas(f[field::Item]), 20) + " " + PadText(ShowCommas(f[field::Descr1]), 19) + " " +
         RightAligned(f[field::Qua], 3) + " " + PadText(ShowCommas(f[field::Units]), 8) + RightAligned(f[field::Cals], 5) +
         RightAligned(f[field::Pro], 5) + RightAligned(f[field::Crb], 5) + RightAligned(f[field::Fat], 5);
}

// The leading blank matches the one DrawList puts before each row, so DESCR1 starts after 1 + 20 +
// 1 = 22 characters.
const char* kListHead = " ITEM                 DESCR1              QUA UNITS    CALS  PRO  CRB  FAT";

// The items of one page from screen row kListTop, the bar on `current`.
void DrawList(Console& con, const std::vector<std::string>& items, int current) {
  const WindowEntry& w = NewestWindow(con);
  // Pages count from 0 here and from 1 on the screen. With `current` at 31 the page is 2, its rows
  // show items 30 to 44, and the bar stands on screen row 3 + 1 = 4.
  int page = current / kPageRows;
  for (int r = 0; r < kPageRows; ++r) {
    size_t i = static_cast<size_t>(page * kPageRows + r);
    // Rows past the last item are written as blanks, which wipes what a fuller page left there.
    std::string text = i < items.size() ? ListRow(items[i]) : "";
    QPRINT(con, kListTop + r, w.col + 1, " " + PadText(text, w.cols - 3), w.attr);
  }
  if (!items.empty()) QATTR(con, kListTop + current % kPageRows, w.col + 1, 1, w.cols - 2, MakeAttr(0, 7));
  // Rounds up, so 31 items give (31 + 14) / 15 = 3 pages; an empty list still counts as one page,
  // to agree with "Page 1".
  int pages = std::max<int>(1, static_cast<int>((items.size() + kPageRows - 1) / kPageRows));
  QPRINT(con, kListTop + kPageRows, w.col + 1,
         PadText(" Page " + std::to_string(page + 1) + " of " + std::to_string(pages) + "   " +
                 std::to_string(items.size()) + (items.size() == 1 ? " item" : " items"),
             w.cols - 2),
         w.attr);
}

// The whole item under the list: every field with its heading, the portion
// and the first values on one line, cholesterol to fibre on the next, so
// that values as wide as their columns allow still fit the window.
void DrawDetail(Console& con, const std::vector<std::string>& items, int current) {
  const WindowEntry& w = NewestWindow(con);
  std::string l1, l2, l3;
  // With no item to show, the three lines stay empty and are still written below, so the detail of
  // an item just removed does not linger.
  if (current >= 0 && static_cast<size_t>(current) < items.size()) {
    ItemFields f = SplitItemLine(items[static_cast<size_t>(current)]);
    const auto& shapes = ItemFieldShapes();
    // The name and its descriptions as one phrase; a description that ends
    // in a comma already (the charts cut long ones so) gets no second one.
    auto joined = [](const std::string& head, const std::string& next) {
      if (next.empty()) return head;
      return head + (!head.empty() && head.back() == ',' ? " " : ", ") + next;
    };
    l1 = " " + joined(joined(ShowCommas(f[field::Item]), ShowCommas(f[field::Descr1])), ShowCommas(f[field::Descr2]));
    for (int k = field::Qua; k < kItemFields; ++k)
      (k < field::Chl ? l2 : l3) +=
          std::string(" ") + shapes[static_cast<size_t>(k)].heading + " " + ShowCommas(f[static_cast<size_t>(k)]);
  }
  QPRINT(con, kListTop + kPageRows + 1, w.col + 1, PadText(l1, w.cols - 2), w.attr);
  QPRINT(con, kListTop + kPageRows + 2, w.col + 1, PadText(l2, w.cols - 2), w.attr);
  QPRINT(con, kListTop + kPageRows + 3, w.col + 1, PadText(l3, w.cols - 2), w.attr);
}

// Moves a list position by a key; true when the key was a moving key.
bool MoveInList(KeyPair k, int count, int& current) {
  // Only keys without a character code move the bar. An empty list is turned away here, since its
  // last position would be -1.
  if (k.key != 0 || count == 0) return false;
  int last = count - 1;
  switch (k.scan) {
    case keys::Up: current = std::max(0, current - 1); return true;
    case keys::Down: current = std::min(last, current + 1); return true;
    case keys::PgUp: current = std::max(0, current - kPageRows); return true;
    // Moves stop at the ends rather than wrap: with 25 items, PgDn from position 20 would reach 35
    // and stops at 24. The key still counts as handled when the bar did not move.
    case keys::PgDn: current = std::min(last, current + kPageRows); return true;
    case keys::Home: current = 0; return true;
    case keys::End: current = last; return true;
    default: return false;
  }
}

// Writes the chart, asking first once when it did not read whole.
bool SaveChart(DishkitState& s, ChartFile& chart, bool& confirmed) {
  // `confirmed` belongs to the caller and outlives this call. One yes covers the later writes too,
  // while a refusal leaves it false, so the next change asks again. A save does not reset the
  // chart's findings.
  if (NeedsConfirmBeforeSave(chart) && !confirmed) {
    std::vector<std::string> q = {chart.fileName + " does not read whole:"};
    if (chart.unreadable > 0) q.push_back(std::to_string(chart.unreadable) + " line(s) are no complete item (kept as they are)");
    if (chart.overfull) q.push_back("it holds more than 300 items; only the first 300 are kept");
    q.push_back("Write the chart?");
    // False means nothing was written; the caller must then undo its change in memory, or the
    // screen would show a chart the file does not hold.
    if (!Ask(s.con, q)) return false;
    confirmed = true;
  }
  SaveChartFile(chart);
  chart.found = true;
  return true;
}

// ---- the item form ---------------------------------------------------------------

constexpr int kFormTop = 3, kFormLeft = 8, kFormRows = 20, kFormCols = 66;
// The longest label is 7 + 18 = 25 characters, the padded heading and "second description";
// starting the fields 28 columns in keeps them clear of it. A longer meaning in the shapes table
// needs a look here.
constexpr int kFieldCol = kFormLeft + 28;

// Types or edits all 13 fields; false when the user left with Esc.
bool ItemForm(Console& con, ItemFields& fields, bool exercise, const std::string& caption) {
  const auto& shapes = ItemFieldShapes();
  OpenWindow(con, kFormTop, kFormLeft, kFormRows, kFormCols, PairAttr(con, 0, 3), 2, 2, 0);
  WriteTitle(con, 2, "[ " + caption + " ]");
  WriteTitle(con, 5, "[ <ENTER> next field   <ESC> cancel ]");
  std::array<std::string, kItemFields> text;
  for (int k = 0; k < kItemFields; ++k) {
    const FieldShape& f = shapes[static_cast<size_t>(k)];
    // The form works on the shown form of the values, with real commas; they go back to their
    // stored form when `candidate` is built.
    text[static_cast<size_t>(k)] = ShowCommas(fields[static_cast<size_t>(k)]);
    WriteInWindow(con, k + 1, 2, PadText(std::string(f.heading), 7) + f.meaning);
    PrintAt(con, kFormTop + k + 1, kFieldCol, std::string(static_cast<size_t>(f.width), '_'));
  }
  // The name of an exercise item is fixed: it is filled in here, the loop starts at field 1, and a
  // problem sends the user back no further than that.
  if (exercise) text[field::Item] = kExerciseItem;
  SetTextPair(con, 7, 1);
  for (int k = 0; k < kItemFields; ++k)
    PrintAt(con, kFormTop + k + 1, kFieldCol, PadText(text[static_cast<size_t>(k)], shapes[static_cast<size_t>(k)].width));
  int k = exercise ? 1 : 0;
  bool done = false;
  while (!done) {
    const FieldShape& f = shapes[static_cast<size_t>(k)];
    std::string hint = std::string(f.heading) + ": " + f.meaning + ", " + (f.number ? "a number of " : "") +
                       "at most " + std::to_string(f.width) + " characters";
    QPRINT(con, kFormTop + 15, kFormLeft + 1, PadText(" " + hint, kFormCols - 2), PairAttr(con, 0, 3));
    std::string typed;
    SetTextPair(con, 7, 1);
    // EditText gives true for Esc. The caller's fields are untouched until the very end, so
    // leaving here needs no undoing.
    if (EditText(con, kFormTop + k + 1, kFieldCol, f.width, typed, text[static_cast<size_t>(k)])) {
      CloseWindow(con);
      return false;
    }
    // Trailing blanks are no part of a value; number fields hold no blank at all.
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    text[static_cast<size_t>(k)] = f.number ? WithoutBlanks(typed) : typed;
    PrintAt(con, kFormTop + k + 1, kFieldCol, PadText(text[static_cast<size_t>(k)], f.width));
    // Each field is checked as it is left; a problem in it or before it
    // (with the fields after it still as they were) keeps the user there.
    ItemFields candidate;
    // All 13 fields are converted each time, not just the one left, because ItemProblem judges a
    // whole item.
    for (int i = 0; i < kItemFields; ++i) candidate[static_cast<size_t>(i)] = StoredField(text[static_cast<size_t>(i)]);
    int where = 0;
    std::string problem = ItemProblem(candidate, exercise, &where);
    QPRINT(con, kFormTop + 16, kFormLeft + 1, PadText(" " + problem, kFormCols - 2), PairAttr(con, 0, 3));
    // Leaving QUA (3) while PRO (6) is wrong shows the message but goes on to UNITS (4), as the
    // user will reach PRO in turn. A problem in DESCR1 (1) at the same moment moves the user back
    // to 1.
    if (!problem.empty() && (where <= k || k == kItemFields - 1)) {
      k = exercise ? std::max(where, 1) : where;
      continue;
    }
    if (++k < kItemFields) continue;
    // Reached only when the last field is left with no problem anywhere, so the caller gets a
    // complete item in stored form.
    fields = candidate;
    done = true;
  }
  CloseWindow(con);
  return true;
}

// ---- copying from the standard charts ----------------------------------------------

}  // namespace

// An index that is there but yields no entries is treated like a missing one, so the result is
// never an empty list.
std::vector<IndexEntry> StandardCharts() {
  std::string generic = kGenericIndex;
  if (FileExists(generic)) {
    std::vector<IndexEntry> e = ReadIndexEntries(generic);
    if (!e.empty()) return e;
  }
  return kStandardCharts;
}

// Only puts the name together. The stem may come from an index file, so CopyFromStandard tests it
// with IsIndexStem before such a file is opened.
std::string StandardChartFile(const IndexEntry& e) { return e.stem + "." + kStandardChartExtension; }

// Esc and an emptied field both give an empty text, which the copying code takes as a cancel.
// Whether the text is a number above 0 is not checked here; CopiedItem does that.
std::string AskFactor(Console& con, const std::string& itemName, const std::string& question) {
  OpenWindow(con, 10, 20, 6, 42, PairAttr(con, 0, 6), 4, 1, 1);
  WriteTitle(con, 2, "[ Portion factor ]");
  WriteCentered(con, 1, LeftText(itemName, 36));
  WriteInWindow(con, 3, 4, question);
  WriteTitle(con, 5, "[ <ENTER> accept   <ESC> cancel ]");
  SetTextPair(con, 7, 1);
  std::string factor;
  bool esc = EditText(con, 13, 47, 6, factor, "1");
  CloseWindow(con);
  if (esc) return "";
  return WithoutBlanks(factor);
}

// The list stays open after an item is taken, so several can be taken in one visit. `sources` runs
// parallel to `items` and names the chart each one comes from; an item beyond its end is passed on
// with an empty source.
void BrowseToTake(DishkitState& s, ItemTaker& taker, const std::string& caption,
                  const std::vector<std::string>& items, const std::vector<std::string>& sources) {
  Console& con = s.con;
  OpenWindow(con, 1, 1, 24, 80, PairAttr(con, 0, 2), 2, 0, 0);
  WriteTitle(con, 2, "[ " + taker.verb + " FROM " + caption + " ]");
  WriteTitle(con, 5, "[ <ENTER> " + taker.word + "   F find   F1 help   <ESC> back to " + taker.backTo + " ]");
  QPRINT(con, 2, 2, PadText(kListHead, 78), NewestWindow(con).attr);
  int current = 0;
  std::string lastFind, note;
  for (;;) {
    DrawList(con, items, current);
    DrawDetail(con, items, current);
    // What the last Enter did, on the page line until the next key.
    if (!note.empty()) QPRINT(con, kListTop + kPageRows, 40, PadText(note, 38), NewestWindow(con).attr);
    ParkCursor(con);
    KeyPair k = WaitForAnyKeyOrMouse(con);
    note.clear();
    if (MoveInList(k, static_cast<int>(items.size()), current)) continue;
    if (k.key == keys::Esc) break;
    if (k.key == 0 && k.scan == keys::F1) {
      ShowHelpWindow(con, {"Up, Down, PgUp, PgDn, Home, End  move the bar",
                           "Enter  " + taker.word + " the marked item into " + taker.into,
                           "       with a portion factor (1 takes it as it is)",
                           "F      find an item by a part of its name",
                           "Esc    back to " + taker.backTo});
      continue;
    }
    if (k.key == 'f' || k.key == 'F') {
      OpenWindow(con, 10, 20, 5, 42, PairAttr(con, 0, 6), 4, 1, 1);
      WriteTitle(con, 2, "[ Find ]");
      SetTextPair(con, 7, 1);
      std::string what;
      bool esc = EditText(con, 12, 30, 20, what, lastFind);
      CloseWindow(con);
      while (!what.empty() && what.back() == ' ') what.pop_back();
      // A cancelled or blank search keeps the last search text, which the next F offers again.
      if (esc || what.empty()) continue;
      lastFind = what;
      std::string key = UpperCase(what);
      bool hit = false;
      // Starts after the marked item, wraps round and tries the marked item last: from position 1
      // of 3 it visits 2, 0, 1. F and Enter again therefore go to the next hit. An empty list
      // skips the loop, and with it the division by its size.
      for (size_t step = 1; step <= items.size() && !hit; ++step) {
        size_t i = (static_cast<size_t>(current) + step) % items.size();
        ItemFields f = SplitItemLine(items[i]);
        // Both sides are in capitals, so case does not matter. The three texts are joined by
        // blanks and shown with their commas, so a search can match a typed comma or run from the
        // name into its description.
        std::string text = UpperCase(ShowCommas(f[field::Item] + " " + f[field::Descr1] + " " + f[field::Descr2]));
        if (text.find(key) != std::string::npos) {
          current = static_cast<int>(i);
          hit = true;
        }
      }
      if (!hit) Tell(con, {"No item holds \"" + what + "\"."});
      continue;
    }
    if (k.key != keys::Enter || items.empty()) continue;
    size_t i = static_cast<size_t>(current);
    // The callback answers true only for an item really taken; it has told the user of any failure
    // itself, so no note is set then.
    if (taker.take(items[i], i < sources.size() ? sources[i] : std::string())) note = taker.done;
  }
  CloseWindow(con);
}

void TakeFromChart(DishkitState& s, ItemTaker& taker, const std::string& file, const std::string& title) {
  std::string found = file;
  if (!IsPlainFileName(file) || !FileExists(found)) {
    Tell(s.con, {file + " is not here."});
    return;
  }
  std::vector<std::string> items = ReadChart(found);
  // All items come from the one file, so its name is repeated once per item to fill the parallel
  // list.
  BrowseToTake(s, taker, UpperCase(file) + ": " + ShowCommas(title), items,
               std::vector<std::string>(items.size(), file));
}

void TakeFromSearch(DishkitState& s, ItemTaker& taker, const std::vector<std::string>& files,
                    const std::string& which) {
  Console& con = s.con;
  OpenWindow(con, 10, 20, 5, 42, PairAttr(con, 0, 6), 4, 1, 1);
  WriteTitle(con, 2, "[ Search " + which + " for ]");
  SetTextPair(con, 7, 1);
  std::string typed;
  bool esc = EditText(con, 12, 37, kMaxSearchText, typed, "");
  // Closed before the input is judged, so the early return leaves no window behind.
  CloseWindow(con);
  std::string key = SearchKey(typed);
  if (esc || key.empty()) return;
  // The suite's own search, chart by chart, so that each item found keeps
  // the name of the chart it stands in.
  std::vector<std::string> found, sources;
  for (const std::string& file : files) {
    // The limit is tested twice: inside a chart it stops at the exact count, and here it saves
    // searching the remaining charts once the list is full.
    if (found.size() >= static_cast<size_t>(kMaxChartItems)) break;
    for (std::string& line : FindMatches({file}, key)) {
      if (found.size() >= static_cast<size_t>(kMaxChartItems)) break;
      // The line and its chart's name are added together; BrowseToTake relies on both standing at
      // the same position.
      found.push_back(std::move(line));
      sources.push_back(file);
    }
  }
  if (found.empty()) {
    Tell(con, {"No item of " + which + " holds " + key + "."});
    return;
  }
  BrowseToTake(s, taker, "SEARCH: " + key, found, sources);
}

namespace {

void CopyFromStandard(DishkitState& s, ItemTaker& taker, bool exercise) {
  Console& con = s.con;
  std::vector<IndexEntry> charts = StandardCharts();
  if (exercise) {
    auto it = std::find_if(charts.begin(), charts.end(), [](const IndexEntry& e) { return UpperCase(e.stem) == "EXERCISE"; });
    // An index that does not list the exercise chart still leaves it reachable under its usual
    // name. There is just the one such chart, so no menu is shown and its list opens directly.
    IndexEntry e = it != charts.end() ? *it : IndexEntry{"exercise", "Exercise"};
    if (!IsIndexStem(e.stem)) {
      Tell(con, {StandardChartFile(e) + " is not here."});
      return;
    }
    TakeFromChart(s, taker, StandardChartFile(e), e.title);
    return;
  }
  // At most 20 charts, so that the list, its search item and the frame fit
  // the 25 rows; the search item reaches every chart.
  if (charts.size() > 20) charts.resize(20);
  // One row for each chart plus 5 for the search item, the frame and the space around them: 20
  // charts give 20 + 5 = 25, the full height of the screen.
  OpenWindow(con, 1, 18, static_cast<int>(charts.size()) + 5, 46, PairAttr(con, 4, 5), 2, 2, 0);
  WriteTitle(con, 2, "[ " + taker.verb + " FROM A STANDARD CHART ]");
  WriteTitle(con, 5, "[ <ESC> back ]");
  LetterList menu;
  for (size_t i = 0; i < charts.size(); ++i)
    menu.items.push_back(std::string(1, static_cast<char>('A' + i)) + "  " + ShowCommas(charts[i].title));
  menu.items.push_back("?  Search all of them");
  menu.firstRow = 2;
  for (;;) {
    // Choices count from 1: with 18 charts, 1 to 18 are charts and 19 is the search item. Zero or
    // below leaves the menu, and a call for help just runs it again.
    int choice = RunLetterList(con, menu);
    if (choice == kLetterListHelp) continue;
    if (choice <= 0) break;
    if (choice > static_cast<int>(charts.size())) {
      std::vector<std::string> files;
      // The charts are fetched afresh because `charts` may have been cut to 20 for the menu.
      // Entries whose stem fails the test are left out without a message.
      for (const IndexEntry& e : StandardCharts())
        if (IsIndexStem(e.stem)) files.push_back(StandardChartFile(e));
      TakeFromSearch(s, taker, files, "the standard charts");
    } else {
      const IndexEntry& e = charts[static_cast<size_t>(choice - 1)];
      if (!IsIndexStem(e.stem)) Tell(con, {StandardChartFile(e) + " is not here."});
      else TakeFromChart(s, taker, StandardChartFile(e), e.title);
    }
  }
  CloseWindow(con);
}

// The chart editor's taker: the marked item, scaled by a factor, goes
// into the chart, which is written at once.
void CopyIntoChart(DishkitState& s, ChartFile& chart, bool& confirmed) {
  Console& con = s.con;
  ItemTaker taker;
  taker.verb = "COPY";
  taker.word = "copy";
  taker.into = chart.fileName;
  taker.backTo = "your chart";
  taker.done = "Copied into " + chart.fileName;
  // The callback holds references to the chart, the console and `confirmed`; that works because
  // the taker is used only while this function runs.
  taker.take = [&](const std::string& line, const std::string&) {
    ItemFields f = SplitItemLine(line);
    if (chart.exercise && f[field::Item] != kExerciseItem) {
      Tell(con, {"Only exercise items go into your exercise chart."});
      return false;
    }
    // Checked for every item, since the list stays open and each copy brings the chart nearer its
    // limit.
    if (chart.items.size() >= static_cast<size_t>(kMaxChartItems)) {
      Tell(con, {"A chart holds at most 300 items."});
      return false;
    }
    std::string factor = AskFactor(con, ShowCommas(f[field::Item] + ", " + f[field::Descr1]), "Copy with the factor:");
    if (factor.empty()) return false;
    std::string problem;
    std::string copy = CopiedItem(line, factor, problem);
    if (copy.empty()) {
      Tell(con, {problem, "Nothing was copied."});
      return false;
    }
    chart.items.push_back(copy);
    // The new item must be in the chart before the write, as the file is written whole; a refusal
    // takes it off the end again.
    if (!SaveChart(s, chart, confirmed)) {
      chart.items.pop_back();
      return false;
    }
    return true;
  };
  CopyFromStandard(s, taker, chart.exercise);
}

}  // namespace

// Goes by way of the menu of charts, from which an outside taker can also pick the exercise chart
// if it is listed.
void TakeFromStandard(DishkitState& s, ItemTaker& taker) { CopyFromStandard(s, taker, false); }

void EditChart(DishkitState& s, const std::string& fileName, const std::string& title, bool exercise) {
  Console& con = s.con;
  ChartFile chart = LoadChartFile(fileName);
  chart.exercise = exercise;
  // Lives as long as the editor is open, so agreeing once to write a chart that did not read whole
  // holds until the user leaves it.
  bool confirmed = false;
  // A chart without a file starts with just a header in memory; the file comes into being with the
  // first saved change, so opening and leaving creates nothing.
  if (!chart.found) chart.header = exercise ? StoredField("VELTRAM exercise chart - " + s.UserName) : NewChartHeader(title);
  OpenWindow(con, 1, 1, 24, 80, PairAttr(con, 0, 3), 2, 0, 0);
  WriteTitle(con, 2, "[ " + UpperCase(fileName) + ": " + title + " ]");
  WriteTitle(con, 5, "[ <ENTER> edit  T type new  C copy  DEL remove  F1 help  <ESC> back ]");
  QPRINT(con, 2, 2, PadText(kListHead, 78), NewestWindow(con).attr);
  if (chart.unreadable > 0 || chart.overfull)
    Tell(con, {fileName + " does not read whole; it is shown as far as it reads.",
               "Nothing is written before you agree."});
  int current = 0;
  for (;;) {
    // Brings the bar back into range after a removal: with 5 items and the bar at 4, removing that
    // one leaves 4 items and puts the bar at 3. An empty chart gives 0 rather than -1.
    current = std::min(current, std::max(0, static_cast<int>(chart.items.size()) - 1));
    DrawList(con, chart.items, current);
    DrawDetail(con, chart.items, current);
    ParkCursor(con);
    KeyPair k = WaitForAnyKeyOrMouse(con);
    if (MoveInList(k, static_cast<int>(chart.items.size()), current)) continue;
    if (k.key == keys::Esc) break;
    if (k.key == 0 && k.scan == keys::F1) {
      ShowHelpWindow(con, {"Up, Down, PgUp, PgDn, Home, End  move the bar",
                           "Enter or E  edit the marked item, field by field",
                           "T           type a new item, all 13 fields",
                           "C           copy items from a standard chart",
                           "Del or R    remove the marked item",
                           "Esc         back to your charts",
                           "",
                           "Every change is written to " + fileName + " at once."});
      continue;
    }
    bool del = (k.key == 0 && k.scan == keys::Del) || k.key == 'r' || k.key == 'R';
    if (del && !chart.items.empty()) {
      ItemFields f = SplitItemLine(chart.items[static_cast<size_t>(current)]);
      if (!Ask(con, {"Remove " + ShowCommas(f[field::Item]) + ", " + ShowCommas(f[field::Descr1]) + "?"})) continue;
      std::string removed = chart.items[static_cast<size_t>(current)];
      chart.items.erase(chart.items.begin() + current);
      // Goes back to the position it was taken from, so a refused write leaves the order of the
      // items unchanged.
      if (!SaveChart(s, chart, confirmed)) chart.items.insert(chart.items.begin() + current, removed);
      continue;
    }
    if ((k.key == keys::Enter || k.key == 'e' || k.key == 'E') && !chart.items.empty()) {
      // A reference into the item list, valid through this block because neither the form nor the
      // save adds or removes items. Adding such a step here would leave it dangling.
      std::string& line = chart.items[static_cast<size_t>(current)];
      ItemFields f = SplitItemLine(line);
      if (!ItemForm(con, f, exercise, "EDIT ITEM " + std::to_string(current + 1))) continue;
      std::string before = line;
      line = JoinItemLine(f);
      if (!SaveChart(s, chart, confirmed)) line = before;
      continue;
    }
    if (k.key == 't' || k.key == 'T' || k.key == 'c' || k.key == 'C') {
      // Shared by typing and copying, so that a full chart is reported before the user fills in a
      // whole form for nothing.
      if (chart.items.size() >= static_cast<size_t>(kMaxChartItems)) {
        Tell(con, {"A chart holds at most 300 items."});
        continue;
      }
      if (k.key == 'c' || k.key == 'C') {
        CopyIntoChart(s, chart, confirmed);
        // The bar goes to the last item, where copies are added, even when the user came back
        // without copying.
        current = std::max(0, static_cast<int>(chart.items.size()) - 1);
        continue;
      }
      ItemFields f;
      if (!ItemForm(con, f, exercise, "NEW ITEM")) continue;
      chart.items.push_back(JoinItemLine(f));
      if (!SaveChart(s, chart, confirmed)) {
        chart.items.pop_back();
        continue;
      }
      // Set only after the write went through; a refused item leaves the bar where it was.
      current = static_cast<int>(chart.items.size()) - 1;
    }
  }
  CloseWindow(con);
}

}  // namespace velt
