/*
 * Puts a small menu on the console and runs either an editable form of the user's personal data or
 * a page of progress. OnboardMain builds one OnboardState, which is passed by reference to the
 * screens and carries the console, the hand-over data and the weight unit. The form edits a copy
 * of the stored data, redraws the energy figures after each key it handles, and writes the user
 * file only at the end and after a question. The progress page only reads that file. Windows nest,
 * so a function that opens one closes it before it returns.
 */
#include "velt/onboard/onboard.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>

#include "velt/lib/dates.h"
#include "velt/lib/errors.h"
#include "velt/lib/handover.h"
#include "velt/lib/input.h"
#include "velt/lib/notices.h"
#include "velt/lib/text.h"
#include "velt/lib/weights.h"
#include "velt/lib/windows.h"
#include "velt/onboard/energy.h"
#include "velt/onboard/personal.h"
#include "velt/onboard/progress.h"
#include "velt/userdata/userdata.h"

namespace velt {

namespace {

// The state shared by the screens of one run; handOver supplies the user name and the working
// date.
struct OnboardState {
  explicit OnboardState(Platform& platform) : con(platform) {}
  Console con;
  HandOver handOver;
  // Set once in RunOnboard, before a screen is drawn; it affects entry and display only, as the
  // data stays in pounds.
  bool kilograms = false;
};

// ---- the personal data form ---------------------------------------------

constexpr int kFormRow = 2, kFormCol = 8, kFormRows = 18, kFormCols = 66;
// Labels fill 25 columns from kFormCol + 2, so this leaves one blank column between label and
// value.
constexpr int kValueCol = kFormCol + 28;  // screen column of the values
constexpr int kFields = 8;

// Counting starts at 1 because FieldRow adds the number to the form's top row. The order here is
// the order on screen, and kFields must match the last number for the key loop to reach every
// line.
enum Field { kNameField = 1, kSexField, kWeightField, kDateField, kAgeField, kGoalField, kCaloriesField, kActivityField };

std::string Unit(const OnboardState& s) { return s.kilograms ? "kg" : "lb"; }

std::string Label(const OnboardState& s, int f) {
  switch (f) {
    case kNameField: return "First name";
    case kSexField: return "Sex";
    case kWeightField: return "Starting weight (" + Unit(s) + ")";
    case kDateField: return "Starting date";
    case kAgeField: return "Age (years)";
    case kGoalField: return "Goal weight (" + Unit(s) + ")";
    case kCaloriesField: return "Daily calorie goal";
    case kActivityField: return "Activity level";
    default: return "";
  }
}

std::string ShownValue(const OnboardState& s, const PersonalData& d, int f) {
  switch (f) {
    case kNameField: return d.FirstName;
    case kSexField: {
      std::optional<bool> male = IsMale(d.Sex);
      // A sex that IsMale cannot read is shown as stored, so the user sees what needs correcting;
      // the activity level below is treated alike.
      return male ? (*male ? "male" : "female") : d.Sex;
    }
    case kWeightField: return ShownWeight(d.StartWeight, s.kilograms);
    case kDateField: return d.StartDate.empty() ? "" : ToShownDate(d.StartDate);
    case kAgeField: return d.Age;
    case kGoalField: return ShownWeight(d.GoalWeight, s.kilograms);
    case kCaloriesField: return d.Calories;
    case kActivityField: {
      int level = ActivityLevelOf(d.Activity);
      return level == 0 ? d.Activity : ActivityText(level);
    }
    default: return "";
  }
}

// Gives the typing width of a field. Sex and activity level fall to 0 because they are picked from
// a menu and never reach the line editor.
int FieldWidth(int f) {
  switch (f) {
    case kNameField: return kMaxUserNameLength;
    case kWeightField: case kGoalField: return 6;
    case kDateField: return 8;
    case kAgeField: return 3;
    case kCaloriesField: return 4;
    default: return 0;
  }
}

int FieldRow(int f) { return kFormRow + f; }

// Cuts or fills to exactly the width, so that a shorter text printed over a longer one leaves no
// remains of it.
std::string Padded(std::string text, size_t width) {
  text = LeftText(text, static_cast<long>(width));
  text.resize(width, ' ');
  return text;
}

// Prints the lines under the fields from the data as it stands in the form, saved or not. Each
// branch writes the same rows, if need be with blanks, because the window is not cleared between
// redraws.
void DrawFigures(OnboardState& s, const PersonalData& d) {
  Console& con = s.con;
  int attr = PairAttr(con, 0, 3);
  auto line = [&](int r, const std::string& text) {
    QPRINT(con, kFormRow + r, kFormCol + 2, Padded(text, kFormCols - 4), attr);
  };
  EnergyFigures f = FiguresFor(d);
  // FiguresFor sets need and suggestedGoal together, so testing need is enough before the goal is
  // read below.
  if (f.need) {
    line(10, "Energy need: " + DecimalText(std::round(*f.need)) + " calories a day");
    line(11, "Suggested daily calorie goal: " + DecimalText(*f.suggestedGoal) + "   (S to use it)");
  } else {
    line(10, "Enter sex, weight, age and activity level for the energy need");
    line(11, "and a suggested daily calorie goal.");
  }
  std::optional<double> weeks = WeeksToGoal(d);
  if (weeks) {
    // Part weeks are rounded up: 10.2 weeks are shown as 11.
    line(13, "About " + DecimalText(std::ceil(*weeks)) + " weeks to the goal weight at " + d.Calories +
                 " calories a day");
    line(14, "(a plain estimate: 3500 calories a pound).");
  } else if (f.need && !d.Calories.empty() && !d.GoalWeight.empty() &&
             NumericValue(d.GoalWeight) < NumericValue(d.StartWeight)) {
    // Reached when there is weight to lose but WeeksToGoal gave no answer, as with a goal of 2800
    // calories against a need of 2776.
    line(13, "At " + d.Calories + " calories a day the goal weight is not reached:");
    line(14, "choose fewer calories than the energy need.");
  } else {
    line(13, "");
    line(14, "");
  }
  line(16, "Energy need: FAO/WHO/UNU (2001) basal rate x activity level (PAL).");
}

void DrawForm(OnboardState& s, const PersonalData& d) {
  Console& con = s.con;
  int attr = PairAttr(con, 0, 3);
  for (int f = 1; f <= kFields; ++f) {
    std::string label = Label(s, f) + " ";
    // Pads the label with dots as a leader to the value; a label longer than 25 characters would
    // be cut.
    label.resize(25, '.');
    QPRINT(con, FieldRow(f), kFormCol + 2, label, attr);
    QPRINT(con, FieldRow(f), kValueCol, Padded(ShownValue(s, d, f), kFormCol + kFormCols - kValueCol - 2), attr);
  }
  DrawFigures(s, d);
}

// A choice from a small lettered menu beside the field; returns the item
// (1..n), 0 for Esc.
int ChooseFrom(OnboardState& s, int row, const std::vector<std::string>& items, int current) {
  Console& con = s.con;
  LetterList menu;
  menu.items = items;
  menu.current = current;
  int count = static_cast<int>(items.size());
  // Moves the menu up when its items and two border rows would run past the bottom of the screen.
  int top = std::min(row, kScreenRows - count - 2);
  int cols = 28;
  // The width grows with the longest item plus 5 columns, and is at least 28.
  for (const std::string& item : items) cols = std::max(cols, static_cast<int>(item.size()) + 5);
  OpenWindow(con, top, kValueCol - 2, count + 2, cols, PairAttr(con, 0, 7), 1, 2, 0);
  int pick;
  // These menus have no help text of their own, so the help key simply runs the list again.
  while ((pick = RunLetterList(con, menu)) == kLetterListHelp) {
  }
  CloseWindow(con);
  return pick;
}

// Built on the first call and kept for later ones. The activity factors, the 500 calorie
// reduction, the floors and the 3500 calories a pound are typed out here, so a change to the
// constants in energy.h has to be repeated in this text.
const std::vector<std::string>& FormHelp() {
  static const std::vector<std::string> help = {
      "Up and Down choose a line; <ENTER> changes it; <ESC> leaves the form",
      "(you are asked whether to save a change).",
      "Weights are in kilograms while KGX is on (see Utilities); they are",
      "always stored in pounds.  The starting weight is the weight the",
      "calorie counter offers on a day with no weight of its own.",
      "Dates are typed as mm/dd/yy.",
      "",
      "The energy need follows the FAO/WHO/UNU report Human energy",
      "requirements (2001 consultation, 2004): the basal metabolic rate of",
      "its equations (by sex, age and weight) times the physical activity",
      "level (PAL): sedentary 1.40, lightly active 1.55, moderately active",
      "1.70, active 1.85, vigorous 2.20.  The suggested goal is 500",
      "calories a day below the need (about a pound a week), never below",
      "1200 calories for women or 1500 for men; under 18 years, or with no",
      "weight to lose, the suggestion is the need itself.  S puts the",
      "suggestion in as the goal.",
      "The weeks to the goal are a plain estimate: the pounds to lose times",
      "3500 calories over the daily shortfall below the need."};
  return help;
}

// Edits one field of the form; the data changes only for an entry that
// can be stored.
void ChangeField(OnboardState& s, PersonalData& d, int f) {
  Console& con = s.con;
  SetTextPair(con, 7, 1);
  // Common path of the typed fields: the editor works on a copy of the shown text, and store runs
  // only when the editor reports Stored. An abandoned edit therefore leaves the data alone.
  auto edit = [&](const std::string& shown, const EntryCheck& check, const std::function<void(const std::string&)>& store) {
    std::string value = shown;
    if (EditCheckedField(con, FieldRow(f), kValueCol, FieldWidth(f), value, check) == FieldEdit::Stored)
      store(value);
  };
  switch (f) {
    case kNameField:
      edit(d.FirstName, [](const std::string& e) { return FirstNameRefusal(e); }, [&](const std::string& v) { d.FirstName = UpperCase(WithoutBlanks(v)); });
      break;
    case kSexField: {
      std::optional<bool> male = IsMale(d.Sex);
      // The menu opens on the present sex, or on male when none can be read. Esc returns 0 and
      // changes nothing.
      int pick = ChooseFrom(s, FieldRow(f), {"M  male", "F  female"}, male ? (*male ? 1 : 2) : 1);
      if (pick != 0) d.Sex = pick == 1 ? "M" : "F";
      break;
    }
    case kWeightField:
    case kGoalField: {
      // A reference to the chosen member lets one piece of code serve both weights. The text is
      // shown and checked in the unit in force, then converted to pounds on storing.
      std::string& stored = f == kWeightField ? d.StartWeight : d.GoalWeight;
      edit(ShownWeight(stored, s.kilograms), [&](const std::string& e) { return CheckWeightEntry(e, s.kilograms); },
           [&](const std::string& v) { stored = StoredPounds(v, s.kilograms); });
      break;
    }
    case kDateField:
      // The date is edited in its shown form and turned back to the stored form only after the
      // check has passed.
      edit(d.StartDate.empty() ? "" : ToShownDate(d.StartDate), CheckDateEntry,
           [&](const std::string& v) { d.StartDate = ToStoredDate(v); });
      break;
    case kAgeField:
      // Going through the number drops leading zeros, so 035 is stored as 35.
      edit(d.Age, CheckAgeEntry, [&](const std::string& v) { d.Age = DecimalText(IntegerValue(v)); });
      break;
    case kCaloriesField:
      edit(d.Calories, CheckCaloriesEntry, [&](const std::string& v) { d.Calories = DecimalText(IntegerValue(v)); });
      break;
    case kActivityField: {
      std::vector<std::string> items;
      for (int i = 1; i <= kActivityLevels; ++i) items.push_back(ActivityText(i));
      int level = ActivityLevelOf(d.Activity);
      // The activity level is the form's last field, so its menu starts kActivityLevels rows
      // higher, over the form. An unreadable level opens the menu on the first item.
      int pick = ChooseFrom(s, FieldRow(f) - kActivityLevels, items, level == 0 ? 1 : level);
      if (pick != 0) d.Activity = DecimalText(pick);
      break;
    }
    default: break;
  }
}

// Loads the data, runs the key loop on a working copy and offers to save at the end. A missing
// file is no obstacle: the form starts empty and WritePersonalData makes the file. An older
// revision is turned away before the window opens, as its data could not be written back.
void RunForm(OnboardState& s) {
  Console& con = s.con;
  const std::string& user = s.handOver.UserName;
  PersonalData saved;
  PersonalFile file = ReadPersonalData(user, saved);
  if (file == PersonalFile::OldRevision) {
    ShowNotice(con, {"Your data file is of an older revision.", "VELTRAM converts it at its next start;",
                     "your personal data can be entered after that."});
    return;
  }
  // The default name goes into saved before the copy is made, so that the default alone does not
  // count as a change and bring up the save question.
  if (saved.FirstName.empty()) saved.FirstName = LeftText(WithoutBlanks(user), kMaxUserNameLength);
  PersonalData d = saved;

  OpenWindow(con, kFormRow, kFormCol, kFormRows, kFormCols, PairAttr(con, 0, 3), 2, 2, 0);
  WriteTitle(con, 2, "[ Personal data and goals of " + WithoutBlanks(user) + " ]");
  WriteTitle(con, 5, "[ <ENTER> change   S suggestion   F1 help   <ESC> done ]");
  DrawForm(s, d);
  int current = kNameField;
  const WindowEntry& w = NewestWindow(con);
  for (;;) {
    // The bar covers the current line inside the borders. It is taken off again as soon as a key
    // arrives, before current can change, or the old line would stay highlighted.
    QATTR(con, FieldRow(current), w.col + 1, 1, w.cols - 2, MakeAttr(0, 7));
    ParkCursor(con);
    KeyPair k = WaitForAnyKeyOrMouse(con);
    QATTR(con, FieldRow(current), w.col + 1, 1, w.cols - 2, w.attr);
    if (k.key == keys::Esc) break;
    if (k.key == keys::Enter) {
      ChangeField(s, d, current);
    } else if (k.key == 's' || k.key == 'S') {
      // The figures are worked out anew from the working copy, so the suggestion follows edits
      // that are not yet saved.
      EnergyFigures f = FiguresFor(d);
      if (f.suggestedGoal) d.Calories = DecimalText(*f.suggestedGoal);
      else ShowNotice(con, {"Enter sex, weight, age and activity level first."});
    } else if (k.key == 0 && k.scan == keys::Up) {
      // Up from the first field goes to the last, and Down from the last goes to the first. Cursor
      // and function keys arrive with key 0 and are told apart by their scan code.
      current = current == 1 ? kFields : current - 1;
    } else if (k.key == 0 && k.scan == keys::Down) {
      current = current == kFields ? 1 : current + 1;
    } else if (k.key == 0 && (k.scan == keys::Home || k.scan == keys::PgUp)) {
      current = 1;
    } else if (k.key == 0 && (k.scan == keys::End || k.scan == keys::PgDn)) {
      current = kFields;
    } else if (k.key == 0 && k.scan == keys::F1) {
      ShowHelp(con, "Personal data and goals", FormHelp());
    }
    // The whole form is drawn again because one changed field can alter the need, the suggestion
    // and the weeks.
    DrawForm(s, d);
  }
  // Compares the values and not the keystrokes, so an edit that was put back asks nothing.
  if (!(d == saved)) {
    if (AskYesNo(con, {"Save your personal data and goals?"})) {
      // The write checks the revision again on the file as it is now; false means that it left the
      // file untouched.
      if (WritePersonalData(user, d))
        ShowNotice(con, {"Your personal data and goals are saved."});
      else
        ShowNotice(con, {"Your data file is of an older revision: nothing was saved."});
    }
  }
  CloseWindow(con);
}

// ---- progress ---------------------------------------------------------------

std::string WeightText(const OnboardState& s, double pounds) {
  // Rounds to a tenth of a pound before any conversion, so that computed differences are shown in
  // the same form as stored weights.
  return ShownWeight(RoundOneDecimal(DecimalText(pounds)), s.kilograms) + " " + Unit(s);
}

std::string AverageText(const CalorieAverage& a) {
  // With no recorded days the average of 0 would read as a real figure, so words take its place.
  // Otherwise 1849.6 over 5 days reads "1850   (5 days recorded)".
  if (a.days == 0) return "none recorded";
  return DecimalText(std::round(a.average)) + "   (" + DecimalText(a.days) + (a.days == 1 ? " day" : " days") +
         " recorded)";
}

// Gathers all lines first, since the window's height depends on how many there are: 8 without
// recorded weights, up to 11 with them and a goal weight.
void ShowProgress(OnboardState& s) {
  Console& con = s.con;
  UserFile u = ReadUserFile(s.handOver.UserName);
  PersonalData d;
  // A missing file or one of an older revision leaves d empty and passes no records on, so the
  // page still opens and says "not entered" and "none yet".
  if (u.found && IsCurrentRevision(u.revisionLine)) d = ParseRevisionLine(u.revisionLine);
  Progress p = ProgressOf(u.found && IsCurrentRevision(u.revisionLine) ? u.records : std::vector<std::string>{},
                          s.handOver.TodayDate);
  std::vector<std::string> lines;
  auto add = [&](const std::string& label, const std::string& value) {
    std::string l = label;
    // Brings the values into one column; a label must stay under 34 characters or it runs into its
    // value or is cut.
    l.resize(34, ' ');
    lines.push_back(l + value);
  };
  add("Starting weight", d.StartWeight.empty() ? "not entered"
                                               : ShownWeight(d.StartWeight, s.kilograms) + " " + Unit(s) +
                                                     (d.StartDate.empty() ? "" : " on " + ToShownDate(d.StartDate)));
  add("Goal weight", d.GoalWeight.empty() ? "not entered" : ShownWeight(d.GoalWeight, s.kilograms) + " " + Unit(s));
  add("Daily calorie goal", d.Calories.empty() ? "not entered" : d.Calories);
  lines.push_back("");
  // Only first is tested before latest is read, so ProgressOf has to set both or neither.
  if (p.first) {
    add("First recorded weight", WeightText(s, p.first->pounds) + " on " + ToShownDate(p.first->date));
    add("Latest recorded weight", WeightText(s, p.latest->pounds) + " on " + ToShownDate(p.latest->date));
    double change = p.latest->pounds - p.first->pounds;
    // The sign is put on by hand and the weight formatted without it: from 180 to 172.5 pounds the
    // change is -7.5, and no change gets no sign.
    std::string sign = change > 0 ? "+" : change < 0 ? "-" : "";
    add("Change", sign + WeightText(s, std::fabs(change)));
    if (!d.GoalWeight.empty()) {
      // Counts from the latest recorded weight and not from the starting weight; zero or less
      // means that the goal is reached.
      double left = p.latest->pounds - NumericValue(d.GoalWeight);
      add("Still to lose", left > 0 ? WeightText(s, left) : "none: the goal is reached");
    }
  } else {
    add("Recorded weights", "none yet");
  }
  lines.push_back("");
  add("Average daily calories, 7 days", AverageText(p.last7));
  add("Average daily calories, 30 days", AverageText(p.last30));

  // The two extra rows are for the borders, and line i is written on window row i + 1 below.
  OpenWindow(con, 3, 8, static_cast<int>(lines.size()) + 2, 66, PairAttr(con, 0, 3), 2, 2, 0);
  WriteTitle(con, 2, "[ Progress of " + WithoutBlanks(s.handOver.UserName) + " to " + s.handOver.TodayDate + " ]");
  for (size_t i = 0; i < lines.size(); ++i) WriteInWindow(con, static_cast<int>(i) + 1, 2, lines[i]);
  WriteTitle(con, 5, "[ press any key to continue.. ]");
  ParkCursor(con);
  WaitForOrdinaryKey(con);
  CloseWindow(con);
}

// ---- the menu -------------------------------------------------------------------

const char* const kItems[] = {"P  Personal data and goals", "R  Review your progress",
                              "X  eXit to the main menu (or ESC)"};

void RunOnboard(OnboardState& s) {
  Console& con = s.con;
  // The unit is read once for the whole run, before the menu, so the form and the progress page
  // agree on it.
  s.kilograms = KilogramMode();
  OpenWindow(con, 8, 19, static_cast<int>(std::size(kItems)) + 2, 44, PairAttr(con, 4, 5), 2, 2, 0);
  WriteTitle(con, 2, "[** VELTRAM PERSONAL DATA **]");
  WriteTitle(con, 5, "[ F1 help ]");
  // Remembers the item last used, so the menu comes back with it selected.
  int last = 1;
  for (;;) {
    LetterList menu;
    menu.items.assign(std::begin(kItems), std::end(kItems));
    menu.current = last;
    menu.itemCol = 6;
    int choice;
    // Help is shown over the menu and the list is run again until an item or Esc is chosen.
    while ((choice = RunLetterList(con, menu)) == kLetterListHelp)
      ShowHelp(con, "Personal data", {"P: your first name, sex, starting weight and date, age, goal weight,",
                                      "daily calorie goal and activity level, with a suggested calorie goal",
                                      "and the weeks to your goal weight.",
                                      "R: your weights and average daily calories so far."});
    // Esc gives 0 and the exit item is the third of kItems; both numbers here and below depend on
    // the order of that list.
    if (choice == 0 || choice == 3) break;
    last = choice;
    if (choice == 1) RunForm(s);
    if (choice == 2) ShowProgress(s);
  }
  CloseWindow(con);
}

}  // namespace

// The arguments are not used: the user and the date come from the hand-over data, which
// RunStartedProgram is given together with the console and the work to run.
int OnboardMain(Platform& platform, const std::vector<std::string>&) {
  OnboardState s(platform);
  return RunStartedProgram(s.con, s.handOver, [&] { RunOnboard(s); });
}

}  // namespace velt
