// The names the suite gives files of its own, in one table with their
// kinds: the flag files whose mere presence switches a program's
// behaviour, the settings and hand-over files the programs pass on, the
// scratch files, and the programs themselves.  The food search names no
// result after one of its files, dishkit gives no chart one of their stems,
// v302's exit deletes the scratch files marked so, and the programs start
// one another by these names.
#pragma once

#include <array>
#include <string_view>

namespace velt {

// Flags.
inline constexpr const char* kMemoryFlagFile = "memory.dat";   // show the free-memory figures
inline constexpr const char* kKilogramFlagFile = "kgx.dat";    // weights in kilograms
// Settings.
inline constexpr const char* kMouseSpeedFile = "slomouse.dat";
// Hand-over files.
inline constexpr const char* kHandOverFile = "temp1.dat";
// Left by another program of the suite: its first line is the user to
// switch to at v302's next start.
inline constexpr const char* kUserSwitchFile = "nuname.dat";
// The food search's results of this stay in the suite, deleted at its end.
inline constexpr const char* kSearchListFile = "tempdat.dat";
// The calorie counter's exit hands its days over to the user data file
// through two files: the days to recompute, and the records made from
// them, waiting to go in.
inline constexpr const char* kModifiedDatesFile = "modate.dat";  // one yy/mm/dd date a line
inline constexpr const char* kPendingRecordsFile = "modd.dat";   // one day record a line
// The calorie counter's scratch files.
inline constexpr const char* kDateListFile = "datelist.dat";     // dates in file order
inline constexpr const char* kDateCountFile = "dtlst3.dat";      // date,entry count
inline constexpr const char* kListedDatesFile = "datedat.dat";   // file management's list
// The programs.
inline constexpr const char* kMainProgramFile = "v302.exe";
inline constexpr const char* kCounterProgramFile = "mealtally.exe";
inline constexpr const char* kReviewProgramFile = "dayreview.exe";
inline constexpr const char* kPlotterProgramFile = "plotter.exe";
inline constexpr const char* kFoodTableEditorFile = "dishkit.exe";
inline constexpr const char* kUtilitiesProgramFile = "toolbox.exe";
inline constexpr const char* kPersonalDataProgramFile = "onboard.exe";

enum class SuiteFileKind {
  kFlag,      // its presence alone switches a program's behaviour
  kSetting,   // a setting the utilities write
  kHandOver,  // passed from one program to the next
  kScratch,   // a program's working file
  kProgram,   // a program of the suite, started by this name
};

struct SuiteName {
  std::string_view name;
  SuiteFileKind kind;
  bool goneAtExit;  // v302's exit deletes it
  bool chartStem;   // dishkit names no chart with its stem
};

// v302's exit deletes the files marked so in this order.
inline constexpr std::array<SuiteName, 23> kSuiteNames = {{
    {kDateListFile, SuiteFileKind::kScratch, true, true},
    {"temp.dat", SuiteFileKind::kScratch, true, true},
    {kHandOverFile, SuiteFileKind::kHandOver, true, true},
    {"modate1.dat", SuiteFileKind::kScratch, true, true},
    {"dtltest.dat", SuiteFileKind::kScratch, true, true},
    {kDateCountFile, SuiteFileKind::kScratch, true, true},
    {"vltaddl.dat", SuiteFileKind::kScratch, true, true},
    {"vltdir.dat", SuiteFileKind::kScratch, true, true},
    {kListedDatesFile, SuiteFileKind::kScratch, true, true},
    {kMemoryFlagFile, SuiteFileKind::kFlag, false, true},
    {kKilogramFlagFile, SuiteFileKind::kFlag, false, true},
    {kMouseSpeedFile, SuiteFileKind::kSetting, false, true},
    {kUserSwitchFile, SuiteFileKind::kHandOver, false, true},
    {kSearchListFile, SuiteFileKind::kHandOver, false, true},
    {kModifiedDatesFile, SuiteFileKind::kHandOver, false, true},
    {kPendingRecordsFile, SuiteFileKind::kHandOver, false, true},
    {kMainProgramFile, SuiteFileKind::kProgram, false, true},
    {kCounterProgramFile, SuiteFileKind::kProgram, false, true},
    {kReviewProgramFile, SuiteFileKind::kProgram, false, true},
    {kPlotterProgramFile, SuiteFileKind::kProgram, false, true},
    {kFoodTableEditorFile, SuiteFileKind::kProgram, false, true},
    {kUtilitiesProgramFile, SuiteFileKind::kProgram, false, false},
    {kPersonalDataProgramFile, SuiteFileKind::kProgram, false, false},
}};

}  // namespace velt
