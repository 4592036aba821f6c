// The personal data and goals: the eight values of the user data file's
// revision line "V3.0,<name>,<sex>,<weight>,<date>,<age>,<goal weight>,
// <calories>,<activity>".  The weight (the third value) is the one the
// calorie counter offers on a day with no weight of its own; weights are
// stored in pounds and the date in yy/mm/dd form.
#pragma once

#include <string>
#include <vector>

namespace velt {

struct PersonalData {
  std::string FirstName;
  std::string Sex;          // "M" or "F"
  std::string StartWeight;  // pounds
  std::string StartDate;    // yy/mm/dd
  std::string Age;
  std::string GoalWeight;   // pounds
  std::string Calories;     // daily calorie goal
  std::string Activity;     // activity level "1".."5"
  std::vector<std::string> more;  // values after the eighth, kept as they are
  friend bool operator==(const PersonalData&, const PersonalData&) = default;
};

// The values of a revision line; a line of "V3.0" alone has none.
PersonalData ParseRevisionLine(const std::string& line);
std::string RevisionLineOf(const PersonalData& d);

enum class PersonalFile { Missing, Current, OldRevision };
// Reads the revision line of "<name>.VLT".
PersonalFile ReadPersonalData(const std::string& userName, PersonalData& d);

// Writes the revision line as line 1 of "<name>.VLT", every byte after it
// kept as it is; a missing file is made with that line alone.  A file of
// an older revision is not touched (false): its records are not yet day
// records, and v302 translates it at its next start.
bool WritePersonalData(const std::string& userName, const PersonalData& d);

// The checks of the entries, each giving "" for an entry that can be
// stored or the message that refuses it.  Weights are checked in the
// unit in force.
std::string CheckWeightEntry(const std::string& entry, bool kilograms);
std::string CheckDateEntry(const std::string& entry);
std::string CheckAgeEntry(const std::string& entry);
std::string CheckCaloriesEntry(const std::string& entry);

// A weight entry in the unit in force as the pounds stored.
std::string StoredPounds(const std::string& entry, bool kilograms);
// The stored pounds as shown in the unit in force ("" stays "").
std::string ShownWeight(const std::string& pounds, bool kilograms);

inline constexpr double kLeastPounds = 50, kMostPounds = 1000;
inline constexpr int kLeastAge = 1, kMostAge = 120;
inline constexpr int kLeastCalories = 800, kMostCalories = 6000;

}  // namespace velt
