/*
 * Shows the main menu over a description window and acts on the chosen item. RunMainMenu prepares
 * the hand-over record, LetterMenu runs the list and calls ShowDescription as the selection moves,
 * and the result indexes kMainMenu. The choice is added to the hand-over file before the program
 * starts, so that a later return can open the menu on the same item.
 */
#include "velt/mainprog/mainmenu.h"

#include <array>

#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/handover.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"

namespace velt {

namespace {

struct MainMenuItem {
  char letter;
  const char* text;
  const char* program;  // nullptr: leave the program
  std::array<const char*, 3> description;
};

// Printed in place of a null description line, so the text of the item shown before does not stay.
const std::string kBlank38(38, ' ');

// An item's number is its place here plus one, and that number is also kept as the last choice.
// RunMainMenu starts a program for 1 to 6, so the exit item, which has none, must stay seventh.
const std::array<MainMenuItem, 7> kMainMenu = {{
    {'Y', "Y  Your personal data and goals", kPersonalDataProgramFile,
     {"   Initialize your personal data.     ", "   Establish weight & calorie goals.  ",
      "   Review or revise personal data.    "}},
    {'R', "R  Revise weight & food value data", kReviewProgramFile,
     {"   Review or revise your daily weight ", "   and food value summation data.     ", nullptr}},
    {'G', "G  Graph your progress", kPlotterProgramFile,
     {"   Graph your daily weight and/or     ", "   food value quantities.             ",
      "   Graph your weekly weight.          "}},
    {'C', "C  Count calories / view food tables", kCounterProgramFile,
     {"   Enter your daily weight.           ", "   Count/edit daily food values.      ",
      "   File Management options.           "}},
    {'U', "U  Utilities", kUtilitiesProgramFile,
     {"   Modify/select User;  Mouse speed.  ", "   Select  colors and graphics mode.  ",
      "   Select printer.  Back-ups.   KGX.  "}},
    {'T', "T  dishKit food table editor", kFoodTableEditorFile,
     {"   Edit the Custom Food Table Menu.   ", "   Customize the food tables for your ",
      "   own use.                           "}},
    {'X', "X  eXit (or press ESC)", nullptr, {nullptr, "           Exit VELTRAM now.          ", nullptr}},
}};

}  // namespace

void ShowDescription(V302State& s, int item) {
  if (item < 1 || item > static_cast<int>(kMainMenu.size())) return;
  // PrintAt uses the console's text colours, not a window's, so they are set before each
  // description.
  SetTextPair(s.con, 0, 3);
  const auto& lines = kMainMenu[static_cast<size_t>(item - 1)].description;
  for (int i = 0; i < 3; ++i) {
    const char* line = lines[static_cast<size_t>(i)];
    PrintAt(s.con, 20 + i, 21, line ? line : kBlank38.c_str());
  }
  ParkCursor(s.con);
}

void LetterMenu(V302State& s, MenuItems& menu, std::function<void()> drawn) {
  LetterList list;
  list.drawn = std::move(drawn);
  // menu.text counts from 1, while the list is filled from its start.
  for (int i = 1; i <= menu.count; ++i) list.items.push_back(menu.text[static_cast<size_t>(i)]);
  list.current = menu.defaultItem;
  list.itemCol = 6;
  list.moved = [&](int item) { ShowDescription(s, item); };
  int result;
  do result = RunLetterList(s.con, list);
  while (result == kLetterListHelp);  // the main menu has no help window
  menu.result = result;
}

void RunMainMenu(V302State& s) {
  Console& con = s.con;
  int defaultItem = s.LastChoice > 0 ? s.LastChoice : 1;

  // Its inside is rows 20 to 22 and columns 21 to 58, just where ShowDescription prints its 38
  // characters. It opens before the menu, which must be the newest window when LetterMenu runs.
  OpenWindow(con, 19, 20, 5, 40, PairAttr(con, 0, 3), 2, 0, 0);
  ShowDescription(s, defaultItem);
  if (s.ShowMemory) ShowFreeMemoryBox(con);

  HandOver h;
  h.UserName = s.UserName;
  h.display = s.display;
  h.TodayDate = s.TodayDate;
  h.Version = s.Version;

  OpenWindow(con, 8, 17, 10, 47, PairAttr(con, 4, 5), 2, 2, 0);
  WriteTitle(con, 2, "[** VELTRAM REV 3.02b ** MAIN MENU ]");
  WriteTitle(con, 5, "[ ***** " + WithoutBlanks(s.UserName) + " ***** ]");

  MenuItems menu;
  menu.count = static_cast<int>(kMainMenu.size());
  for (int i = 1; i <= menu.count; ++i) menu.text[static_cast<size_t>(i)] = kMainMenu[static_cast<size_t>(i - 1)].text;
  menu.defaultItem = defaultItem;
  // The hand-over file is made anew as the menu opens; the menu is shown
  // first, so that the screen never waits for the disk.
  LetterMenu(s, menu, [&] {
    con.plat.Present();
    WriteHandOver(h);
  });

  int choice = menu.result;
  if (choice >= 1 && choice <= 6) {
    s.LastChoice = choice;
    // This must come before StartProgram, which does not return once the program starts.
    AppendLastChoice(h, choice);
    const char* program = kMainMenu[static_cast<size_t>(choice - 1)].program;
    if (con.plat.ProgramFound(program)) {
      con.plat.Present();
      con.plat.StartProgram(program);
    }
    // Reached when the program is missing. The menu then closes as it does on leaving, but
    // LastChoice keeps the item.
    ShowFileNotFound(con, program);
  } else {
    // RunV302 takes a last choice of 0 as a fresh start, so leaving clears it along with the
    // hand-over file.
    s.LastChoice = 0;
    RemoveFile(kHandOverFile);
  }
  // The menu closes first, then the description window beneath it.
  CloseWindow(con);
  CloseWindow(con);
}

}  // namespace velt
