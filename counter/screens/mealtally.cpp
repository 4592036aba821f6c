#include "velt/counter/mealtally.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "velt/counter/calfiles.h"
#include "velt/counter/chartmenu.h"
#include "velt/counter/daysums.h"
#include "velt/counter/progresswindow.h"
#include "velt/counter/runstate.h"
#include "velt/counter/weight.h"
#include "velt/lib/dates.h"
#include "velt/lib/display.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/handover.h"
#include "velt/lib/input.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"
#include "velt/userdata/translation.h"
#include "velt/userdata/userdata.h"

namespace velt {

namespace {

constexpr const char* kDefaultWeight = "150";
// The list editor's scratch copy of the day's list.
constexpr const char* kEditScratchFile = "EDIT";

void ShowMemoryFigures(CounterState& st) {
  if (st.ShowMemory) ShowFreeMemoryBox(st.con);
}

std::vector<std::string> ReadIfThere(const char* fileName) {
  std::string name = fileName;
  return FileExists(name) ? ReadLines(name) : std::vector<std::string>();
}

// A working list file found at start-up was left by a run that ended
// without its exit (power cut, terminal closed, killed): it holds that
// day's unsaved tags.  It is merged into the calorie list file as the exit
// would have done, keeping the weight of its own header, and its date is
// listed for the exit first, so that the day also reaches the user data
// file.
void MergeLeftoverWorkingList(CounterState& st) {
  std::string working = WorkingFileName(st);
  if (!FileExists(working)) return;
  std::vector<std::string> lines = ReadLines(working, 1);
  if (lines.empty() || !IsDayHeader(lines[0])) {
    // Not a day's list: nothing of a day can be kept from it.
    RemoveFile(working);
    return;
  }
  std::string date = LeftText(lines[0], 8);
  AppendLines(kModifiedDatesFile, {date});
  std::string weight = st.CounterWeight;
  st.CounterWeight = HeaderWeight(lines[0]);
  SaveWorkingList(st);
  st.CounterWeight = weight;
}

// The weight of the latest stored day (the latest date of "datelist.dat",
// in time order: 00/01/02 is later than 99/12/31), read from the first day
// header of that date; empty when none is known.
std::string LatestStoredWeight(CounterState& st) {
  std::vector<std::string> dates = ReadIfThere(kDateListFile);
  if (dates.empty()) return "";
  std::string latest = LeftText(*std::max_element(dates.begin(), dates.end(),
                                                  [](const std::string& a, const std::string& b) {
                                                    return TimeOrderKey(LeftText(a, 8)) < TimeOrderKey(LeftText(b, 8));
                                                  }),
                                8);
  std::string cal = CalorieFileName(st);
  if (!FileExists(cal)) return "";
  for (const std::string& line : ReadLines(cal))
    if (IsDayHeader(line) && LeftText(line, 8) == latest) return HeaderWeight(line);
  return "";
}

// The weight the user data file's revision line carries over (its fourth
// comma-separated item), or "".
std::string RevisionLineWeight(const std::string& userName) {
  UserFile u = ReadUserFile(userName);
  if (!u.found || !IsCurrentRevision(u.revisionLine)) return "";
  std::vector<std::string> values = RevisionLineValues(u.revisionLine);
  return values.size() > kRevisionWeightValue ? WithoutBlanks(values[kRevisionWeightValue]) : "";
}

// A weight revised in the review table stands in the user data file only;
// the day's header in the calorie list file still holds the weight counted
// with, which the weight entry would offer and the exit write back over the
// revision.  So the calorie list file follows the user data file: every
// stored day takes the weight of its record there.  The days a cut-off run
// left to recompute (`pending`) are newer in the calorie list file, whose
// weight then stands.
void FollowRecordedWeights(CounterState& st, const std::vector<std::string>& pending) {
  UserFile u = ReadUserFile(st.UserName);
  if (!u.found || !IsCurrentRevision(u.revisionLine)) return;
  std::map<std::string, std::string> weights;
  for (const std::string& line : u.records) {
    if (!IsDayRecord(line)) continue;
    DayRecord r = ReadDayRecord(line);
    if (r.date.size() == 8) weights[r.date] = r.weight;  // the later record of a date wins
  }
  for (const std::string& d : pending) weights.erase(LeftText(d, 8));
  TakeDayWeights(st, weights);
}

void StartUp(CounterState& st) {
  Console& con = st.con;
  ProgressWindow progress(con, "       Checking Files       ");
  st.CounterDate = st.TodayDate;
  DetectMouse(con);
  if (con.mouseActive) ReadMouseSpeedFile(con);
  st.ShowMemory = FileExists(kMemoryFlagFile);
  DeleteIfExists(kDateListFile);
  DeleteIfExists(kDateCountFile);

  std::string cal = CalorieFileName(st);
  if (FileExists(cal)) {
    std::vector<std::string> first = ReadLines(cal, 1);
    if (!first.empty() && !first[0].empty() && first[0][0] == '"') {
      std::string setAside = SetAsideFileName(st);
      if (FileExists(setAside)) throw VeltError(58, "File already exists");
      RenameFile(cal, setAside);
    }
  }
  // Modified days a run that ended without its exit did not get to
  // recompute stay listed, beside the day of a leftover working list.
  MergeLeftoverWorkingList(st);
  std::vector<std::string> pending = ReadIfThere(kModifiedDatesFile);

  if (FileExists(cal)) {
    progress.Step("    Checking Active Dates   ");
    RebuildDateLists(st);
    // On the lines the rebuild read: the file is read once for both.
    FollowRecordedWeights(st, pending);
    progress.Step("    Sorting Calorie Data    ");
    SortCalorieFile(st);
    progress.Step(" Recalling today's cal data ");
    if (!RecallDay(st)) st.CounterWeight = LatestStoredWeight(st);
  }
  if (WithoutBlanks(st.CounterWeight).empty()) st.CounterWeight = RevisionLineWeight(st.UserName);
  if (st.CounterWeight.empty()) st.CounterWeight = kDefaultWeight;
  progress.Close();

  EnterWeight(st, st.CounterWeight, st.TodayDate);

  std::string today = ToStoredDate(st.TodayDate);
  std::string working = WorkingFileName(st);
  if (!FileExists(working)) ReplaceFileLines(working, {today + "," + st.CounterWeight});
  std::vector<std::string> modified{today};
  for (const std::string& d : pending)
    if (!d.empty() && std::find(modified.begin(), modified.end(), d) == modified.end()) modified.push_back(d);
  ReplaceFileLines(kModifiedDatesFile, modified);
  ShowMemoryFigures(st);
}

// The day record of a stored day, from its block of the calorie list file;
// false when the date has no block.
bool RecomputeDay(CounterState& st, const std::string& date, std::string& record) {
  if (!RecallDay(st, date, DateOrder::Stored)) return false;
  std::vector<std::string> header = ReadLines(WorkingFileName(st), 1);
  std::string weight = header.empty() ? std::string() : HeaderWeight(header[0]);
  ComputeDaySums(st, 1);
  const CounterSums& s = st.sums;
  DaySums sums;
  sums[daysum::ExerciseCals] = TrimLeading(s.ExerciseCalories);
  sums[daysum::FoodCals] = TrimLeading(s.FoodCalories);
  sums[daysum::Protein] = TrimLeading(s.Protein);
  sums[daysum::Carbohydrate] = TrimLeading(s.Carbohydrate);
  sums[daysum::Fat] = TrimLeading(s.Fat);
  sums[daysum::Cholesterol] = TrimLeading(s.Cholesterol);
  sums[daysum::Sodium] = TrimLeading(s.Sodium);
  sums[daysum::Potassium] = TrimLeading(s.Potassium);
  sums[daysum::Fibre] = TrimLeading(s.Fibre);
  record = BuildDayRecord(date, weight, sums);
  return true;
}

// Moves the pending day records into the user data file, which is
// created, or translated from an older revision, first.  While the file
// stays of an older revision (the user left the translation alone) the
// records wait in "modd.dat" for a later exit: appended to an old file they
// would spoil it for the translation.  `pending` is what "modd.dat" holds.
void StorePendingRecords(CounterState& st, const std::vector<std::string>& pending) {
  UserFile u = ReadUserFile(st.UserName);
  if (u.found && !IsCurrentRevision(u.revisionLine)) {
    DataFileBackup backup = BackUpUserFile(st.UserName);
    RunTranslationDialogue(st.con, st.UserName, backup.lines);
    u = ReadUserFile(st.UserName);
    if (u.found && !IsCurrentRevision(u.revisionLine)) return;
  }
  // The records go in and the file is tidied in one replace; "modd.dat"
  // goes after.  Cut off between the two, the file holds every record of
  // "modd.dat", and the next start of v302 only removes it
  // (SettlePendingRecords).
  StoreDayRecords(st.UserName, std::move(u), pending);
  RemoveFile(kPendingRecordsFile);
}

// The hand-over of the run's days, in steps each of which a crash may cut
// off without losing a record or storing one twice: the records of the
// listed days are made from the calorie list file and written whole into
// "modd.dat" beside any still waiting there; then the list of days goes
// (the records stand for it); then they go into the user data file.
[[noreturn]] void Exit(CounterState& st) {
  Console& con = st.con;
  {
    ProgressWindow progress(con, "Saving your data");
    // The working list saved and the days recomputed are one save: its
    // files take their new places together, with one wait on the disk for
    // all of them.  The hand-over of the records that follows keeps its own
    // steps, each on the disk before the next.
    SaveTogether save;
    SaveWorkingList(st);
    DeleteIfExists(kDateListFile);
    DeleteIfExists(WorkingFileName(st));
    DeleteIfExists(kEditScratchFile);
    std::string modified = kModifiedDatesFile;
    if (FileExists(modified)) {
      RebuildDateLists(st);
      std::vector<std::string> records = ReadIfThere(kPendingRecordsFile);
      std::erase(records, std::string());
      size_t waiting = records.size();
      for (const std::string& line : ReadLines(modified)) {
        std::string record;
        if (RecomputeDay(st, LeftText(line, 8), record)) records.push_back(record);
      }
      // The copies the recompute recalled are no one's unsaved work: the
      // next start must not take them for a day left behind, nor keep its
      // weight over the user data file's.
      RemoveFile(WorkingFileName(st));
      save.Finish();
      if (records.size() > waiting) ReplaceFileLines(kPendingRecordsFile, records);
      RemoveFile(modified);
      StorePendingRecords(st, records);
    }
    save.Finish();
  }
  RepaintRow(st, 1);
  con.plat.Present();
  con.plat.StartProgram(kMainProgramFile);
}

int RunMealtally(CounterState& st) {
  Console& con = st.con;
  HandOver h;
  if (!ReadHandOverOrRefuse(con, h)) return 0;
  st.UserName = h.UserName;
  st.BackdropNumber = h.display.BackdropNumber;
  st.VideoMode = h.display.VideoMode;
  st.TodayDate = h.TodayDate;
  StartUp(st);
  FoodChartMenu(st);
  Exit(st);
}

}  // namespace

int MealtallyMain(Platform& platform, const std::vector<std::string>&) {
  CounterState st(platform);
  try {
    return RunMealtally(st);
  } catch (const std::exception& e) {
    ErrorScreen(st.con, ErrorNumberOf(e), ErrorPositionOf(e));
  }
  platform.StartProgram(kMainProgramFile);
}

}  // namespace velt
