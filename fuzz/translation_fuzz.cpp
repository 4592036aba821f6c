// The two older revisions of the user data file and v302's data file
// check: the backup, the revision test, both translations, the restore
// after a wrong guess.
//
// Input: the data file, "\n@@\n", a key script for the translation
// dialogue (programrun.h).
#include <algorithm>
#include <set>
#include <algorithm>

#include "fuzzsupport.h"
#include "programrun.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"
#include "velt/mainprog/datacheck.h"
#include "velt/mainprog/v302state.h"
#include "velt/userdata/translation.h"
#include "velt/userdata/userdata.h"

using namespace velt;
using namespace velt::fuzz;

namespace {

constexpr const char* kUser = "ANNA";

std::vector<std::string> NonEmpty(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& l : lines)
    if (!l.empty()) kept.push_back(l);
  return kept;
}

void CheckTranslation(const std::vector<std::string>& lines, int revision) {
  Translation t = TranslateOldFile(lines, revision);
  // Lines that are day records already are never translated.
  if (std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return IsDayRecord(l); })) {
    FUZZ_CHECK(t.wrongRevision && t.lines.empty(), "day records of the current revision were translated");
    return;
  }
  FUZZ_CHECK(!t.lines.empty() && IsCurrentRevision(t.lines[0]), "a translation without its revision line");
  size_t fields = OldRevisionFields(lines).size();
  size_t perDay = revision == 1 ? kRev1DayFields : kRev2DayFields;
  size_t days = fields > kOldHeaderFields ? (fields - kOldHeaderFields + perDay - 1) / perDay : 0;
  FUZZ_CHECK(t.lines.size() == days + 1, "a translation made more or fewer records than days");
  for (size_t i = 1; i < t.lines.size(); ++i) {
    const std::string& r = t.lines[i];
    FUZZ_CHECK(r.find_first_of(" \t") == std::string::npos, "a translated record holding a blank");
    FUZZ_CHECK(!r.empty() && r[0] == '\x01' && r.back() == '\x02', "a translated record is no day record");
    ItemFields f = SplitItemLine(r);
    FUZZ_CHECK(f[2].empty() && f[3].empty() && f[4].empty(), "a translation filled a field it has no value for");
  }
  FUZZ_CHECK(t.lines[0].find_first_of(" \t") == std::string::npos, "a translated revision line holding a blank");
  FUZZ_CHECK(std::count(t.lines[0].begin(), t.lines[0].end(), ',') == kOldHeaderFields - 1,
             "a translated revision line of other than eight carried values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = SplitInput(data, size, 2);
  const std::string& vlt = parts[0];
  std::vector<std::string> lines = LinesOf(vlt);
  CheckTranslation(lines, 1);
  CheckTranslation(lines, 2);

  Scratch& scratch = Scratch::Get();
  scratch.Reset();
  scratch.Write("ANNA.VLT", vlt);
  HeadlessPlatform machine;
  for (const std::string& k : KeyScript(parts[1])) machine.PushKeyCode(k);
  for (int i = 0; i < 20; ++i) machine.PushKeyCode("\x1b");
  machine.fallbackAllowance = 0;
  V302State s(machine);
  s.UserName = kUser;
  try {
    CheckAndBackUpDataFile(s);
  } catch (const ScriptExhausted&) {
    Fail(__FILE__, __LINE__, "the data file check still asks for keys after many Esc presses");
  }
  scratch.Check();

  if (vlt.empty()) {
    FUZZ_CHECK(scratch.Files().empty(), "the check of an empty data file left a file");
    return 0;
  }
  std::vector<std::string> now = LinesOf(scratch.Read("ANNA.VLT"));
  FUZZ_CHECK(scratch.Has("ANNA.VLT") && !now.empty(), "the data file is gone after the check");
  bool holdsRecords = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return IsDayRecord(l); });
  if (holdsRecords || IsCurrentRevision(lines[0])) {
    // A file of the current revision (a file holding day records is one,
    // whatever its first line): backed up, its revision line first, and
    // not a line of it lost.
    FUZZ_CHECK(IsCurrentRevision(now[0]), "a file holding day records is left without its revision line");
    FUZZ_CHECK(LinesOf(scratch.Read("ANNA.BAK")) == NonEmpty(now), "the backup is not the data file without its empty lines");
    std::multiset<std::string> before(lines.begin(), lines.end()), after(now.begin(), now.end());
    for (const std::string& l : NonEmpty(lines))
      FUZZ_CHECK(after.count(l) >= before.count(l), "a line of a current data file was lost by the check");
    if (IsCurrentRevision(lines[0])) FUZZ_CHECK(scratch.Read("ANNA.VLT") == vlt, "the check changed a current file");
    return 0;
  }
  // An old file: backed up, then left alone, restored from the backup, or
  // one of the two translations.
  std::vector<std::string> backup = NonEmpty(lines);
  FUZZ_CHECK(LinesOf(scratch.Read("ANNA.BAK")) == backup, "the backup is not the data file without its empty lines");
  bool same = now == lines || now == backup || now == TranslateOldFile(lines, 1).lines ||
              now == TranslateOldFile(lines, 2).lines;
  FUZZ_CHECK(same, "the data file is none of: as it was, the backup, a translation");
  return 0;
}
