/*
 * Runs a menu whose items are picked with the arrow keys and Enter or by letter, and repaints
 * single backdrop rows. The items are drawn into the newest window, so that window must be open
 * before RunLetterMenu is called. A loop then takes keys until an item is chosen, Esc is pressed
 * or, in the two chart menus, a search has been run. The choice is returned and also kept in the
 * menu, where the next run looks first for the bar's starting place.
 */
#include "chartmenu.h"

#include <string_view>

#include "input.h"
#include "search.h"
#include "windows.h"

namespace velt {

namespace {

// Columns of the letter menu's items and bar within the newest window.
constexpr int kItemColumn = 6;

bool IsChartMenu(const std::string& identity) {
  return identity == kFoodChartMenuId || identity == kCustomChartMenuId;
}

// The letters of a menu: the item of letter i of `letters` is i + 1.
std::string_view LettersOf(const std::string& identity) {
  if (identity == kFoodChartMenuId) return "ABCDEFGHIJKLMNOPQRST";
  if (identity == kCustomChartMenuId) return "ABCDEFGHIJKLMNOPQRSTUV";
  if (identity == kFileManagementMenuId) return "SCEPRX";
  if (identity == kPrintQuestionId) return "YN";
  if (identity == kOldDateMenuId) return "ABCDEFGHIJKLMN";
  return "";
}

// Search, browse what was found, search again, until the user cancels.
void RunSearchLoop(CounterState& st) {
  for (;;) {
    SearchOutcome found = SearchCharts(st);
    if (found.key.empty()) return;
    RepaintRow(st, 24);
  }
}

}  // namespace

// Returns 0 when the key picks nothing. In "SCEPRX" the key e is folded to E and found at index 2,
// which makes it item 3.
int LetterMenuItemOf(const std::string& identity, unsigned char key) {
  if (key >= 'a' && key <= 'z') key = static_cast<unsigned char>(key - 'a' + 'A');
  std::string_view letters = LettersOf(identity);
  std::size_t at = letters.find(static_cast<char>(key));
  return at == std::string_view::npos || key == 0 ? 0 : static_cast<int>(at) + 1;
}

LetterMenuResult RunLetterMenu(CounterState& st, LetterMenu& menu) {
  Console& con = st.con;
  const WindowEntry w = NewestWindow(con);
  const int count = static_cast<int>(menu.items.size());
  LetterMenuResult result;
  for (int i = 1; i <= count; ++i)
    QPRINT(con, w.row + i, w.col + kItemColumn, menu.items[static_cast<std::size_t>(i - 1)], w.attr);
  // An empty menu has to leave here, because the bar below would otherwise start on item 1, which
  // has no row.
  if (count == 0) {
    menu.previousChoice = 0;
    return result;
  }
  auto valid = [&](int item) { return item >= 1 && item <= count; };
  int item = valid(menu.previousChoice) ? menu.previousChoice : valid(menu.startItem) ? menu.startItem : 1;
  auto mark = [&](int attr) { QATTR(con, w.row + item, w.col + 1, 1, w.cols - 2, attr); };
  for (;;) {
    mark(MakeAttr(0, 7));
    ParkCursor(con);
    KeyPair k = WaitForAnyKeyOrMouse(con);
    // The bar comes off while item still names its row; once item has changed, mark would restore
    // the wrong row.
    mark(w.attr);
    if (k.key == 0) {
      switch (k.scan) {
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
    if ((k.key == '?' || k.key == '[') && IsChartMenu(menu.identity)) {
      RunSearchLoop(st);
      result.searched = true;
      break;
    }
    int lettered = LetterMenuItemOf(menu.identity, k.key);
    // A menu can hold fewer items than its identity has letters: with 5 items, G gives 7 and is
    // ignored.
    if (valid(lettered)) {
      result.item = lettered;
      result.byLetter = true;
      break;
    }
  }
  // Esc and a search arrive here too, with result.item still at its initial value, so they also
  // overwrite the earlier choice.
  menu.previousChoice = result.item;
  return result;
}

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
  // A number outside the 13 table entries keeps colours 0 on 0.
  if (b >= 0 && b <= 12) c = st.con.MonoColors ? kMono[b] : kColour[b];
  QFILL(st.con, row, 1, 1, kScreenCols, kShade, MakeAttr(c.fg, c.bg));
}

}  // namespace velt
