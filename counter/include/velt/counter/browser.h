// The food list browser: one food table shown as pages of 15 items under a
// light bar, with the verbose panel, the help window and tagging.  The list
// editor runs the same browser on its working file "EDIT"; the file
// management entry of the menus passes through it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "velt/counter/runstate.h"
#include "velt/lib/itemline.h"

namespace velt {

inline constexpr int kPageLines = 15;
// Screen row of bar line 1; line l stands on row kFirstItemRow - 1 + l.
inline constexpr int kFirstItemRow = 8;
// The bottom frame line of the list, where the scale factor is asked for.
inline constexpr int kPromptRow = 23;

// The file name that selects the list editor, and the one that hands over
// to file management.
inline constexpr const char* kEditFile = "EDIT";
inline constexpr const char* kFileManagementEntry = "FM";

// The state of one browse.
struct BrowseState {
  std::string fileName;
  bool editorMode = false;
  std::vector<std::string> items;  // the item store, item k at index k - 1
  int pageCount = 1;               // P
  int lastPageCount = 0;           // L, the items on page P
  int page = 1, line = 1;          // the light bar
  int drawnPage = 0, drawnLine = 0;
  std::array<ItemFields, kPageLines> rows{};  // fields of the current page's rows
  bool verbose = false;

  int ItemCount() const { return static_cast<int>(items.size()); }
  // The number of the item on a page's line (15 x page - 15 + line).
  static int ItemNumber(int page, int line) { return kPageLines * page - kPageLines + line; }
  // The item line on a page's line; empty beyond the last item.
  std::string ItemAt(int onPage, int onLine) const;
};

// Runs the browser on a chart file until the user quits.  "EDIT" runs the
// list editor on the day's list, "FM" runs file management.  A chart the
// file test does not find returns at once, showing nothing.
void BrowseChart(CounterState& st, std::string fileName);

}  // namespace velt
