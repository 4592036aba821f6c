// The translation of the two older revisions of the user data file into
// the current one: reading the old comma-separated fields, building the
// revision line and the day records, telling whether the revision guessed
// was the wrong one, and the dialogue that offers it.  v302 runs it on a
// fresh start, the calorie counter before it appends its day records.
#pragma once

#include <string>
#include <vector>

namespace velt {

// The header of both old revisions: eight text fields and one number.
inline constexpr int kOldHeaderFields = 9;
// Fields of one day: date and weight (revision 1); date, weight, food
// calories and fat calories (revision 2).
inline constexpr int kRev1DayFields = 2;
inline constexpr int kRev2DayFields = 4;
// Calories in one gram of fat.
inline constexpr double kFatCaloriesPerGram = 9;

// The old file as its stream of fields: a field ends at a comma or at the
// end of a line, leading blanks are skipped (trailing ones dropped), and a
// field in double quotes may hold commas.
std::vector<std::string> OldRevisionFields(const std::vector<std::string>& lines);

struct Translation {
  std::vector<std::string> lines;  // revision line, then one record a day
  bool wrongRevision = false;      // the file is not of the revision asked
};

// Translates the lines of an old file read as revision 1 or 2.
Translation TranslateOldFile(const std::vector<std::string>& lines, int revision);

struct Console;

// Copies the user data file line by line to "<name>.BAK", leaving out
// empty lines.  A file holding day records gets its revision line back
// first when it lost it; a file without any day record never replaces a
// backup that holds some.  Returns the backup's lines and the revision
// line (line 1 of the data file, empty or not); the caller has found the
// data file.
struct DataFileBackup {
  std::vector<std::string> lines;
  std::string revisionLine;
};
DataFileBackup BackUpUserFile(const std::string& userName);

// The offer to convert an old file ("Do Nothing / Return" or a translation
// from revision 1 or 2), translating from the backup's lines.  A wrong
// guess is undone from the backup and followed by the other revision.
void RunTranslationDialogue(Console& con, const std::string& userName, const std::vector<std::string>& backup);

}  // namespace velt
