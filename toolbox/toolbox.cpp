/*
 * Draws a status window and a menu window, then runs the chosen utility and comes back to the menu
 * until Esc, the exit item or a user switch ends the loop. The hand-over must be filled before
 * RunToolbox starts, since the user name and the first settings come from it. The utilities change
 * s.settings or files, and the status lines are written again after each one. The drawing
 * functions are shared with the display utility, which uses them for its live previews.
 */
#include "velt/toolbox/toolbox.h"

#include <algorithm>
#include <iterator>

#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/notices.h"
#include "velt/lib/text.h"
#include "velt/lib/weights.h"
#include "velt/toolbox/backups.h"
#include "velt/toolbox/settings.h"
#include "velt/toolbox/toolboxstate.h"

namespace velt {

namespace {

// The menu window and the status window under it.
constexpr int kMenuRow = 5, kMenuCol = 17, kMenuRows = 9, kMenuCols = 47;
// Four status lines and two border rows make 6; the menu's 9 are its seven items and two border
// rows.
constexpr int kStatusRow = 16, kStatusCol = 17, kStatusRows = 6, kStatusCols = 47;

// Counts from 1 in the order of kItems and of the help texts, because 0 is what the menu gives for
// Esc. A new item needs a place in all three, a higher limit in HelpFor and one more menu row.
enum Item { kUser = 1, kMouse, kColours, kPrinter, kKilograms, kBackUps, kExit };

const char* const kItems[] = {
    "S  Select user",          "M  Mouse speed",
    "C  Colors and display type", "P  Printer",
    "K  KGX: pounds or kilograms", "B  Back-ups and CSV export",
    "X  eXit to the main menu (or ESC)",
};

// The table is static, so the reference returned stays valid after the call. An item outside 1 to
// 7 gets the nearest text.
const std::vector<std::string>& HelpFor(int item) {
  static const std::vector<std::vector<std::string>> help = {
      {"Select user: pick a user who has files here, or choose \"New user...\"",
       "and type a first name (at most 8 letters; no comma).  The main menu",
       "then opens for that user, with that user's colours and printer."},
      {"Mouse speed: how long the program waits after each step the mouse",
       "makes.  Slower speeds make the pointer easier to steer one row at a",
       "time.  Normal is the speed every program uses without a setting."},
      {"Colors and display type: first the display type (the monochrome",
       "types use black and white), then the backdrop behind the windows.",
       "Each choice shows at once as the bar moves; <ENTER> keeps it,",
       "<ESC> goes back to what was set before."},
      {"Printer: the kind of printer (NONE, DOT for plain text, HP for PCL",
       "printers, PS for PostScript printers), then where the print service",
       "sends the calorie counter's reports (\"default\" is its default)."},
      {"KGX: switches between pounds and kilograms.  Weights are always",
       "stored in pounds; in kilogram mode they are shown and entered in",
       "kilograms (1 kg = 2.2 lb) in every program of VELTRAM."},
      {"Back-ups: a back-up keeps every file of yours in one file beside",
       "your data, named by the day it was made and a number; no back-up is",
       "ever written over.  A restore backs up your present files first, so",
       "it can itself be undone.  The CSV export writes your day records as",
       "a table a spreadsheet reads (<name>.csv)."},
      {"Back to the VELTRAM main menu."},
  };
  return help[static_cast<size_t>(std::clamp(item, 1, 7) - 1)];
}

std::string PrinterText(const DisplaySettings& d) {
  std::string dest = d.PrintDestination.empty() ? "default" : d.PrintDestination;
  return d.PrinterType + ", to " + dest;
}

void RunToolbox(ToolboxState& s) {
  Console& con = s.con;
  // The hand-over's values go in first, so they stand where there is no settings file to read.
  s.settings = s.handOver.display;
  ReadSettingsFile(s.handOver.UserName, s.settings);
  // Comes before the drawing, as the windows take their colours from the console when they are
  // opened.
  ApplyChosenSettings(con, s.handOver.UserName, s.settings);
  DrawToolboxScreen(s);
  int last = kUser;
  while (!s.leave) {
    LetterList menu;
    menu.items.assign(std::begin(kItems), std::end(kItems));
    // The menu is built anew each round; last puts the bar back on the utility just used.
    menu.current = last;
    menu.itemCol = 6;
    int choice;
    while ((choice = RunLetterList(con, menu)) == kLetterListHelp) ShowHelp(con, "Utilities", HelpFor(menu.current));
    if (choice == 0 || choice == kExit) break;
    last = choice;
    switch (choice) {
      case kUser: SelectUser(s); break;
      case kMouse: SelectMouseSpeed(s); break;
      case kColours: SelectDisplay(s); break;
      case kPrinter: SelectPrinter(s); break;
      case kKilograms: SwitchKilograms(s); break;
      case kBackUps: RunBackUpMenu(s); break;
      default: break;
    }
    // One call here covers every utility, including those that do not refresh the status
    // themselves.
    ShowToolboxStatus(s);
  }
}

}  // namespace

// Prints at fixed screen positions instead of through the newest window, which is the menu. Each
// line is cut and padded to 43 columns, so a shorter text wipes out a longer one before it;
// "pounds" is padded to the length of "kilograms" to keep the mouse speed in its column.
void ShowToolboxStatus(ToolboxState& s) {
  Console& con = s.con;
  int attr = PairAttr(con, 0, 3);
  auto line = [&](int r, const std::string& text) {
    std::string t = LeftText(text, kStatusCols - 4);
    t.resize(kStatusCols - 4, ' ');
    QPRINT(con, kStatusRow + r, kStatusCol + 2, t, attr);
  };
  line(1, "User:     " + WithoutBlanks(s.handOver.UserName));
  line(2, "Display:  " + s.settings.VideoMode + ", backdrop " + DecimalText(s.settings.BackdropNumber));
  line(3, "Printer:  " + PrinterText(s.settings));
  line(4, std::string("Weights:  ") + (KilogramMode() ? "kilograms" : "pounds   ") +
              "      Mouse: " + MouseSpeedName(MouseSpeedFromFile()));
}

void DrawToolboxScreen(ToolboxState& s) {
  Console& con = s.con;
  OpenWindow(con, kStatusRow, kStatusCol, kStatusRows, kStatusCols, PairAttr(con, 0, 3), 2, 0, 0);
  WriteTitle(con, 2, "[ Your settings ]");
  ShowToolboxStatus(s);
  // Opened last because the menu must be the newest window. The items are written here as well,
  // since a preview draws this screen while the menu itself is not running.
  OpenWindow(con, kMenuRow, kMenuCol, kMenuRows, kMenuCols, PairAttr(con, 4, 5), 2, 2, 0);
  WriteTitle(con, 2, "[** VELTRAM UTILITIES **]");
  WriteTitle(con, 5, "[ F1 help ]");
  for (int i = 1; i <= static_cast<int>(std::size(kItems)); ++i) WriteInWindow(con, i, 6, kItems[i - 1]);
  ParkCursor(con);
}

void RedrawWithSettings(ToolboxState& s, const DisplaySettings& shown) {
  // Closes all windows, so a pick list must not be open at the time; RunPickList closes its own
  // before it calls a preview.
  Console& con = s.con;
  while (con.windowCount > 0) CloseWindow(con);
  ApplyChosenSettings(con, s.handOver.UserName, shown);
  // ShowToolboxStatus reads s.settings, so the shown values are lent to it for the drawing and
  // then taken back. Without that, a mere preview would be stored by the next StoreSettings.
  // Passing s.settings itself as shown works too.
  DisplaySettings kept = s.settings;
  s.settings = shown;
  DrawToolboxScreen(s);
  s.settings = kept;
}

int ToolboxMain(Platform& platform, const std::vector<std::string>&) {
  ToolboxState s(platform);
  // The lambda holds s by reference, and s lives until RunStartedProgram has returned. The command
  // line arguments are not used.
  return RunStartedProgram(s.con, s.handOver, [&] { RunToolbox(s); });
}

}  // namespace velt
