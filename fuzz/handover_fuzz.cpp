// The hand-over file "temp1.dat" as each program reads it, and the list of
// search result files "tempdat.dat" that v302's exit clean-up deletes.
//
// Input: temp1.dat, "\n@@\n", a key script (programrun.h), "\n@@\n",
// tempdat.dat.
#include <algorithm>
#include <cctype>

#include "fuzzsupport.h"
#include "programrun.h"
#include "velt/counter/mealtally.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/handover.h"
#include "velt/mainprog/v302.h"
#include "velt/review/table.h"
#include "velt/userdata/userdata.h"

using namespace velt;
using namespace velt::fuzz;

namespace {

// A file the clean-up has no reason to delete unless "tempdat.dat" names it.
constexpr const char* kBystander = "KEEP.DAT";

// Compares without blanks, tabs or case, so a line " keep .dat" names KEEP.DAT. A match only lifts
// the demand that the file survive; it does not demand that the file be deleted.
bool ListedForCleanUp(const std::vector<std::string>& listed, const std::string& name) {
  for (std::string l : listed) {
    std::string cleaned;
    for (char c : l)
      if (c != ' ' && c != '\t') cleaned += c;
    std::string a = cleaned, b = name;
    // toupper is undefined for negative values other than EOF, and a listed name can hold bytes
    // from 80h up.
    for (char& c : a) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : b) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (a == b) return true;
  }
  return false;
}

// Follows one hand-over file through reading, writing, reading back and the appended seventh line,
// without running a program. The input may have any number of lines.
void CheckRoundTrip(const std::string& temp1) {
  Scratch& scratch = Scratch::Get();
  scratch.Reset();
  scratch.Write(kHandOverFile, temp1);
  HandOver h;
  bool found = ReadHandOver(h);
  FUZZ_CHECK(found == !temp1.empty(), "the hand-over file test is wrong about the file");
  if (!found) {
    FUZZ_CHECK(!scratch.Has(kHandOverFile), "an empty hand-over file was not deleted");
    return;
  }
  std::vector<std::string> lines = LinesOf(temp1);
  FUZZ_CHECK(h.lines == static_cast<int>(std::min<size_t>(lines.size(), 7)), "hand-over lines miscounted");
  FUZZ_CHECK(IsUserVisibleName(h.UserName) || h.UserName.empty(), "a user name that is no file stem: " + h.UserName);
  // Must hold for an empty user name too, which the check before lets through.
  FUZZ_CHECK(IsPlainFileName(UserFileName(h.UserName)), "the user's data file name is no plain file name");
  if (lines.size() > 2) FUZZ_CHECK(h.display.VideoMode == lines[2], "line 3 not taken as it stands");
  if (lines.size() > 3) FUZZ_CHECK(h.TodayDate == lines[3], "line 4 not taken as it stands");

  // What is written is read back as it was.
  WriteHandOver(h);
  // A fresh object, so that a field the reader fails to fill cannot pass by still holding the
  // value from h.
  HandOver back;
  FUZZ_CHECK(ReadHandOver(back), "a written hand-over file is not found");
  FUZZ_CHECK(back.lines == 6, "a written hand-over file does not hold six lines");
  FUZZ_CHECK(back.UserName == h.UserName && back.display.BackdropNumber == h.display.BackdropNumber &&
                 back.display.VideoMode == h.display.VideoMode && back.TodayDate == h.TodayDate &&
                 back.display.PrinterType == h.display.PrinterType && back.Version == h.Version,
             "the hand-over file does not read back as written");
  AppendLastChoice(h, 4);
  HandOver seven;
  ReadHandOver(seven);
  FUZZ_CHECK(seven.lines == 7 && seven.lastChoiceText == "4", "line 7 does not read back");
  scratch.Check();
}

// Runs one program in a newly emptied directory, so nothing an earlier program left there can
// affect it.
void RunWithHandOver(ProgramEntry entry, const std::vector<std::string>& args, const std::string& temp1,
                     const std::vector<std::string>& keys, const std::string& tempdat) {
  Scratch& scratch = Scratch::Get();
  scratch.Reset();
  // Empty text means no file at all here, while CheckRoundTrip writes an empty file and expects it
  // to be deleted.
  if (!temp1.empty()) scratch.Write(kHandOverFile, temp1);
  if (!tempdat.empty()) scratch.Write("tempdat.dat", tempdat);
  scratch.Write(kBystander, "a file nobody deletes\r\n");
  // The standard chart index the suite installs beside the user's files (a
  // search without it stops at the error screen, as it must).
  scratch.Write("generic.NDX", "\x0e" "bev\x0f" "Beverages\x10\r\n");
  // The chart that the index entry's stem "bev" names: a header line and one item. The literals
  // are split because a hex escape takes in every hex digit after it: "\xfe" directly before "cup"
  // would swallow the c.
  scratch.Write("bev.dat", "VELTRAM food chart\r\n\x01" "Tea\x03\x04\x14" "1\xfe" "cup\x7f" "2\x80\x81\x9c\x9d\xe0\xe1\xe2\x02\r\n");
  HeadlessPlatform machine;
  RunProgram(machine, entry, args, keys);
  scratch.Check();
  std::vector<std::string> listed = LinesOf(tempdat);
  // When tempdat is empty there are no listed lines, so the bystander must survive the run.
  if (!ListedForCleanUp(listed, kBystander))
    FUZZ_CHECK(scratch.Has(kBystander), "a file was deleted that nothing names");
}

}  // namespace

// The three programs get the same hand-over text and keys, but only V302Main gets tempdat. For the
// other two the bystander must therefore survive whatever the third part says. Missing parts
// arrive empty, so a seed may hold the hand-over file alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = SplitInput(data, size, 3);
  const std::string& temp1 = parts[0];
  std::vector<std::string> keys = KeyScript(parts[1]);
  const std::string& tempdat = parts[2];

  CheckRoundTrip(temp1);
  RunWithHandOver(V302Main, {}, temp1, keys, tempdat);
  RunWithHandOver(MealtallyMain, {}, temp1, keys, "");
  RunWithHandOver(DayreviewMain, {}, temp1, keys, "");
  return 0;
}
