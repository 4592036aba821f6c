/*
 * Shows the user's custom charts as a list, with the exercise chart on the row after the last of
 * them. RunIndexScreen loops: it draws s.index, reads a key and hands the marked row to a helper.
 * The helpers that add, rename, remove or move a chart change s.index in memory first and then
 * call SaveIndex. SaveIndex returns false when the user declines the write, so each of them keeps
 * what it needs to put the old state back. AddChartToIndex stands apart from AddChart because the
 * recipe and meal screens also need a new chart without opening it for editing.
 */
#include "velt/dishkit/indexscreen.h"

#include <algorithm>

#include "velt/dishkit/chartfile.h"
#include "velt/dishkit/chartscreen.h"
#include "velt/dishkit/recipescreen.h"
#include "velt/lib/display.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"

namespace velt {

namespace {

constexpr int kWinTop = 1, kWinLeft = 6, kWinRows = 24, kWinCols = 70;
constexpr int kFirstRow = 3;  // screen row of the first chart
constexpr int kTitleWidth = 42;

std::string FileOf(const DishkitState& s, const IndexEntry& e) { return CustomChartFile(e.stem, s.Extension); }

// current runs from 0 to n, not n - 1: with 3 charts, 0 to 2 are charts and 3 is the exercise
// chart, whose bar falls on screen row 3 + 3 = 6.
void DrawIndex(DishkitState& s, int current) {
  Console& con = s.con;
  int attr = NewestWindow(con).attr;
  int n = static_cast<int>(s.index.entries.size());
  QPRINT(con, 2, kWinLeft + 1, PadText("    TITLE                                        FILE", kWinCols - 2), attr);
  // Rows 3 to 23: the 20 charts and the exercise chart; row 24 is the frame.
  for (int r = 0; r <= kMaxCustomCharts; ++r) {
    std::string text;
    if (r < n) {
      const IndexEntry& e = s.index.entries[static_cast<size_t>(r)];
      text = " " + std::string(1, static_cast<char>('A' + r)) + "  " + PadText(ShowCommas(e.title), kTitleWidth) + " " +
             UpperCase(FileOf(s, e));
    } else if (r == n) {
      text = "    " + PadText("Exercise (your own exercise chart)", kTitleWidth) + " " +
             UpperCase(CustomExerciseFile(s.Extension));
    } else if (r == n + 1 && n == 0) {
      text = "    No custom charts yet: A adds one.";
    }
    // Rows past the end of the list are printed too, as blanks, so nothing of a longer list stays
    // on the screen after a chart is removed.
    QPRINT(con, kFirstRow + r, kWinLeft + 1, PadText(text, kWinCols - 2), attr);
  }
  QATTR(con, kFirstRow + current, kWinLeft + 1, 1, kWinCols - 2, MakeAttr(0, 7));
  ParkCursor(con);
}

// The title and file stem of a chart, typed in a window; false for Esc.
bool ChartNameForm(DishkitState& s, std::string& title, std::string& stem, const std::string& caption,
                   const std::string& skipStem) {
  // title and stem carry the offered values in and the accepted ones out. They are set only at the
  // end, so Esc in either field leaves the caller's strings as they were.
  Console& con = s.con;
  constexpr int top = 8, left = 10, cols = 62;
  OpenWindow(con, top, left, 9, cols, PairAttr(con, 0, 6), 2, 2, 0);
  WriteTitle(con, 2, "[ " + caption + " ]");
  WriteTitle(con, 5, "[ <ENTER> accept   <ESC> cancel ]");
  WriteInWindow(con, 2, 2, "Title:");
  WriteInWindow(con, 4, 2, "File name:");
  WriteInWindow(con, 4, 23, "." + s.Extension + "   (A-Z, 0-9 and _)");
  auto message = [&](const std::string& m) { WriteInWindow(con, 6, 2, PadText(m, cols - 4)); };
  message("");
  std::string t = title, st = stem;
  for (;;) {
    SetTextPair(con, 7, 1);
    std::string typed;
    if (EditText(con, top + 2, left + 13, kMaxTitleLength, typed, t)) {
      CloseWindow(con);
      return false;
    }
    t = TrimBlanks(typed);
    if (std::string p = TitleProblem(t); !p.empty()) {
      message(p);
      continue;
    }
    // An empty stem is filled from the letters and digits of the title, up to kMaxStemLength:
    // "Pies 2" offers PIES2. A rename arrives with a stem, so its present file name is offered
    // instead.
    if (st.empty()) {
      for (char c : UpperCase(t))
        if (((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) && st.size() < static_cast<size_t>(kMaxStemLength)) st += c;
    }
    message("");
    // A bad file name is asked for again by itself; the title has passed its check by now and is
    // not typed a second time.
    for (;;) {
      SetTextPair(con, 7, 1);
      if (EditOfferedText(con, top + 4, left + 13, kMaxStemLength, typed, st)) {
        CloseWindow(con);
        return false;
      }
      st = StemOfTyped(typed);
      std::string p = StemProblem(st, s.index, skipStem);
      if (p.empty()) break;
      message(p);
    }
    CloseWindow(con);
    title = t;
    stem = st;
    return true;
  }
}

}  // namespace

// stem comes before title here, while ChartNameForm takes title first. Both are strings, so a
// swapped call would still compile. A false result means the index is as it was before.
bool AddChartToIndex(DishkitState& s, std::string& stem, std::string& title) {
  Console& con = s.con;
  if (static_cast<int>(s.index.entries.size()) >= kMaxCustomCharts) {
    Tell(con, {"Your index holds 20 charts, as many as the menu shows."});
    return false;
  }
  // A refused or declined file name leads back to the form, which then offers the title and stem
  // as last accepted.
  for (;;) {
    if (!ChartNameForm(s, title, stem, "NEW CHART", "")) return false;
    std::string file = CustomChartFile(stem, s.Extension);
    std::string probe = file;
    bool created = false;
    if (FileExists(probe)) {
      // A food chart already on disk may be listed with its contents untouched, if the user
      // agrees. A file of another kind is refused, since the chart editor would be opened on it.
      if (!IsFoodChartFile(file)) {
        Tell(con, {UpperCase(file) + " is already here and is no food chart.", "Please choose another file name."});
        continue;
      }
      if (!Ask(con, {UpperCase(file) + " is already here.", "List it in your index as it is?"})) continue;
    } else {
      // The chart file is written before the entry is added. If this write throws, the index holds
      // no entry for a chart that was not made.
      ChartFile chart;
      chart.fileName = file;
      chart.header = NewChartHeader(title);
      SaveChartFile(chart);
      created = true;
    }
    s.index.entries.push_back({stem, StoreCommas(title)});
    if (!SaveIndex(s)) {
      s.index.entries.pop_back();
      // created tells a file made in this call from one the user already had; only the former is
      // removed again.
      if (created) RemoveFile(file);
      return false;
    }
    return true;
  }
}

namespace {

void AddChart(DishkitState& s, int& current) {
  std::string title, stem;
  if (!AddChartToIndex(s, stem, title)) return;
  // The new entry was appended, so it is the last one; the bar stands on it when the editor
  // closes.
  current = static_cast<int>(s.index.entries.size()) - 1;
  EditChart(s, CustomChartFile(stem, s.Extension), title, false);
}

void RenameChart(DishkitState& s, int current) {
  Console& con = s.con;
  // e refers to the entry itself, so the assignments further down change the index. title and stem
  // are working copies for the form, and the present stem is also passed as the one to skip in the
  // check against the index.
  IndexEntry& e = s.index.entries[static_cast<size_t>(current)];
  std::string title = ShowCommas(e.title), stem = e.stem;
  if (!ChartNameForm(s, title, stem, "RENAME CHART", e.stem)) return;
  // The whole entry is copied before any change, because a declined write has to restore both
  // title and stem.
  IndexEntry before = e;
  std::string oldFile = FileOf(s, e), newFile = CustomChartFile(stem, s.Extension);
  bool moved = false;
  // Stems that differ only in case count as the same file: from "soups" to "SOUPS" the entry
  // changes but no file is renamed.
  if (UpperCase(stem) != UpperCase(e.stem)) {
    std::string probe = newFile;
    if (FileExists(probe)) {
      Tell(con, {UpperCase(newFile) + " is already here;", "the chart keeps its file name."});
      // Only the file name falls back to the old one; the new title is still saved below.
      stem = e.stem;
    } else {
      std::string old = oldFile;
      // A chart listed without a file on disk has nothing to rename, so only its entry changes.
      // moved records whether there is a file name to turn back.
      if (FileExists(old)) {
        RenameFile(oldFile, newFile);
        moved = true;
      }
    }
  }
  e.title = StoreCommas(title);
  e.stem = stem;
  if (!SaveIndex(s)) {
    if (moved) RenameFile(newFile, oldFile);
    s.index.entries[static_cast<size_t>(current)] = before;
  }
}

void RemoveChart(DishkitState& s, int current) {
  Console& con = s.con;
  // This is a copy, not a reference: the entry is erased below, yet it is needed again if the
  // write is declined.
  IndexEntry e = s.index.entries[static_cast<size_t>(current)];
  std::string file = FileOf(s, e);
  if (!Ask(con, {"Remove " + ShowCommas(e.title) + " from your index?"})) return;
  std::string probe = file;
  // Both questions are asked before anything changes, and the second only if the file exists. The
  // file is deleted last, after the index is written, so a declined write keeps both entry and
  // file.
  bool deleteFile = FileExists(probe) && Ask(con, {"Delete its file " + UpperCase(file) + " too?"});
  s.index.entries.erase(s.index.entries.begin() + current);
  if (!SaveIndex(s)) {
    s.index.entries.insert(s.index.entries.begin() + current, e);
    return;
  }
  if (deleteFile) RemoveFile(file);
}

void MoveChart(DishkitState& s, int& current, int by) {
  // by is -1 or 1. The exercise row is no entry and cannot be swapped with: with 3 charts, moving
  // chart 2 down gives to = 3, and nothing happens.
  int to = current + by;
  if (to < 0 || to >= static_cast<int>(s.index.entries.size())) return;
  std::swap(s.index.entries[static_cast<size_t>(current)], s.index.entries[static_cast<size_t>(to)]);
  if (!SaveIndex(s)) {
    std::swap(s.index.entries[static_cast<size_t>(current)], s.index.entries[static_cast<size_t>(to)]);
    return;
  }
  // The bar follows the chart it moved, so pressing U or D again moves the same chart on.
  current = to;
}

}  // namespace

void RunIndexScreen(DishkitState& s) {
  Console& con = s.con;
  OpenWindow(con, kWinTop, kWinLeft, kWinRows, kWinCols, PairAttr(con, 5, 1), 2, 0, 0);
  WriteTitle(con, 2, "[ DISHKIT: CUSTOM FOOD CHARTS FOR " + s.UserName + " ]");
  WriteTitle(con, 5, "[ <ENTER> edit  A add  N rename  U/D  R del  K recipes  M meal  F1 ]");
  // This notice appears once, on entry. SaveIndex asks for consent separately before the first
  // write.
  if (s.index.unreadable > 0)
    Tell(con, {s.index.fileName + " holds " + std::to_string(s.index.unreadable) +
                   " line(s) that name no chart the menu shows.",
               "They are kept as they are."});
  int current = 0;
  for (;;) {
    int n = static_cast<int>(s.index.entries.size());
    // The number of entries can change in any pass. After the last of 3 charts is removed, current
    // is 2 and n is 2, so the bar stands on the exercise row.
    current = std::clamp(current, 0, n);
    DrawIndex(s, current);
    KeyPair k = WaitForAnyKeyOrMouse(con);
    // False on the exercise row, which has no entry in s.index; the commands that need an entry
    // are skipped there.
    bool onChart = current < n;
    if (k.key == keys::Esc) break;
    // A key of 0 means a key without a character, told apart by its scan code. Up and Down wrap
    // around through the exercise row.
    if (k.key == 0) {
      switch (k.scan) {
        case keys::Up: current = current == 0 ? n : current - 1; break;
        case keys::Down: current = current == n ? 0 : current + 1; break;
        case keys::Home: case keys::PgUp: current = 0; break;
        case keys::End: case keys::PgDn: current = n; break;
        case keys::Del: if (onChart) RemoveChart(s, current); break;
        case keys::F1:
          ShowHelpWindow(con, {"Your charts appear in the calorie counter's custom chart",
                               "menu, in this order, with your exercise chart after them.",
                               "",
                               "Enter or E  edit the marked chart's items",
                               "A           add a chart (at most 20)",
                               "N           rename the marked chart (title, file name)",
                               "U / D       move the marked chart up / down",
                               "R or Del    remove the marked chart from the index",
                               "K           your recipes: a dish counted as one item",
                               "M           save a counted day, or part of it, as a meal chart",
                               "Esc         back to the main menu"});
          break;
        default: break;
      }
      continue;
    }
    // Letters are folded to upper case, so one case label serves both; Enter passes through the
    // same switch.
    switch (UpperCase(std::string(1, static_cast<char>(k.key)))[0]) {
      case keys::Enter:
      case 'E':
        if (onChart) {
          const IndexEntry& e = s.index.entries[static_cast<size_t>(current)];
          EditChart(s, FileOf(s, e), ShowCommas(e.title), false);
        } else {
          EditChart(s, CustomExerciseFile(s.Extension), "Exercise", true);
        }
        break;
      case 'A': AddChart(s, current); break;
      case 'N': if (onChart) RenameChart(s, current); break;
      case 'U': if (onChart) MoveChart(s, current, -1); break;
      case 'D': if (onChart) MoveChart(s, current, 1); break;
      case 'R': if (onChart) RemoveChart(s, current); break;
      case 'K': RunRecipeList(s); break;
      case 'M': RunMealScreen(s); break;
      default: break;
    }
  }
  CloseWindow(con);
}

}  // namespace velt
