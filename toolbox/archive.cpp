#include "velt/toolbox/archive.h"

#include <algorithm>
#include <charconv>

#include "velt/charts/customcharts.h"
#include "velt/lib/dates.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/text.h"
#include "velt/userdata/userdata.h"

namespace velt {

namespace {

constexpr const char* kArchiveHeader = "VELTRAM BACK-UP";
constexpr const char* kFileMark = "FILE ";
constexpr const char* kEndMark = "END";
constexpr const char* kLineEnd = "\r\n";

bool SameText(std::string_view a, std::string_view b) { return UpperCase(a) == UpperCase(b); }

// "ANNA.VLT" belongs to ANNA: the stem, a point and an extension without
// a point; "ANNA.X.Y", "ANNA-2.VLT" or "ANNA" do not.
bool IsFileOf(const std::string& stem, const std::string& name) {
  if (name.size() < stem.size() + 2 || name[stem.size()] != '.') return false;
  if (name.find('.', stem.size() + 1) != std::string::npos) return false;
  return SameText(name.substr(0, stem.size()), stem);
}

// "MYFOOD.ANN" and "EXERCISE.ANN" may be charts of ANNA (extension ANN):
// a plain chart stem, a point and the user's chart extension.
bool IsChartOf(const std::string& stem, const std::string& name) {
  size_t point = name.find('.');
  if (point == std::string::npos || point == 0) return false;
  std::string extension = ChartExtension(stem);
  return !extension.empty() && IsIndexStem(name.substr(0, point)) && SameText(name.substr(point + 1), extension);
}

bool BelongsTo(const std::string& stem, const std::string& name) {
  return IsFileOf(stem, name) || IsChartOf(stem, name);
}

// Reads one line of the archive from pos (CR LF ended); false at the end.
bool TakeLine(const std::string& bytes, size_t& pos, std::string& line) {
  size_t end = bytes.find(kLineEnd, pos);
  if (end == std::string::npos) return false;
  line = bytes.substr(pos, end - pos);
  pos = end + 2;
  return true;
}

}  // namespace

std::vector<std::string> UserFilesHere(const std::string& userName) {
  std::string stem = UserFileStem(userName);
  std::vector<std::string> files;
  if (stem.empty()) return files;
  // Names that differ only in case are one file to the suite: the first
  // in byte order stands for them.
  for (const std::string& name : ListFiles())
    if (IsFileOf(stem, name) &&
        std::none_of(files.begin(), files.end(), [&](const std::string& f) { return SameText(f, name); }))
      files.push_back(name);
  return files;
}

std::vector<std::string> BackUpFilesOf(const std::string& userName) {
  std::vector<std::string> files = UserFilesHere(userName);
  std::string stem = UserFileStem(userName);
  if (stem.empty()) return files;
  std::string extension = ChartExtension(userName);
  std::vector<std::string> charts;
  std::string index = UserIndexName(userName);
  if (FileExists(index))
    for (const IndexEntry& e : ReadIndexEntries(index, SIZE_MAX)) charts.push_back(CustomChartFile(e.stem, extension));
  charts.push_back(CustomExerciseFile(extension));
  std::vector<std::string> here = ListFiles();
  for (const std::string& chart : charts) {
    // The chart as it stands on disk, in the first spelling in byte order.
    auto it = std::find_if(here.begin(), here.end(), [&](const std::string& f) { return SameText(f, chart); });
    if (it == here.end() || !BelongsTo(stem, *it)) continue;
    if (std::none_of(files.begin(), files.end(), [&](const std::string& f) { return SameText(f, *it); }))
      files.push_back(*it);
  }
  return files;
}

bool IsMadeFromUserData(const std::string& userName, const std::string& fileName) {
  std::string stem = UserFileStem(userName);
  if (!IsFileOf(stem, fileName)) return false;
  std::string extension = UpperCase(fileName.substr(stem.size() + 1));
  return extension == "CSV" || extension == "PRT" || extension == "PS" || extension == "GPS";
}

std::string PackArchive(const BackUpArchive& a) {
  std::string out = std::string(kArchiveHeader) + kLineEnd + a.userStem + kLineEnd + a.madeOn + kLineEnd;
  for (const ArchivedFile& f : a.files) {
    out += kFileMark + f.name + " " + std::to_string(f.bytes.size()) + kLineEnd;
    out += f.bytes;
    out += kLineEnd;
  }
  out += std::string(kEndMark) + kLineEnd;
  return out;
}

bool UnpackArchive(const std::string& bytes, BackUpArchive& out) {
  BackUpArchive a;
  size_t pos = 0;
  std::string line;
  if (!TakeLine(bytes, pos, line) || line != kArchiveHeader) return false;
  if (!TakeLine(bytes, pos, a.userStem) || a.userStem.empty()) return false;
  if (!TakeLine(bytes, pos, a.madeOn)) return false;
  for (;;) {
    if (!TakeLine(bytes, pos, line)) return false;
    if (line == kEndMark) break;
    if (line.rfind(kFileMark, 0) != 0) return false;
    std::string rest = line.substr(5);
    size_t blank = rest.rfind(' ');
    if (blank == std::string::npos) return false;
    ArchivedFile f;
    f.name = rest.substr(0, blank);
    std::string size = rest.substr(blank + 1);
    size_t n = 0;
    if (!IsAllDigits(size) || std::from_chars(size.data(), size.data() + size.size(), n).ec != std::errc()) return false;
    // Only a file of this user (or his chart) comes out of a back-up, each once.
    if (!IsPlainFileName(f.name) || !BelongsTo(a.userStem, f.name)) return false;
    for (const ArchivedFile& earlier : a.files)
      if (SameText(earlier.name, f.name)) return false;
    if (n > bytes.size() - pos || bytes.compare(pos + n, 2, kLineEnd) != 0) return false;
    f.bytes = bytes.substr(pos, n);
    pos += n + 2;
    a.files.push_back(std::move(f));
  }
  if (pos != bytes.size()) return false;
  out = std::move(a);
  return true;
}

std::vector<BackUpEntry> ListBackUps(const std::string& userName) {
  std::string stem = UserFileStem(userName);
  std::vector<BackUpEntry> list;
  if (stem.empty()) return list;
  // stem "-" yyyymmdd "-" nn ".vbk"
  const size_t tail = 1 + 8 + 1 + 2 + 4;
  for (const std::string& name : ListFiles()) {
    if (name.size() != stem.size() + tail || !SameText(name.substr(0, stem.size()), stem)) continue;
    std::string t = name.substr(stem.size());
    if (t[0] != '-' || t[9] != '-' || !SameText(t.substr(12), kBackUpExtension)) continue;
    std::string day = t.substr(1, 8), number = t.substr(10, 2);
    if (!IsAllDigits(day) || !IsAllDigits(number)) continue;
    BackUpEntry e;
    e.fileName = name;
    e.madeOn = day.substr(0, 4) + "-" + day.substr(4, 2) + "-" + day.substr(6, 2);
    e.number = std::stoi(number);
    list.push_back(e);
  }
  std::sort(list.begin(), list.end(), [](const BackUpEntry& a, const BackUpEntry& b) {
    return a.madeOn != b.madeOn ? a.madeOn > b.madeOn : a.number > b.number;
  });
  return list;
}

BackUpMade MakeBackUp(const std::string& userName, const CalendarDate& today) {
  BackUpMade made;
  BackUpArchive a;
  a.userStem = UserFileStem(userName);
  a.madeOn = IsoDate(CalendarDayNumber(today));
  for (const std::string& name : BackUpFilesOf(userName)) a.files.push_back({name, ReadBytes(name)});
  if (a.files.empty()) return made;
  std::string bytes = PackArchive(a);
  std::string day = FormatDate(CalendarDayNumber(today), DateForm::YearFirstLong);
  int highest = 0;
  for (const BackUpEntry& e : ListBackUps(userName))
    if (e.madeOn == a.madeOn) highest = std::max(highest, e.number);
  for (int n = highest + 1; n <= kMostBackUpsADay; ++n) {
    std::string name = a.userStem + "-" + day + "-" + PadNumber(n, 2) + kBackUpExtension;
    if (CreateFileBytes(name, bytes)) {
      made.fileName = name;
      made.files = static_cast<int>(a.files.size());
      return made;
    }
  }
  return made;
}

RestoreResult RestoreBackUp(const std::string& userName, const std::string& backUpFile, const CalendarDate& today) {
  RestoreResult r;
  BackUpArchive a;
  std::string name = backUpFile;
  if (!FileExists(name) || !UnpackArchive(ReadBytes(backUpFile), a)) {
    r.refusal = "This back-up cannot be read: nothing was changed.";
    return r;
  }
  if (!SameText(a.userStem, UserFileStem(userName))) {
    r.refusal = "This back-up is not of " + UserFileStem(userName) + ": nothing was changed.";
    return r;
  }
  std::vector<std::string> present = BackUpFilesOf(userName);
  if (!present.empty()) {
    BackUpMade safety = MakeBackUp(userName, today);
    if (safety.fileName.empty()) {
      r.refusal = "No back-up of the present files could be made: nothing was changed.";
      return r;
    }
    r.safetyCopy = safety.fileName;
  }
  // Every data file of the user (as the safety copy holds it) goes that the
  // back-up does not hold under the same name, so each file comes back
  // under its own name.  What is made from his data (the CSV export, the
  // print files) is no data: it stays as it is, and is not put back.  A
  // chart the back-up does not hold stays too: an older back-up never held
  // one.
  for (const std::string& file : UserFilesHere(userName)) {
    if (IsMadeFromUserData(userName, file)) continue;
    bool kept = std::any_of(a.files.begin(), a.files.end(), [&](const ArchivedFile& f) { return f.name == file; });
    if (!kept) RemoveFile(file);
  }
  for (const ArchivedFile& f : a.files) {
    if (IsMadeFromUserData(userName, f.name)) continue;
    ReplaceFileBytes(f.name, f.bytes);
    ++r.files;
  }
  r.restored = true;
  return r;
}

}  // namespace velt
