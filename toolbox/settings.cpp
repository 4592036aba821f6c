/*
 * Each utility turns a choice into a stored value at once, so there is no common save step at the
 * end. Display and printer choices go into s.settings and then to the user's settings file through
 * StoreSettings, while the user switch, the mouse speed and the kilogram flag each have a file of
 * their own. A pick list gives -1 on Esc, and the value it was to set then stays as it was.
 * SelectUser also sets s.leave, which ends the menu loop.
 */
#include "velt/toolbox/settings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/notices.h"
#include "velt/lib/text.h"
#include "velt/lib/weights.h"
#include "velt/toolbox/picklist.h"

namespace velt {

namespace {

// The default pause of the key reader, which "Normal" leaves in force.
constexpr float kNormalMouseDelay = 0.11f;

// The two range tests also refuse bytes above 126 whether char is signed or not, since such a byte
// is then either negative or greater than '~'.
bool CouldBeUserStem(const std::string& stem) {
  if (stem.empty() || static_cast<int>(stem.size()) > kMaxUserNameLength || stem[0] == '.') return false;
  return std::all_of(stem.begin(), stem.end(),
                     [](char c) { return c > ' ' && c <= '~' && c != ',' && c != '/' && c != '\\'; });
}

// The first-name window of a new user, like the one v302 asks at start.
std::string AskNewUser(ToolboxState& s) {
  // Gives an empty string when the user escapes, which SelectUser takes as "change nothing". Any
  // other outcome than Stored or Escaped goes round again and asks once more.
  Console& con = s.con;
  OpenWindow(con, 8, 20, 7, 40, PairAttr(con, 0, 3), 1, 1, 0);
  WriteCentered(con, 2, "Please Enter Your First Name...");
  WriteTitle(con, 5, "[ <ESC> back ]");
  std::string name;
  for (;;) {
    // The field's line again after a refusal, which blanked the field.
    WriteInWindow(con, 3, 13, "__________");
    SetTextPair(con, 0, 3);
    FieldEdit e = EditCheckedField(con, 11, 35, kMaxUserNameLength, name,
                                   [](const std::string& typed) { return FirstNameRefusal(typed); });
    if (e == FieldEdit::Stored) break;
    if (e == FieldEdit::Escaped) {
      name.clear();
      break;
    }
  }
  CloseWindow(con);
  return name.empty() ? name : UserNameFromEntry(name);
}

// Writes the whole of s.settings, so a value that is only being previewed must not be in it when
// this is called.
void StoreSettings(ToolboxState& s) { WriteSettingsFile(s.handOver.UserName, s.settings); }

}  // namespace

std::vector<std::string> UsersHere() {
  std::vector<std::string> users;
  for (const std::string& name : ListFiles()) {
    // The last dot parts the name, so "ann.old.cfg" gives the stem "ANN.OLD". Upper case comes
    // before the duplicate test, so "ann.cfg" and "ANN.VLT" count as the one user ANN.
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) continue;
    std::string ext = UpperCase(name.substr(dot + 1));
    if (ext != "CFG" && ext != "VLT") continue;
    std::string stem = UpperCase(name.substr(0, dot));
    if (CouldBeUserStem(stem) && std::find(users.begin(), users.end(), stem) == users.end()) users.push_back(stem);
  }
  std::sort(users.begin(), users.end());
  return users;
}

// The delay is a float and the table holds doubles, so 0.2 from the file is not exactly the
// table's 0.2; hence the small tolerance. A delay that matches no speed is shown rounded to
// thousandths: 0.12345 becomes 0.123.
std::string MouseSpeedName(float delay) {
  for (const MouseSpeed& m : kMouseSpeeds)
    if (std::fabs(m.delay - delay) < 1e-4) return m.name;
  return "own (" + DecimalText(std::round(delay * 1000) / 1000) + " s)";
}

void SelectUser(ToolboxState& s) {
  Console& con = s.con;
  std::vector<std::string> users = UsersHere();
  std::string now = WithoutBlanks(s.handOver.UserName);
  PickList list;
  list.title = "Select user";
  // This extra first item shifts the users by one: users[0] is item 1, hence the + 1 for the bar
  // below and the pick - 1 after the list. A current user without files here leaves the bar on
  // "New user...".
  list.items.push_back("New user...");
  for (size_t i = 0; i < users.size(); ++i) {
    list.items.push_back(users[i] + (users[i] == now ? "   (now)" : ""));
    if (users[i] == now) list.current = static_cast<int>(i) + 1;
  }
  list.help = [&](int) {
    ShowHelp(con, "Select user",
             {"Pick the user to work as; the main menu then opens for that user.",
              "\"New user...\" asks for a first name of at most 8 letters."});
  };
  int pick = RunPickList(con, list);
  if (pick < 0) return;
  std::string name = pick == 0 ? AskNewUser(s) : users[static_cast<size_t>(pick - 1)];
  if (name.empty()) return;
  // Catches the current user both when picked and when typed as a new name; no switch file is
  // written and the menu goes on.
  if (WithoutBlanks(name) == now) {
    ShowNotice(con, {now + " is the user already."});
    return;
  }
  // The switch itself is only this file and s.leave; s.handOver keeps the old user until the
  // program ends.
  ReplaceFileLines(kUserSwitchFile, {name});
  ShowNotice(con, {"The main menu opens for " + name + "."});
  s.leave = true;
}

void SelectMouseSpeed(ToolboxState& s) {
  Console& con = s.con;
  std::string now = MouseSpeedName(MouseSpeedFromFile());
  PickList list;
  list.title = "Mouse speed";
  list.cols = 30;
  for (size_t i = 0; i < std::size(kMouseSpeeds); ++i) {
    list.items.push_back(kMouseSpeeds[i].name);
    if (now == kMouseSpeeds[i].name) list.current = static_cast<int>(i);
  }
  // A delay of the user's own has no item, so the bar starts on item 1, "Normal".
  if (now.rfind("own", 0) == 0) list.current = 1;
  list.help = [&](int) {
    ShowHelp(con, "Mouse speed", {"The pause after each step of the mouse: Quick .05 s, Normal .11 s,",
                                  "Slow .2 s, Slower .3 s, Slowest .5 s."});
  };
  int pick = RunPickList(con, list);
  if (pick < 0) return;
  const MouseSpeed& m = kMouseSpeeds[pick];
  // The table's 0 stands for "no file", not for a pause of zero, so the running console gets the
  // default pause instead. Both branches set con.MouseDelay, so that the new speed holds in this
  // program at once.
  if (m.delay == 0) {
    DeleteIfExists(kMouseSpeedFile);
    con.MouseDelay = kNormalMouseDelay;
  } else {
    ReplaceFileLines(kMouseSpeedFile, {DecimalText(m.delay)});
    con.MouseDelay = static_cast<float>(m.delay);
  }
}

void SelectDisplay(ToolboxState& s) {
  Console& con = s.con;
  // The previews change this copy and draw with it; s.settings takes a value only once it is
  // chosen.
  DisplaySettings shown = s.settings;
  PickList types;
  types.title = "Display type";
  types.cols = 30;
  types.current = 4;  // CGA Color
  for (size_t i = 0; i < std::size(kVideoModes); ++i) {
    types.items.push_back(kVideoModes[i]);
    if (s.settings.VideoMode == kVideoModes[i]) types.current = static_cast<int>(i);
  }
  types.preview = [&](int i) {
    shown.VideoMode = kVideoModes[i];
    RedrawWithSettings(s, shown);
  };
  types.help = [&](int) {
    ShowHelp(con, "Display type", {"The monochrome types draw every window in black and white; the",
                                   "colour types in colour.  The bar shows each type at once."});
  };
  int type = RunPickList(con, types);
  // The last preview may still be on the screen, so Esc draws the stored settings again.
  if (type < 0) {
    RedrawWithSettings(s, s.settings);
    return;
  }
  s.settings.VideoMode = kVideoModes[type];
  // Stored before the backdrop is asked for, so Esc in the second list still keeps the new display
  // type.
  StoreSettings(s);
  RedrawWithSettings(s, s.settings);

  // Taken anew because a type chosen without moving the bar never passed through the preview, and
  // the backdrop previews must show it.
  shown = s.settings;
  PickList backdrops;
  backdrops.title = "Backdrop";
  backdrops.cols = 30;
  backdrops.shownRows = 7;
  backdrops.row = 3;
  // Numbers start at 0, so an item's index is its backdrop number.
  for (int n = 0; n <= kMostBackdropNumber; ++n) backdrops.items.push_back("Backdrop " + DecimalText(n));
  backdrops.current = std::clamp(s.settings.BackdropNumber, 0, kMostBackdropNumber);
  backdrops.preview = [&](int i) {
    shown.BackdropNumber = i;
    RedrawWithSettings(s, shown);
  };
  backdrops.help = [&](int) {
    ShowHelp(con, "Backdrop", {"How the screen behind the windows is painted: a plain colour (0 to 7)",
                               "or a shaded pattern (8 to 12).  The bar shows each one at once."});
  };
  int backdrop = RunPickList(con, backdrops);
  if (backdrop >= 0) {
    s.settings.BackdropNumber = backdrop;
    StoreSettings(s);
  }
  // Needed after Esc too, to take a previewed backdrop off again.
  RedrawWithSettings(s, s.settings);
}

void SelectPrinter(ToolboxState& s) {
  Console& con = s.con;
  // Matched to kPrinterTypes by index, so both must keep the same order and length.
  static const char* const kDescriptions[] = {"no printer", "plain text printer", "PCL printer (HP)",
                                              "PostScript printer"};
  PickList types;
  types.title = "Printer type";
  types.cols = 36;
  for (size_t i = 0; i < std::size(kPrinterTypes); ++i) {
    std::string code = kPrinterTypes[i];
    // Pads the code to 6 columns so the descriptions line up: "HP" gets four blanks.
    code.resize(6, ' ');
    types.items.push_back(code + kDescriptions[i]);
    if (s.settings.PrinterType == kPrinterTypes[i]) types.current = static_cast<int>(i);
  }
  types.help = [&](int) {
    ShowHelp(con, "Printer type", {"NONE: no printer.  DOT: the report as plain text.  HP: plain text",
                                   "after a PCL set-up string.  PS: the report as a PostScript program."});
  };
  int type = RunPickList(con, types);
  if (type < 0) return;
  s.settings.PrinterType = kPrinterTypes[type];
  StoreSettings(s);
  // Shows the new type in the status window while the destination list is open.
  ShowToolboxStatus(s);
  // With no printer the destination is not asked for, and the stored one is kept for a later
  // change of type.
  if (s.settings.PrinterType == "NONE") return;

  std::vector<std::string> destinations = con.plat.PrintDestinations();
  const std::string& now = s.settings.PrintDestination;
  // A stored destination the print service does not list now is added, so it can still be seen and
  // kept.
  if (!now.empty() && std::find(destinations.begin(), destinations.end(), now) == destinations.end())
    destinations.push_back(now);
  PickList dest;
  dest.title = "Send reports to";
  dest.items.push_back("default");
  for (size_t i = 0; i < destinations.size(); ++i) {
    dest.items.push_back(destinations[i]);
    if (destinations[i] == now) dest.current = static_cast<int>(i) + 1;
  }
  dest.help = [&](int) {
    ShowHelp(con, "Send reports to", {"The print service's printers; \"default\" sends to the service's",
                                      "default printer."});
  };
  int pick = RunPickList(con, dest);
  if (pick < 0) return;
  // "default" is stored as an empty string, which PrinterText turns back into the word.
  s.settings.PrintDestination = pick == 0 ? "" : destinations[static_cast<size_t>(pick - 1)];
  StoreSettings(s);
}

void SwitchKilograms(ToolboxState& s) {
  // No weight is converted here; only the flag file comes or goes, and KilogramMode tells the
  // present state.
  if (KilogramMode()) {
    RemoveFile(kKilogramFlagFile);
    ShowNotice(s.con, {"Weights are now shown and entered in pounds."});
  } else {
    // The flag is the file's presence; an empty file would count as missing.
    ReplaceFileLines(kKilogramFlagFile, {"KGX"});
    ShowNotice(s.con, {"Weights are now shown and entered in kilograms."});
  }
}

}  // namespace velt
