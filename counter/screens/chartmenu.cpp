/*
 * Runs the menus from which a food chart is opened. FoodChartMenu picks the custom or the standard
 * menu; each opens a window, fills a LetterMenu and passes it to RunLetterMenu, which draws the
 * items in the newest window and waits for a choice. The result names an item, a finished search
 * or a wish for the standard charts, and the menu acts on it and draws itself again. st.LastChoice
 * is shared by both menus and carries the selected row from one drawing to the next, with 0 for
 * none. The window must therefore be opened before RunLetterMenu and closed by the caller.
 */
#include "velt/counter/chartmenu.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "velt/charts/customcharts.h"
#include "velt/counter/browser.h"
#include "velt/counter/searchwindow.h"
#include "velt/lib/display.h"
#include "velt/lib/errors.h"
#include "velt/lib/input.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"

namespace velt {

namespace {

// Columns of the letter menu's items and bar within the newest window.
constexpr int kItemColumn = 6;

// Only these two menus take ? and [ as search keys; in the others RunLetterMenu passes them on to
// the letter lookup, where they match nothing.
bool IsChartMenu(const std::string& identity) {
  return identity == kFoodChartMenuId || identity == kCustomChartMenuId;
}

// The letters of a menu: the item of letter i of `letters` is i + 1.
std::string_view LettersOf(const std::string& identity) {
  // Eighteen charts plus the list editor (S) and file management (T).
  if (identity == kFoodChartMenuId) return "ABCDEFGHIJKLMNOPQRST";
  // The user's charts come first and three fixed items follow, so with 19 charts those three take
  // T, U and V.
  if (identity == kCustomChartMenuId) return "ABCDEFGHIJKLMNOPQRSTUV";
  // The place in the string counts here, not the alphabet: S is item 1, C is item 2 and X is item
  // 6, which must agree with the Choice values of file management.
  if (identity == kFileManagementMenuId) return "SCEPRX";
  if (identity == kPrintQuestionId) return "YN";
  if (identity == kOldDateMenuId) return "ABCDEFGHIJKLMN";
  return "";
}

// Search, browse what was found, search again, until the user cancels.
void RunSearchLoop(CounterState& st) {
  for (;;) {
    SearchOutcome found = SearchCharts(st);
    // An empty key is the sign of a cancelled search; a search that merely left no result file
    // goes round again.
    if (found.key.empty()) return;
    if (!found.resultFile.empty() && FileExists(found.resultFile)) BrowseChart(st, found.resultFile);
    RepaintRow(st, 24);
  }
}

// The standard menu: item texts and the charts they open (items 1 to 18).
struct Category {
  const char* text;
  const char* file;
};
// The order is binding: item i opens entry i - 1, the letter in each text must match its position,
// and the exercise chart must stay last because ExerciseChartOf takes the last entry.
constexpr Category kCategories[] = {
    {"A  Beverages", "bev.dat"},
    {"B  Dairy and Eggs", "dairy.dat"},
    {"C  Fast Foods", "fast.dat"},
    {"D  Fish and Seafood", "fish.dat"},
    {"E  Fruits", "fruit.dat"},
    {"F  Grain Products", "grain.dat"},
    {"G  Meals and Entrees", "mixed.dat"},
    {"H  Meats - Beef, Veal & Lamb", "meats.dat"},
    {"I  Nuts, Nut Products, and Seeds", "nuts.dat"},
    {"J  Oils, Fats, Spreads and Dressings", "oilsfat.dat"},
    {"K  Pork", "pork.dat"},
    {"L  Poultry", "poultry.dat"},
    {"M  Sauces, Condiments, and Gravies", "sauce.dat"},
    {"N  Sausage and Luncheon Meats", "sausage.dat"},
    {"O  Soups", "soup.dat"},
    {"P  Sugars and Sweets", "sugar.dat"},
    {"Q  Vegetables and Vegetable Products", "veget.dat"},
    {"R  Exercise", "exercise.dat"},
};
constexpr int kChartItems = static_cast<int>(std::size(kCategories));
constexpr int kEditItem = kChartItems + 1;
constexpr int kFileManagementItem = kChartItems + 2;

constexpr const char* kSearchTitle = "[ Press ? or [ for search, or <ESC> to quit ]";

void DrawDateLine(CounterState& st, const std::string& label) {
  Console& con = st.con;
  SetTextPair(con, 0, 2);
  // Blanks the field first, so that a longer text written earlier leaves no tail behind the new
  // one.
  PrintAt(con, 1, 1, std::string(19, ' '));
  PrintAt(con, 1, 1, label + st.CounterDate);
}

void ShowMemoryFigures(CounterState& st) {
  if (st.ShowMemory) ShowFreeMemoryBox(st.con);
}

// Browses a chart, the list editor ("EDIT") or file management ("FM").  A
// chart that is not there is said on the status line as the menu comes
// back, so that the choice is not taken silently.
void Browse(CounterState& st, const std::string& fileName) {
  // The list editor and file management are entries without a chart, so they are exempt from the
  // missing-file check.
  bool chart = fileName != kEditFile && fileName != kFileManagementEntry;
  bool missing = chart && !FileExists(fileName.c_str());
  BrowseChart(st, fileName);
  RepaintRow(st, 24);
  // Written after RepaintRow, which would otherwise wipe the message off row 24.
  if (missing) QPRINTC(st.con, 24, 1, kScreenCols, " The chart " + UpperCase(fileName) + " is not here. ", PairAttr(st.con, 7, 1));
}

// The inner loop keeps one window open over any number of browses; the outer loop opens it anew
// after a search.
void StandardChartMenu(CounterState& st) {
  Console& con = st.con;
  DrawDateLine(st, " Today is ");
  for (;;) {
    OpenWindow(con, 2, 20, 22, 50, PairAttr(con, 4, 4), 2, 2, 0);
    WriteTitle(con, 2, "[ FOOD CHARTS ]");
    WriteTitle(con, 5, kSearchTitle);
    bool searched = false;
    while (!searched) {
      // Built anew on each pass, so that the mark starts on the item chosen last, or on item 1
      // when there is none.
      LetterMenu menu{kFoodChartMenuId, {}, st.LastChoice > 0 ? st.LastChoice : 1, 0};
      for (const Category& c : kCategories) menu.items.emplace_back(c.text);
      menu.items.push_back("S  Edit Calorie Counter List for " + st.UserName);
      menu.items.emplace_back("T  File Management Selections");
      LetterMenuResult r = RunLetterMenu(st, menu);
      ShowMemoryFigures(st);
      if (r.searched) {
        searched = true;
        continue;
      }
      if (r.item == 0) {
        st.LastChoice = 0;
        CloseWindow(con);
        return;
      }
      st.LastChoice = r.item;
      if (r.item <= kChartItems) Browse(st, kCategories[r.item - 1].file);
      else if (r.item == kEditItem) Browse(st, kEditFile);
      else if (r.item == kFileManagementItem) Browse(st, kFileManagementEntry);
    }
    CloseWindow(con);
    // Reached only after a search: the new window starts on its first item.
    st.LastChoice = 0;
  }
}

// The user's own exercise chart, or the shipped one while he has none, so
// that exercise can always be logged.
std::string ExerciseChartOf(const std::string& extension) {
  std::string own = CustomExerciseFile(extension);
  return FileExists(own) ? own : kCategories[kChartItems - 1].file;
}

// The menu of a user's own charts; it is built anew around every browse.
void CustomChartMenu(CounterState& st) {
  Console& con = st.con;
  // Read once per stay, so the item numbers below keep their meaning until the menu is left.
  CustomChartList list = LoadCustomCharts(st.UserName);
  const int nc = static_cast<int>(list.charts.size());
  DrawDateLine(st, " Date: ");
  for (;;) {
    // The height is nc charts, three fixed items and two frame rows.
    OpenWindow(con, 1, 17, 5 + nc, 50, PairAttr(con, 4, 4), 2, 2, 0);
    WriteTitle(con, 2, "[ CUSTOM FOOD CHARTS FOR " + st.UserName + " ]");
    WriteTitle(con, 5, kSearchTitle);
    LetterMenu menu{kCustomChartMenuId, {}, st.LastChoice > 0 ? st.LastChoice : 1, 0};
    // Character 64 comes just before 'A', so item 1 gets A; with four charts Exercise is E, the
    // list editor F and file management G.
    auto letter = [&](int i) { return std::string(1, static_cast<char>(64 + i)); };
    for (int i = 1; i <= nc; ++i) menu.items.push_back(letter(i) + "  " + list.charts[static_cast<std::size_t>(i - 1)].title);
    menu.items.push_back(letter(nc + 1) + "  Exercise");
    menu.items.push_back(letter(nc + 2) + "  Edit Calorie Counter List for " + st.UserName);
    menu.items.push_back(letter(nc + 3) + "  File Management Selections");
    LetterMenuResult r = RunLetterMenu(st, menu);
    ShowMemoryFigures(st);
    if (r.searched) {
      CloseWindow(con);
      st.LastChoice = 0;
      continue;
    }
    if (r.standardCharts) {
      // The standard menu keeps its own last choice and searches the
      // standard charts; its Esc comes back here, on the item left.
      CloseWindow(con);
      int custom = st.LastChoice;
      st.LastChoice = 0;
      st.StandardChartsOpen = true;
      StandardChartMenu(st);
      st.StandardChartsOpen = false;
      st.LastChoice = custom;
      // The standard menu has put its own label on row 1, so this one is restored.
      DrawDateLine(st, " Date: ");
      continue;
    }
    if (r.item == 0) {
      st.LastChoice = 0;
      CloseWindow(con);
      return;
    }
    // Stored before the browse, because the next pass builds the menu from it.
    st.LastChoice = r.item;
    if (r.item <= nc) Browse(st, CustomChartFile(list.charts[static_cast<std::size_t>(r.item - 1)].stem, list.extension));
    else if (r.item == nc + 1) Browse(st, ExerciseChartOf(list.extension));
    else if (r.item == nc + 2) Browse(st, kEditFile);
    else Browse(st, kFileManagementEntry);
    CloseWindow(con);
  }
}

}  // namespace

// Gives the item number of a letter in either case, or 0 if the menu does not use it. In the file
// management menu 'c' becomes 'C', is found at index 1 and gives item 2.
int LetterMenuItemOf(const std::string& identity, unsigned char key) {
  if (key >= 'a' && key <= 'z') key = static_cast<unsigned char>(key - 'a' + 'A');
  std::string_view letters = LettersOf(identity);
  std::size_t at = letters.find(static_cast<char>(key));
  return at == std::string_view::npos || key == 0 ? 0 : static_cast<int>(at) + 1;
}

// Returns item 0 for Esc, for an empty menu, and when searched or standardCharts is set, so
// callers test those flags before they take 0 as leaving. byLetter tells a letter key from Enter.
LetterMenuResult RunLetterMenu(CounterState& st, LetterMenu& menu) {
  Console& con = st.con;
  const WindowEntry w = NewestWindow(con);
  const int count = static_cast<int>(menu.items.size());
  LetterMenuResult result;
  // An item stops at the frame: a custom chart's title comes from a file.
  const long itemWidth = std::max(w.cols - kItemColumn - 1, 0);
  // Item i stands on row i inside the frame. A window 50 columns wide leaves 43 for the text.
  for (int i = 1; i <= count; ++i)
    QPRINT(con, w.row + i, w.col + kItemColumn, LeftText(menu.items[static_cast<std::size_t>(i - 1)], itemWidth), w.attr);
  // Without items there is nothing to mark, and the movement keys below rely on at least one.
  if (count == 0) {
    menu.previousChoice = 0;
    return result;
  }
  auto valid = [&](int item) { return item >= 1 && item <= count; };
  // The previous choice goes before the start item, and either counts only if it is within the
  // present menu.
  int item = valid(menu.previousChoice) ? menu.previousChoice : valid(menu.startItem) ? menu.startItem : 1;
  // Recolours the row of the current item between the side frames and leaves its text alone. It
  // reads item at the time of the call, so the old row must be unmarked before item changes.
  auto mark = [&](int attr) { QATTR(con, w.row + item, w.col + 1, 1, w.cols - 2, attr); };
  for (;;) {
    mark(MakeAttr(0, 7));
    ParkCursor(con);
    KeyPair k = WaitForAnyKeyOrMouse(con);
    mark(w.attr);
    // Key 0 announces a key without a character; its scan code tells which one.
    if (k.key == 0) {
      switch (k.scan) {
        // Moving past either end wraps round to the other.
        case keys::Up: item = item == 1 ? count : item - 1; break;
        case keys::Down: item = item == count ? 1 : item + 1; break;
        case keys::End: case keys::PgDn: item = count; break;
        case keys::Home: case keys::PgUp: item = 1; break;
        default: break;
      }
      continue;
    }
    if (k.key == keys::Enter) {
      result.item = item;
      break;
    }
    if (k.key == keys::Esc) break;
    // The search runs while the menu's window is still open; the caller closes and redraws it
    // afterwards.
    if ((k.key == '?' || k.key == '[') && IsChartMenu(menu.identity)) {
      RunSearchLoop(st);
      result.searched = true;
      break;
    }
    if (k.key == kStandardChartsKey && menu.identity == kCustomChartMenuId) {
      result.standardCharts = true;
      break;
    }
    int lettered = LetterMenuItemOf(menu.identity, k.key);
    // A letter may belong to the menu's alphabet and still lie beyond its items: with seven items,
    // H is ignored.
    if (valid(lettered)) {
      result.item = lettered;
      result.byLetter = true;
      break;
    }
  }
  menu.previousChoice = result.item;
  return result;
}

// Fills a whole row with the backdrop's pattern, which also removes any message standing there.
void RepaintRow(CounterState& st, int row) {
  struct Colours {
    int fg, bg;
  };
  // Backdrops 0..12 (8 has none of its own), monochrome and colour.
  static constexpr Colours kMono[13] = {{0, 0}, {0, 0},  {7, 7}, {7, 0}, {0, 7}, {15, 0}, {15, 7},
                                        {0, 0}, {0, 0},  {0, 0}, {0, 0}, {0, 0}, {0, 0}};
  static constexpr Colours kColour[13] = {{0, 0}, {1, 1},  {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6},
                                          {7, 7}, {0, 0},  {14, 1}, {1, 0}, {4, 7}, {3, 4}};
  Colours c{0, 0};
  int b = st.BackdropNumber;
  // A backdrop number outside the tables keeps colours 0 on 0.
  if (b >= 0 && b <= 12) c = st.con.MonoColors ? kMono[b] : kColour[b];
  QFILL(st.con, row, 1, 1, kScreenCols, kShade, MakeAttr(c.fg, c.bg));
}

// The user's index file decides: with one he gets his own charts first, and the standard menu can
// still be reached from there.
void FoodChartMenu(CounterState& st) {
  std::string index = UserIndexName(st.UserName);
  if (FileExists(index)) CustomChartMenu(st);
  else StandardChartMenu(st);
}

}  // namespace velt
