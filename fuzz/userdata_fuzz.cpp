// The user data file "<name>.VLT" of the current revision: reading,
// the tidy pass, appending day records, writing it whole, and the weight
// conversions of kilogram mode.
//
// Input: the file, "\n@@\n", lines to append as records, "\n@@\n", a
// weight text.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "fuzzsupport.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"
#include "velt/lib/weights.h"
#include "velt/userdata/userdata.h"

using namespace velt;
using namespace velt::fuzz;

namespace {

constexpr const char* kUser = "ANNA";
constexpr const char* kFile = "ANNA.VLT";

// Only lines of length zero go; a line of blanks or tabs stays and must be matched as it stands.
std::vector<std::string> NonEmpty(std::vector<std::string> lines) {
  lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
  return lines;
}

// The 8 characters after a record's 01h: its date key.
std::string DateKey(const std::string& record) {
  // If a record has no 01h, find gives npos, and npos + 1 wraps to 0, so the key is the first 8
  // characters. A record shorter than that gives what it has. "\x01" "93/12/20\x03" "150" gives
  // "93/12/20".
  size_t open = record.find('\x01');
  return record.substr(open + 1, std::min<size_t>(8, record.size() - open - 1));
}

// Needs the data file already written from vlt, as it reads the file under kUser and compares the
// outcome with the lines of vlt itself.
void CheckReading(const std::string& vlt) {
  UserFile u = ReadUserFile(kUser);
  FUZZ_CHECK(u.found == !vlt.empty(), "the data file test is wrong about the file");
  if (!u.found) return;
  std::vector<std::string> lines = LinesOf(vlt);
  FUZZ_CHECK(u.revisionLine == (lines.empty() ? "" : lines[0]), "the revision line is not line 1");
  std::vector<std::string> rest = lines.empty() ? lines : std::vector<std::string>(lines.begin() + 1, lines.end());
  FUZZ_CHECK(u.records == NonEmpty(rest), "records read are not the non-empty lines after line 1");
  for (const std::string& r : u.records) {
    DayRecord d = ReadDayRecord(r);
    ItemFields f = SplitItemLine(r);
    FUZZ_CHECK(d.date == f[0] && d.weight == f[1], "a day record's date or weight is not its field");
    // Fields 0 and 1 are the date and weight compared above; the sums start at field 4, so sums[0]
    // is f[4], and fields 2 and 3 are not looked at here.
    for (size_t i = 0; i < d.sums.size(); ++i) {
      FUZZ_CHECK(d.sums[i] == f[4 + i], "a day sum is not its field");
      // Whatever text stands in the field, its value must be neither infinity nor NaN.
      FUZZ_CHECK(std::isfinite(FieldValue(d.sums[i])), "a field value that is no number");
    }
  }
}

void CheckTidy(const std::string& vlt) {
  Scratch& scratch = Scratch::Get();
  scratch.Reset();
  scratch.Write(kFile, vlt);
  // Read before the pass, so the later comparisons are between two readings, both already without
  // empty lines.
  UserFile before = ReadUserFile(kUser);
  TidyUserFile(kUser);
  scratch.Check();
  if (!before.found) {
    FUZZ_CHECK(!scratch.Has(kFile), "the tidy pass made a data file");
    return;
  }
  UserFile after = ReadUserFile(kUser);
  FUZZ_CHECK(after.found, "the tidy pass lost the data file");
  FUZZ_CHECK(after.revisionLine == before.revisionLine, "the tidy pass changed the revision line");
  // A file of another revision has to come through byte for byte, so none of the sorting and date
  // rules below apply to it.
  if (!IsCurrentRevision(before.revisionLine)) {
    FUZZ_CHECK(scratch.Read(kFile) == vlt, "the tidy pass changed a file of an old revision");
    return;
  }
  // Sorted, one record per date.
  FUZZ_CHECK(std::is_sorted(after.records.begin(), after.records.end()), "the tidy pass left records unsorted");
  // Filled by the insert inside the check below, which fails on a repeated key; the search for
  // lost dates further down uses the same set.
  std::set<std::string> dates;
  for (const std::string& r : after.records)
    if (IsDayRecord(r)) FUZZ_CHECK(dates.insert(DateKey(r)).second, "two records of one date after the tidy pass");
  // No record goes but for a later one of its date; a record's date may
  // have been turned from the old form into the stored one, so only a date
  // that cannot be of the old form is looked for.
  {
    FUZZ_CHECK(after.records.size() <= before.records.size(), "the tidy pass made records");
    for (const std::string& r : before.records) {
      if (!IsDayRecord(r)) continue;
      std::string date = SplitItemLine(r)[0];
      // A date starting with 12 or less could be month first, so its key may have changed:
      // "12/20/93" is skipped, while "93/12/20" gives 93 and must be found again.
      if (NumericValue(date.substr(0, 2)) <= 12) continue;
      FUZZ_CHECK(dates.count(DateKey(r)) == 1, "the tidy pass lost the date of a record: " + DateKey(r));
    }
    size_t nonRecords = 0, afterNonRecords = 0;
    // Lines that are no day records have no date to be duplicates of, so their number must stay
    // the same even when they are equal.
    for (const std::string& r : before.records) nonRecords += !IsDayRecord(r);
    for (const std::string& r : after.records) afterNonRecords += !IsDayRecord(r);
    FUZZ_CHECK(afterNonRecords == nonRecords, "the tidy pass dropped or made lines that are no records");
    // A second pass changes nothing.
    std::string once = scratch.Read(kFile);
    TidyUserFile(kUser);
    std::string twice = scratch.Read(kFile);
    if (twice != once) {
      std::vector<std::string> a = LinesOf(once), b = LinesOf(twice);
      // Finds the first differing line for the message; if one text ends early, or only the line
      // ends differ, "(none)" stands for what is lacking.
      size_t i = 0;
      while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
      Fail(__FILE__, __LINE__, "a second tidy pass changed the file at line " + std::to_string(i + 1) + ":\n" +
                                   (i < a.size() ? a[i] : "(none)") + "\n" + (i < b.size() ? b[i] : "(none)"));
    }
  }
}

// Starts again from the untouched input, so the append does not depend on what the tidy pass left.
void CheckAppendAndWrite(const std::string& vlt, const std::vector<std::string>& added) {
  Scratch& scratch = Scratch::Get();
  scratch.Reset();
  scratch.Write(kFile, vlt);
  AppendDayRecords(kUser, added);
  scratch.Check();
  std::vector<std::string> lines = LinesOf(scratch.Read(kFile));
  std::vector<std::string> expected = LinesOf(vlt);
  if (added.empty()) {
    FUZZ_CHECK(scratch.Read(kFile) == vlt || (vlt.empty() && !scratch.Has(kFile)), "an append of nothing changed the file");
  } else {
    // An append to an empty file has to put the revision line first: two added lines make a file
    // of three.
    if (vlt.empty()) expected = {kRevision3};
    // The comparison is by whole lines, so an old last line without a line end must not run
    // together with the first added one.
    expected.insert(expected.end(), added.begin(), added.end());
    FUZZ_CHECK(lines == expected, "appended records are not the file's last lines");
  }

  // Written whole, the file reads back as written.
  UserFile u = ReadUserFile(kUser);
  // Still not found when nothing was appended to an empty input; there is then nothing to write
  // back.
  if (!u.found) return;
  WriteUserFile(kUser, u.revisionLine, u.records);
  UserFile back = ReadUserFile(kUser);
  FUZZ_CHECK(back.found && back.revisionLine == u.revisionLine && back.records == u.records,
             "the data file does not read back as written");
  scratch.Check();
}

void CheckWeights(const std::string& weight) {
  std::string kg = PoundsToKilograms(weight);
  std::string lb = KilogramsToPounds(weight);
  for (const std::string& t : {kg, lb}) {
    FUZZ_CHECK(!t.empty() && t[0] != ' ', "a converted weight with a leading blank");
    size_t point = t.find('.');
    // One decimal means the point is the last character but one: "68.0" has its point at 2 and
    // size 4. Exponent forms and texts without a point are let through.
    if (point != std::string::npos && t.find_first_of("Ee") == std::string::npos)
      FUZZ_CHECK(point + 2 == t.size(), "a converted weight without exactly one decimal: " + t);
  }
  // A weight entered in kilograms and shown again is the weight entered.
  double v = NumericValue(weight);
  // The round trip starts from the already rounded kilogram text, since the pounds given may have
  // no exact one-decimal equivalent. Very large values and exponent forms are left out.
  if (std::fabs(v) < 1e6 && kg.find_first_of("Ee") == std::string::npos)
    FUZZ_CHECK(NumericValue(PoundsToKilograms(KilogramsToPounds(kg))) == NumericValue(kg),
               "kilograms do not come back: " + kg);
  std::string r = RoundOneDecimal(weight);
  if (weight.find('.') == std::string::npos) FUZZ_CHECK(r == weight, "a text without a point was rounded");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = SplitInput(data, size, 3);
  const std::string& vlt = parts[0];
  Scratch& scratch = Scratch::Get();
  scratch.Reset();
  // CheckReading relies on this write; the two checks after it reset the folder and write the file
  // themselves.
  scratch.Write(kFile, vlt);
  CheckReading(vlt);
  scratch.Check();
  CheckTidy(vlt);
  CheckAppendAndWrite(vlt, LinesOf(parts[1]));
  CheckWeights(parts[2]);
  return 0;
}
