/*
 * Runs a list in its own window until Enter or Esc: each round scrolls just far enough to show the
 * current item, draws the rows, lays the bar and waits for a key. The helpers find the list as the
 * newest window, so a help or preview callback must close whatever it opens before it returns.
 */
#include "velt/toolbox/picklist.h"

#include <algorithm>

#include "velt/lib/display.h"
#include "velt/lib/input.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"

namespace velt {

namespace {

constexpr const char* kCaption = "[ <ENTER> choose  <ESC> back  F1 help ]";
// Wide enough for the caption.
constexpr int kLeastCols = 44;

// Between 1 and shownRows, and no more than there are items: 3 items with shownRows 10 give 3
// rows, in a window 5 rows high.
int Shown(const PickList& l) { return std::max(1, std::min(l.shownRows, static_cast<int>(l.items.size()))); }

void OpenList(Console& con, const PickList& l) {
  OpenWindow(con, l.row, l.col, Shown(l) + 2, std::max(l.cols, kLeastCols), PairAttr(con, 0, 3), 2, 2, 0);
  if (!l.title.empty()) WriteTitle(con, 2, "[ " + l.title + " ]");
  WriteTitle(con, 5, kCaption);
}

void DrawRows(Console& con, const PickList& l, int top) {
  const WindowEntry& w = NewestWindow(con);
  int width = w.cols - 4;
  for (int i = 0; i < Shown(l); ++i) {
    int k = top + i;
    std::string text = k < static_cast<int>(l.items.size()) ? LeftText(l.items[static_cast<size_t>(k)], width) : "";
    text.resize(static_cast<size_t>(width), ' ');
    QPRINT(con, w.row + 1 + i, w.col + 2, text, w.attr);
  }
  // Marks that tell more items stand above or below.
  QPRINT(con, w.row + 1, w.col + w.cols - 2, top > 0 ? "\x18" : " ", w.attr);
  QPRINT(con, w.row + Shown(l), w.col + w.cols - 2,
         top + Shown(l) < static_cast<int>(l.items.size()) ? "\x19" : " ", w.attr);
}

}  // namespace

int RunPickList(Console& con, PickList& l) {
  int n = static_cast<int>(l.items.size());
  if (n == 0) return -1;
  l.current = std::clamp(l.current, 0, n - 1);
  // Starts with the current item on the last shown row if enough items precede it: with 25 items
  // and 10 rows, current 14 gives top 5 and current 3 gives top 0.
  int top = std::clamp(l.current - Shown(l) + 1, 0, std::max(0, n - Shown(l)));
  OpenList(con, l);
  for (;;) {
    if (l.current < top) top = l.current;
    if (l.current >= top + Shown(l)) top = l.current - Shown(l) + 1;
    DrawRows(con, l, top);
    // Fetched anew each round, because a preview closes the window and opens another.
    const WindowEntry& w = NewestWindow(con);
    int barRow = w.row + 1 + l.current - top;
    QATTR(con, barRow, w.col + 1, 1, w.cols - 2, MakeAttr(0, 7));
    ParkCursor(con);
    KeyPair k = WaitForAnyKeyOrMouse(con);
    // The bar is one column wider on the left than the text DrawRows writes, so it must be taken
    // off here.
    QATTR(con, barRow, w.col + 1, 1, w.cols - 2, w.attr);
    if (k.key == keys::Enter) break;
    // Esc undoes no preview and leaves l.current where the bar stood; a caller with a preview
    // restores the screen itself.
    if (k.key == keys::Esc) {
      CloseWindow(con);
      return -1;
    }
    if (k.key != 0) continue;
    int moved = l.current;
    switch (k.scan) {
      case keys::Up: moved = l.current == 0 ? n - 1 : l.current - 1; break;
      case keys::Down: moved = l.current == n - 1 ? 0 : l.current + 1; break;
      case keys::PgUp: moved = std::max(0, l.current - Shown(l)); break;
      case keys::PgDn: moved = std::min(n - 1, l.current + Shown(l)); break;
      case keys::Home: moved = 0; break;
      case keys::End: moved = n - 1; break;
      case keys::F1:
        if (l.help) l.help(l.current);
        continue;
      default: continue;
    }
    if (moved == l.current) continue;
    l.current = moved;
    if (l.preview) {
      CloseWindow(con);
      l.preview(l.current);
      OpenList(con, l);
    }
  }
  CloseWindow(con);
  return l.current;
}

}  // namespace velt
