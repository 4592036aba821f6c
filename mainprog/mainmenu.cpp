#include "mainmenu.h"

#include <array>

#include "errors.h"
#include "files.h"
#include "handover.h"
#include "text.h"
#include "windows.h"

namespace velt {

namespace {

struct MainMenuItem {
  char letter;
  const char* text;
  const char* program;  // nullptr: leave the program
  std::array<const char*, 3> description;
};

const std::string kBlank38(38, ' ');

const std::array<MainMenuItem, 7> kMainMenu = {{
    {'Y', "Y  Your personal data and goals", "onboard.exe",
     {"   Initialize your personal data.     ", "   Establish weight & calorie goals.  ",
      "   Review or revise personal data.    "}},
    {'R', "R  Revise weight & food value data", "dayreview.exe",
     {"   Review or revise your daily weight ", "   and food value summation data.     ", nullptr}},
    {'G', "G  Graph your progress", "plotter.exe",
     {"   Graph your daily weight and/or     ", "   food value quantities.             ",
      "   Graph your weekly weight.          "}},
    {'C', "C  Count calories / view food tables", "mealtally.exe",
     {"   Enter your daily weight.           ", "   Count/edit daily food values.      ",
      "   File Management options.           "}},
    {'U', "U  Utilities", "toolbox.exe",
     {"   Modify/select User;  Mouse speed.  ", "   Select  colors and graphics mode.  ",
      "   Select printer.  Back-ups.   KGX.  "}},
    {'T', "T  dishKit food table editor", "dishkit.exe",
     {"   Edit the Custom Food Table Menu.   ", "   Customize the food tables for your ",
      "   own use.                           "}},
    {'X', "X  eXit (or press ESC)", nullptr, {nullptr, "           Exit VELTRAM now.          ", nullptr}},
}};

}  // namespace

void ShowDescription(V302State& s, int item) {
  if (item < 1 || item > static_cast<int>(kMainMenu.size())) return;
  SetTextPair(s.con, 0, 3);
  const auto& lines = kMainMenu[static_cast<size_t>(item - 1)].description;
  for (int i = 0; i < 3; ++i) {
    const char* line = lines[static_cast<size_t>(i)];
    PrintAt(s.con, 20 + i, 21, line ? line : kBlank38.c_str());
  }
  ParkCursor(s.con);
}

void LetterMenu(V302State& s, MenuItems& menu) {
  Console& con = s.con;
  const WindowEntry& w = NewestWindow(con);
  int n = menu.count;
  for (int i = 1; i <= n; ++i) QPRINT(con, w.row + i, w.col + 6, menu.text[static_cast<size_t>(i)], w.attr);
  menu.result = menu.defaultItem >= 1 && menu.defaultItem <= n ? menu.defaultItem : 1;
  for (;;) {
    QATTR(con, w.row + menu.result, w.col + 1, 1, w.cols - 2, MakeAttr(0, 7));
    ParkCursor(con);
    KeyPair k = WaitForAnyKeyOrMouse(con);
    QATTR(con, w.row + menu.result, w.col + 1, 1, w.cols - 2, w.attr);
    int moved = menu.result;
    if (k.key == 0) {
      switch (k.scan) {
        case keys::Up: moved = menu.result == 1 ? n : menu.result - 1; break;
        case keys::Down: moved = menu.result == n ? 1 : menu.result + 1; break;
        case keys::End: case keys::PgDn: moved = n; break;
        case keys::Home: case keys::PgUp: moved = 1; break;
        default: continue;
      }
      menu.result = moved;
      ShowDescription(s, menu.result);
      continue;
    }
    if (k.key == keys::Enter) return;
    if (k.key == keys::Esc) {
      menu.result = 0;
      return;
    }
    unsigned char letter = static_cast<unsigned char>(UpperCase(std::string(1, static_cast<char>(k.key)))[0]);
    for (int i = 1; i <= n && i <= static_cast<int>(kMainMenu.size()); ++i)
      if (kMainMenu[static_cast<size_t>(i - 1)].letter == letter) {
        menu.result = i;
        return;
      }
  }
}

void RunMainMenu(V302State& s) {
  Console& con = s.con;
  int defaultItem = s.LastChoice > 0 ? s.LastChoice : 1;

  OpenWindow(con, 19, 20, 5, 40, PairAttr(con, 0, 3), 2, 0, 0);
  ShowDescription(s, defaultItem);
  if (s.ShowMemory) ShowFreeMemoryBox(con);

  HandOver h;
  h.UserName = s.UserName;
  h.display = s.display;
  h.TodayDate = s.TodayDate;
  h.Version = s.Version;
  WriteHandOver(h);

  OpenWindow(con, 8, 17, 10, 47, PairAttr(con, 4, 5), 2, 2, 0);
  WriteTitle(con, 2, "[** VELTRAM REV 3.02b ** MAIN MENU ]");
  WriteTitle(con, 5, "[ ***** " + CleanText(s.UserName, 2) + " ***** ]");

  MenuItems menu;
  menu.count = static_cast<int>(kMainMenu.size());
  for (int i = 1; i <= menu.count; ++i) menu.text[static_cast<size_t>(i)] = kMainMenu[static_cast<size_t>(i - 1)].text;
  menu.defaultItem = defaultItem;
  LetterMenu(s, menu);

  int choice = menu.result;
  if (choice >= 1 && choice <= 6) {
    s.LastChoice = choice;
    AppendLastChoice(choice);
    const char* program = kMainMenu[static_cast<size_t>(choice - 1)].program;
    if (con.plat.ProgramFound(program)) {
      con.plat.Present();
      con.plat.StartProgram(program);
    }
    ShowFileNotFound(con, program);
  } else {
    s.LastChoice = 0;
    RemoveFile(kHandOverFile);
  }
  CloseWindow(con);
  CloseWindow(con);
}

}  // namespace velt
