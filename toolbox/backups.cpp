/*
 * Runs the back-up menu window: each choice calls into the archive or export code for the current
 * user and reports the outcome as a notice. The user name in the shared toolbox state selects the
 * files, and nothing about them is kept between choices, so each list is read from disk anew.
 * Listing and restoring share one picker, whose result is an index into the list just read. A
 * successful restore also reloads the settings and redraws the screen, which ends the menu at
 * once; other outcomes return to it.
 */
#include "velt/toolbox/backups.h"

#include <iterator>

#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/notices.h"
#include "velt/lib/text.h"
#include "velt/toolbox/archive.h"
#include "velt/toolbox/csvexport.h"
#include "velt/toolbox/picklist.h"

namespace velt {

namespace {

// Counts from 1 in the order of kItems, because the menu loop takes a result of 0 as leaving.
enum Item { kMake = 1, kList, kRestore, kExport, kBack };

const char* const kItems[] = {"M  Make a back-up now", "L  List back-ups", "R  Restore a back-up",
                              "E  Export day records (CSV)", "X  eXit to utilities (or ESC)"};

// "12/21/93 #1" for the back-up made on 1993-12-21 as the day's first.
std::string BackUpName(const BackUpEntry& e) {
  // Needs the full yyyy-mm-dd that ListBackUps builds: substr throws when the text is shorter than
  // the position asked for.
  std::string shown = e.madeOn.substr(5, 2) + "/" + e.madeOn.substr(8, 2) + "/" + e.madeOn.substr(2, 2);
  return shown + " #" + DecimalText(e.number);
}

std::string FilesText(int n) { return DecimalText(n) + (n == 1 ? " file" : " files"); }

void MakeNow(ToolboxState& s) {
  BackUpMade made = MakeBackUp(s.handOver.UserName, s.con.plat.Today());
  // An empty name stands for two outcomes, no files to back up or no numbered archive created, so
  // the user's files are looked up again to tell which.
  if (made.fileName.empty()) {
    if (BackUpFilesOf(s.handOver.UserName).empty())
      ShowNotice(s.con, {"There are no files of " + UserFileStem(s.handOver.UserName) + " to back up."});
    else
      ShowNotice(s.con, {"Today's back-up numbers are used up; no back-up was made."});
    return;
  }
  ShowNotice(s.con, {"Back-up made: " + FilesText(made.files) + " in", made.fileName});
}

// The back-up list; the index of the one chosen, -1 for none.
int PickBackUp(ToolboxState& s, const std::vector<BackUpEntry>& list, const std::string& title) {
  PickList pick;
  pick.title = title;
  pick.cols = 46;
  for (const BackUpEntry& e : list) {
    std::string name = BackUpName(e);
    // Pads the names so that the file names line up: "12/21/93 #1" has 11 characters and a
    // two-digit number makes 12, which leaves at least two blanks.
    name.resize(14, ' ');
    pick.items.push_back(name + e.fileName);
  }
  // Holds title by reference, which is sound because the list is run before this function returns.
  pick.help = [&](int) {
    ShowHelp(s.con, title, {"Your back-ups, the newest first: the day each was made, its number",
                            "that day and its file beside your data."});
  };
  return RunPickList(s.con, pick);
}

void ListAll(ToolboxState& s) {
  std::vector<BackUpEntry> list = ListBackUps(s.handOver.UserName);
  if (list.empty()) {
    ShowNotice(s.con, {"There are no back-ups yet."});
    return;
  }
  for (;;) {
    int pick = PickBackUp(s, list, "Back-ups");
    if (pick < 0) return;
    BackUpArchive a;
    std::string name = list[static_cast<size_t>(pick)].fileName;
    std::vector<std::string> lines;
    // The list was read before the pick, so the file is looked for again before its bytes are
    // read.
    if (!FileExists(name) || !UnpackArchive(ReadBytes(name), a)) {
      lines = {"This back-up cannot be read."};
    } else {
      lines.push_back(BackUpName(list[static_cast<size_t>(pick)]) + ": " + FilesText(static_cast<int>(a.files.size())));
      for (const ArchivedFile& f : a.files) lines.push_back(f.name + "  " + DecimalText(static_cast<double>(f.bytes.size())) + " bytes");
      // A notice shows so many lines; a back-up holding more files (a user
      // with many charts) says how many more it holds.
      if (lines.size() > kNoticeMostLines) {
        // One line is given up for the closing count. With a limit of 10, a heading and 12 files
        // make 13 lines: more is 13 - 9 = 4, the heading and 8 files stay, and 8 + 4 is 12 again.
        size_t more = lines.size() - (kNoticeMostLines - 1);
        lines.resize(kNoticeMostLines - 1);
        lines.push_back("and " + FilesText(static_cast<int>(more)) + " more");
      }
    }
    ShowNotice(s.con, lines);
  }
}

// True when the files were restored: the screen is then drawn anew, the
// back-up menu's window gone with the rest.
bool RestoreOne(ToolboxState& s) {
  std::vector<BackUpEntry> list = ListBackUps(s.handOver.UserName);
  if (list.empty()) {
    ShowNotice(s.con, {"There are no back-ups yet."});
    return false;
  }
  int pick = PickBackUp(s, list, "Restore a back-up");
  if (pick < 0) return false;
  const BackUpEntry& e = list[static_cast<size_t>(pick)];
  // Nothing on disk has been touched up to here, so a no leaves every file as it was.
  if (!AskYesNo(s.con, {"Restore the back-up of " + BackUpName(e) + "?",
                        "Your present files are backed up first."}))
    return false;
  RestoreResult r = RestoreBackUp(s.handOver.UserName, e.fileName, s.con.plat.Today());
  if (!r.restored) {
    ShowNotice(s.con, {r.refusal});
    return false;
  }
  // The count can be lower than the one the list shows: an archive of ANNA.VLT and ANNA.CSV lists
  // 2 files but restores 1, since files made from the data are not put back.
  std::vector<std::string> lines{"Restored " + FilesText(r.files) + " of " + BackUpName(e) + "."};
  // The safety copy has no name when the user had no files before the restore.
  if (!r.safetyCopy.empty()) lines.insert(lines.end(), {"Your files as they were are in", r.safetyCopy});
  ShowNotice(s.con, lines);
  // The settings file may have come back different.
  s.settings = s.handOver.display;
  ReadSettingsFile(s.handOver.UserName, s.settings);
  RedrawWithSettings(s, s.settings);
  return true;
}

void ExportNow(ToolboxState& s) {
  CsvExport e = ExportDayRecords(s.handOver.UserName);
  if (!e.found) {
    ShowNotice(s.con, {"There is no data file of " + UserFileStem(s.handOver.UserName) + " yet."});
    return;
  }
  std::vector<std::string> lines{DecimalText(e.table.days) + (e.table.days == 1 ? " day" : " days") +
                                 " written to " + e.fileName};
  // Records left out here are not part of the day count above.
  if (e.table.unreadable > 0)
    lines.push_back(DecimalText(e.table.unreadable) + " record(s) without a readable date left out.");
  ShowNotice(s.con, lines);
}

}  // namespace

void RunBackUpMenu(ToolboxState& s) {
  Console& con = s.con;
  OpenWindow(con, 7, 22, static_cast<int>(std::size(kItems)) + 2, 40, PairAttr(con, 0, 7), 2, 2, 0);
  WriteTitle(con, 2, "[ Back-ups ]");
  WriteTitle(con, 5, "[ F1 help ]");
  // The menu is built anew on each turn; this carries the last choice over so that it opens on
  // that item.
  int last = kMake;
  for (;;) {
    LetterList menu;
    menu.items.assign(std::begin(kItems), std::end(kItems));
    menu.current = last;
    menu.itemCol = 6;
    int choice;
    // Help is no choice: it is shown and the same menu runs again, so the code below never sees
    // it.
    while ((choice = RunLetterList(con, menu)) == kLetterListHelp)
      ShowHelp(con, "Back-ups",
               {"Make: every file of yours goes into one new back-up file beside",
                "your data, named <name>-<year month day>-<number>.vbk; an older",
                "back-up is never written over.",
                "List: the back-ups and the files each holds.",
                "Restore: your files become as the back-up holds them, after your",
                "present files are backed up, so a restore can be undone.",
                "Export: your day records as <name>.csv for a spreadsheet (date,",
                "weight in the unit in force, exercise calories and food values)."});
    if (choice == 0 || choice == kBack) break;
    last = choice;
    switch (choice) {
      case kMake: MakeNow(s); break;
      case kList: ListAll(s); break;
      case kRestore:
        // Leaves without CloseWindow, since the redraw after a restore has already taken this
        // window away.
        if (RestoreOne(s)) return;
        break;
      case kExport: ExportNow(s); break;
      default: break;
    }
  }
  CloseWindow(con);
}

}  // namespace velt
