#include "velt/userdata/userdata.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "velt/lib/dates.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/handover.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"

namespace velt {

namespace {

constexpr char kRecordOpen = static_cast<char>(0x01);
// Characters after the opening 01h byte that make a record's date.
constexpr long kDateKeyLength = 8;
// A date of mm/dd/yy form has its month first, a yy/mm/dd date its month
// in the middle and its day last.
constexpr double kMaxMonth = 12;
constexpr double kMaxDay = 31;

// The date of a record in the old mm/dd/yy form: its first two characters
// read as a month, and the date cannot be a yy/mm/dd date (the middle part
// is no month, or the last part no day).  A yy/mm/dd date of the years 00
// to 12 (say 05/03/12) therefore stays as it is: read as mm/dd/yy it would
// be turned again on every tidy pass.
//
// Only a date of the 8-character shape nn/nn/nn is turned: the turn moves
// its last two characters to the front, which for any other text (a torn
// or foreign record) gives a new text to turn again at every pass.  A date
// turned once never reads as old again.
bool HoldsOldDateForm(const std::string& date) {
  if (!HasDateShape(date)) return false;
  double month = NumericValue(LeftText(date, 2)), day = NumericValue(MidText(date, 4, 2));
  // An old date has a month and a day in front; one that has not (00/95/06)
  // is no date of either form, and turned it would read as old again.
  if (month > kMaxMonth || day > kMaxDay) return false;
  return day > kMaxMonth || NumericValue(MidText(date, 7, 2)) > kMaxDay;
}

// A record whose date is in the old form becomes 01h, the date in yy/mm/dd
// form, and the rest of the old line from the end of its date on.
std::string WithStoredDateForm(const std::string& line) {
  if (!IsDayRecord(line)) return line;
  std::string date = SplitItemLine(line)[field::Item];
  if (!HoldsOldDateForm(date)) return line;
  size_t open = line.find(kRecordOpen);
  return std::string(1, kRecordOpen) + ToStoredDate(date) + line.substr(open + 1 + date.size());
}

// The 8 characters after a record's opening 01h byte: its date.
std::string DateKey(const std::string& record) {
  size_t open = record.find(kRecordOpen);
  return MidText(record, static_cast<long>(open) + 2, kDateKeyLength);
}

}  // namespace

std::string BuildDayRecord(const std::string& date, const std::string& weight, const DaySums& sums) {
  ItemFields f;
  f[field::Item] = date;
  f[field::Descr1] = weight;
  for (size_t i = 0; i < sums.size(); ++i) f[field::Units + i] = sums[i];
  return JoinItemLine(f);
}

std::string UserFileName(const std::string& userName) { return PerUserFileName(userName, ".VLT"); }
std::string BackupFileName(const std::string& userName) { return PerUserFileName(userName, ".BAK"); }

std::vector<std::string> RevisionLineValues(std::string_view revisionLine) {
  std::vector<std::string> values;
  size_t comma = revisionLine.find(',');
  while (comma != std::string_view::npos) {
    size_t next = revisionLine.find(',', comma + 1);
    values.emplace_back(revisionLine.substr(comma + 1, next == std::string_view::npos ? next : next - comma - 1));
    comma = next;
  }
  return values;
}

bool IsCurrentRevision(std::string_view revisionLine) { return LeftText(revisionLine, 4) == kRevision3; }

bool IsDayRecord(std::string_view line) { return line.find(kRecordOpen) != std::string_view::npos; }

DayRecord ReadDayRecord(std::string_view line) {
  ItemFields f = SplitItemLine(line);
  DayRecord r;
  r.date = f[field::Item];
  r.weight = f[field::Descr1];
  for (size_t i = 0; i < r.sums.size(); ++i) r.sums[i] = f[field::Units + i];
  return r;
}

double FieldValue(std::string_view field) { return NumericValue(field); }

UserFile ReadUserFile(const std::string& userName) {
  UserFile u;
  std::string name = UserFileName(userName);
  if (!FileExists(name)) return u;
  std::vector<std::string> lines = ReadLines(name);
  u.found = true;
  if (lines.empty()) return u;
  u.revisionLine = lines[0];
  for (size_t i = 1; i < lines.size(); ++i)
    if (!lines[i].empty()) u.records.push_back(lines[i]);
  return u;
}

void AppendDayRecords(const std::string& userName, const std::vector<std::string>& records) {
  if (records.empty()) return;
  std::string name = UserFileName(userName);
  // The file test counts some names as missing although the file is there
  // (one starting with "."): a file on disk with content is appended to,
  // never made anew, so no earlier record is lost.
  if (!FileExists(name) && FileSize(name) <= 0) {
    std::vector<std::string> lines{kRevision3};
    lines.insert(lines.end(), records.begin(), records.end());
    ReplaceFileLines(name, lines);
    return;
  }
  AppendLines(name, records);  // closes a torn last line first
}

void WriteUserFile(const std::string& userName, const std::string& revisionLine,
                   const std::vector<std::string>& records) {
  std::vector<std::string> lines{revisionLine};
  for (const std::string& r : records)
    if (!r.empty()) lines.push_back(r);
  ReplaceFileLines(UserFileName(userName), lines);
}

namespace {

// The tidy pass over records in memory: dates of the old form turned, one
// record per date (the later wins), sorted.  Every record is kept, however
// many there are: the file is the user's whole history, and the graphs
// read it back to the first day.
std::vector<std::string> TidiedRecords(const std::vector<std::string>& lines) {
  std::vector<std::string> records;
  records.reserve(lines.size());
  for (const std::string& line : lines) records.push_back(WithStoredDateForm(line));
  if (records.size() > 1) {
    // One record per date: the later record for a date wins.
    std::vector<std::string> kept;
    std::unordered_set<std::string> seen;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
      if (IsDayRecord(*it) && !seen.insert(DateKey(*it)).second) continue;
      kept.push_back(*it);
    }
    std::reverse(kept.begin(), kept.end());
    std::sort(kept.begin(), kept.end());
    records = std::move(kept);
  }
  return records;
}

}  // namespace

void TidyUserFile(const std::string& userName) {
  UserFile u = ReadUserFile(userName);
  if (!u.found) return;
  // Only a file of the current revision holds day records; an older one
  // waits, in its own order, for the translation at the next start.
  if (!IsCurrentRevision(u.revisionLine)) return;
  WriteUserFile(userName, u.revisionLine, TidiedRecords(u.records));
}

namespace {

// StoreDayRecords with the file already read as `u`; `added` holds no
// empty record and at least one.
void StoreRecordsInto(const std::string& userName, UserFile u, const std::vector<std::string>& added) {
  if (!u.found && FileSize(UserFileName(userName)) > 0) {
    // A file the file test does not see but that holds text is added to,
    // never made anew (AppendDayRecords); a tidy would not see it either.
    AppendDayRecords(userName, added);
    return;
  }
  if (!u.found) u.revisionLine = kRevision3;
  u.records.insert(u.records.end(), added.begin(), added.end());
  WriteUserFile(userName, u.revisionLine, TidiedRecords(u.records));
}

// True when the file as read into `u` holds every one of the records as it
// stands (of two records of one date, the later), as it does once
// StoreDayRecords put them in.
bool RecordsHeld(const UserFile& u, const std::vector<std::string>& records) {
  std::unordered_set<std::string> held(u.records.begin(), u.records.end());
  std::unordered_set<std::string> dates;
  // Of two records of one date only the later goes in.
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    if (it->empty()) continue;
    if (IsDayRecord(*it) && !dates.insert(DateKey(*it)).second) continue;
    if (!held.count(WithStoredDateForm(*it))) return false;
  }
  return true;
}

}  // namespace

void StoreDayRecords(const std::string& userName, const std::vector<std::string>& records) {
  if (std::all_of(records.begin(), records.end(), [](const std::string& r) { return r.empty(); })) {
    TidyUserFile(userName);
    return;
  }
  StoreDayRecords(userName, ReadUserFile(userName), records);
}

void StoreDayRecords(const std::string& userName, UserFile u, const std::vector<std::string>& records) {
  std::vector<std::string> added;
  for (const std::string& r : records)
    if (!r.empty()) added.push_back(r);
  if (added.empty()) {
    TidyUserFile(userName);
    return;
  }
  StoreRecordsInto(userName, std::move(u), added);
}

void SettlePendingRecords(const std::string& userName) {
  std::string pendingFile = kPendingRecordsFile;
  if (!FileExists(pendingFile)) return;
  // The file is read once: its revision, the records it holds, and what
  // the pending records are put in with.
  UserFile u = ReadUserFile(userName);
  if (u.found && !IsCurrentRevision(u.revisionLine)) return;
  std::vector<std::string> pending = ReadLines(pendingFile);
  std::erase(pending, std::string());
  // Not all held: at least one pending record goes in.
  if (!RecordsHeld(u, pending)) StoreRecordsInto(userName, std::move(u), pending);
  // A list of days beside the records is the same exit's when each of its
  // days has a record here (a day without a block makes none, and its list
  // stays for the counter's next start, which recomputes it harmlessly).
  std::string modified = kModifiedDatesFile;
  if (FileExists(modified)) {
    std::unordered_set<std::string> recorded;
    for (const std::string& r : pending)
      if (IsDayRecord(r)) recorded.insert(DateKey(r));
    bool allRecorded = true;
    for (const std::string& d : ReadLines(modified))
      if (!d.empty() && !recorded.count(LeftText(d, kDateKeyLength))) allRecorded = false;
    if (allRecorded) RemoveFile(modified);
  }
  RemoveFile(pendingFile);
}

}  // namespace velt
