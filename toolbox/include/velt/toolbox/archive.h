// Back-ups of a user's files: one archive file beside the data for each
// back-up, named by the user, the day it was made and a number, so that a
// new back-up never takes the place of an older one.  A restore puts the
// files back as they were when the back-up was made, after backing up the
// present files first, so that a restore can itself be undone.
#pragma once

#include <string>
#include <vector>

#include "velt/platform/machine.h"

namespace velt {

inline constexpr const char* kBackUpExtension = ".vbk";
inline constexpr int kMostBackUpsADay = 99;

struct ArchivedFile {
  std::string name;
  std::string bytes;
};

struct BackUpArchive {
  std::string userStem;
  std::string madeOn;  // yyyy-mm-dd
  std::vector<ArchivedFile> files;
};

struct BackUpEntry {
  std::string fileName;  // "ANNA-19931221-01.vbk"
  std::string madeOn;    // yyyy-mm-dd
  int number = 0;
};

// The files of the user here: every regular file named the user's stem,
// a point and an extension (any case), in byte order of their names.
std::vector<std::string> UserFilesHere(const std::string& userName);
// Every file of the user a back-up holds: his files above, then every
// chart his chart index names and his own exercise chart
// ("EXERCISE.<chart extension>"), those that are here, each once.
std::vector<std::string> BackUpFilesOf(const std::string& userName);
// True for a file of the user that a restore leaves alone because it is
// made from his data, not data itself: the CSV export "<name>.csv" and the
// print files "<name>.PRT", "<name>.PS" and "<name>.GPS".
bool IsMadeFromUserData(const std::string& userName, const std::string& fileName);

std::string PackArchive(const BackUpArchive& a);
// False for bytes that are not a whole archive (nothing is filled then).
bool UnpackArchive(const std::string& bytes, BackUpArchive& a);

// The user's back-ups here, newest first.
std::vector<BackUpEntry> ListBackUps(const std::string& userName);

struct BackUpMade {
  std::string fileName;  // "" when the user has no files or the day's numbers ran out
  int files = 0;
};
// Backs up every file of the user into a new archive dated today.
BackUpMade MakeBackUp(const std::string& userName, const CalendarDate& today);

struct RestoreResult {
  bool restored = false;
  std::string refusal;      // why not, when not restored
  std::string safetyCopy;   // the back-up of the files as they were before
  int files = 0;
};
// Restores the back-up: the present files are backed up first; then every
// data file of the user (his files and charts, not those made from his
// data) is made as the archive holds it, and a file of his the archive
// does not hold is removed; a chart the archive does not hold stays.  Nothing is changed for an archive
// that is damaged or of another user, or when the safety back-up fails.
RestoreResult RestoreBackUp(const std::string& userName, const std::string& backUpFile, const CalendarDate& today);

}  // namespace velt
