// The utilities' and the personal data program's readers of outside data:
// a back-up file (unpacked, then restored over the user's files), the day
// records exported as a CSV table, and the personal data of a revision
// line with the progress of the records.
//
// Input: the back-up file, "\n@@\n", the user data file, "\n@@\n", a
// revision line.
#include <cmath>

#include "fuzzsupport.h"
#include "velt/lib/files.h"
#include "velt/lib/text.h"
#include "velt/onboard/personal.h"
#include "velt/onboard/progress.h"
#include "velt/toolbox/archive.h"
#include "velt/toolbox/csvexport.h"
#include "velt/userdata/userdata.h"

using namespace velt;
using namespace velt::fuzz;

namespace {

constexpr const char* kUser = "ANNA";
constexpr const char* kBackUp = "ANNA-19931221-01.vbk";
constexpr CalendarDate kToday{1993, 12, 22};

bool SameArchive(const BackUpArchive& a, const BackUpArchive& b) {
  if (a.userStem != b.userStem || a.madeOn != b.madeOn || a.files.size() != b.files.size()) return false;
  for (size_t i = 0; i < a.files.size(); ++i)
    if (a.files[i].name != b.files[i].name || a.files[i].bytes != b.files[i].bytes) return false;
  return true;
}

void CheckBackUp(const std::string& bytes, const std::string& vlt) {
  BackUpArchive a;
  bool read = UnpackArchive(bytes, a);
  if (read) {
    for (const ArchivedFile& f : a.files)
      FUZZ_CHECK(IsPlainFileName(f.name) && f.name.find('/') == std::string::npos, "a back-up names a path");
    BackUpArchive again;
    FUZZ_CHECK(UnpackArchive(PackArchive(a), again) && SameArchive(a, again), "a back-up does not pack back");
  }

  Scratch& scratch = Scratch::Get();
  scratch.Reset();
  scratch.Write(kBackUp, bytes);
  if (!vlt.empty()) scratch.Write("ANNA.VLT", vlt);
  scratch.Write("BOB.VLT", "V3.0\r\n");
  RestoreResult r = RestoreBackUp(kUser, kBackUp, kToday);
  scratch.Check();
  FUZZ_CHECK(scratch.Read("BOB.VLT") == "V3.0\r\n", "a restore of ANNA touched another user's file");
  bool ours = read && UpperCase(a.userStem) == UserFileStem(kUser);
  FUZZ_CHECK(r.restored == (ours && !bytes.empty()), "a back-up restored that is not a whole back-up of the user");
  if (!r.restored) {
    FUZZ_CHECK(vlt.empty() ? !scratch.Has("ANNA.VLT") : scratch.Read("ANNA.VLT") == vlt,
               "a refused restore changed the data file");
    return;
  }
  for (const ArchivedFile& f : a.files) {
    // What is made from the data (the export, the print files) is not put
    // back; none was here.
    if (IsMadeFromUserData(kUser, f.name))
      FUZZ_CHECK(!scratch.Has(f.name), "a restore put back a file made from the data");
    else
      FUZZ_CHECK(scratch.Read(f.name) == f.bytes, "a restored file differs");
  }
  // The files as they were are kept in the safety back-up.
  if (!vlt.empty()) {
    BackUpArchive safety;
    FUZZ_CHECK(UnpackArchive(scratch.Read(r.safetyCopy), safety), "the safety back-up cannot be read");
    bool kept = false;
    for (const ArchivedFile& f : safety.files) kept = kept || (f.name == "ANNA.VLT" && f.bytes == vlt);
    FUZZ_CHECK(kept, "the safety back-up does not hold the data file as it was");
  }
}

void CheckTable(const std::string& vlt) {
  std::vector<std::string> lines = LinesOf(vlt);
  for (bool kilograms : {false, true}) {
    CsvTable t = DayRecordsTable(lines, kilograms);
    FUZZ_CHECK(t.lines.size() == static_cast<size_t>(t.days) + 1, "the table's rows are not its days");
    for (const std::string& row : t.lines) {
      size_t commas = 0;
      for (unsigned char c : row) {
        FUZZ_CHECK(c >= 32 && c < 127, "a CSV row holds a byte that is not printable ASCII");
        commas += c == ',';
      }
      FUZZ_CHECK(commas == 10, "a CSV row without its eleven cells: " + row);
    }
  }
  Progress p = ProgressOf(lines, "12/21/93");
  for (const CalorieAverage& a : {p.last7, p.last30}) FUZZ_CHECK(std::isfinite(a.average), "an average that is no number");
  FUZZ_CHECK(p.last7.days <= p.last30.days, "more days in 7 than in 30");
}

void CheckRevisionLine(const std::string& line) {
  if (!IsCurrentRevision(line) || line.find_first_of(" \t\r\n") != std::string::npos) return;
  PersonalData d = ParseRevisionLine(line);
  std::string again = RevisionLineOf(d);
  FUZZ_CHECK(ParseRevisionLine(again) == d, "personal data do not read back as written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = SplitInput(data, size, 3);
  CheckBackUp(parts[0], parts[1]);
  CheckTable(parts[1]);
  CheckRevisionLine(parts[2]);
  return 0;
}
