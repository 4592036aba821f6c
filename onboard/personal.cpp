/*
 * Converts between the revision line of a user file and PersonalData, reads and replaces that
 * line, and checks and converts what the user types. Parsing and writing use the same order of
 * values, so the two must change together. Entries are checked first and converted to their stored
 * form afterwards; both steps for weights go through StoredPounds, so the check sees the value
 * that will be kept.
 */
#include "velt/onboard/personal.h"

#include <cmath>

#include "velt/lib/dates.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/handover.h"
#include "velt/lib/text.h"
#include "velt/lib/weights.h"
#include "velt/userdata/userdata.h"

namespace velt {

namespace {

constexpr const char* kRevisionPrefix = "V3.0";

}  // namespace

PersonalData ParseRevisionLine(const std::string& line) {
  PersonalData d;
  std::vector<std::string> values = RevisionLineValues(line);
  // A value past the end of a short line reads as empty, so older or bare lines parse without a
  // special case.
  auto value = [&](size_t i) { return i < values.size() ? values[i] : std::string(); };
  d.FirstName = value(0);
  d.Sex = value(1);
  d.StartWeight = value(kRevisionWeightValue);
  d.StartDate = value(3);
  d.Age = value(4);
  d.GoalWeight = value(5);
  d.Calories = value(6);
  d.Activity = value(7);
  for (size_t i = 8; i < values.size(); ++i) d.more.push_back(values[i]);
  return d;
}

std::string RevisionLineOf(const PersonalData& d) {
  std::string line = kRevisionPrefix;
  // An empty value still gets its comma, as the position is what identifies a value: a weight of
  // 150 alone gives "V3.0,,,150,,,,,". The values themselves must hold no comma.
  for (const std::string* v : {&d.FirstName, &d.Sex, &d.StartWeight, &d.StartDate, &d.Age, &d.GoalWeight,
                               &d.Calories, &d.Activity})
    line += "," + *v;
  for (const std::string& v : d.more) line += "," + v;
  // The translation writes the line without blanks or tabs; so does this.
  return WithoutBlanks(line);
}

// d is filled only for Current; for the other results it keeps what the caller had in it.
PersonalFile ReadPersonalData(const std::string& userName, PersonalData& d) {
  UserFile u = ReadUserFile(userName);
  if (!u.found) return PersonalFile::Missing;
  if (!IsCurrentRevision(u.revisionLine)) return PersonalFile::OldRevision;
  d = ParseRevisionLine(u.revisionLine);
  return PersonalFile::Current;
}

bool WritePersonalData(const std::string& userName, const PersonalData& d) {
  std::string name = UserFileName(userName);
  std::string line = RevisionLineOf(d);
  std::string test = name;
  if (!FileExists(test) && FileSize(name) <= 0) {
    ReplaceFileLines(name, {line});
    return true;
  }
  std::string bytes = ReadBytes(name);
  // Stops at the first CR or LF, so the line ending belongs to the rest and is kept in its own
  // style. A file of one unended line gets CR LF.
  size_t end = bytes.find_first_of("\r\n");
  std::string first = bytes.substr(0, end);
  // Tested before anything is written, so a refused file stays as it was.
  if (!IsCurrentRevision(first)) return false;
  std::string rest = end == std::string::npos ? std::string("\r\n") : bytes.substr(end);
  ReplaceFileBytes(name, line + rest);
  return true;
}

std::string CheckWeightEntry(const std::string& entry, bool kilograms) {
  if (!IsPlainDecimal(entry))
    return kilograms ? "A weight is a number of kilograms, such as 68 or 68.5"
                     : "A weight is a number of pounds, such as 150 or 149.5";
  // The limits are applied to the pounds as they would be stored, after conversion and rounding.
  double pounds = NumericValue(StoredPounds(entry, kilograms));
  // The limits in the kilogram message are rounded inward, so that both can be entered: 50 pounds
  // are about 22.7 kilograms and give 23, 1000 are about 453.6 and give 453.
  if (pounds < kLeastPounds || pounds > kMostPounds)
    return kilograms ? "A weight is from " + DecimalText(std::ceil(kLeastPounds / kPoundsPerKilogram)) + " to " +
                           DecimalText(std::floor(kMostPounds / kPoundsPerKilogram)) + " kilograms"
                     : "A weight is from " + DecimalText(kLeastPounds) + " to " + DecimalText(kMostPounds) +
                           " pounds";
  return "";
}

std::string CheckDateEntry(const std::string& entry) { return DateEntryProblem(entry); }

std::string CheckAgeEntry(const std::string& entry) {
  // The digit test comes first, so a sign or a decimal point is refused before the number is read;
  // calories are checked the same way.
  if (!IsAllDigits(entry) || IntegerValue(entry) < kLeastAge || IntegerValue(entry) > kMostAge)
    return "An age is a whole number of years from " + DecimalText(kLeastAge) + " to " + DecimalText(kMostAge);
  return "";
}

std::string CheckCaloriesEntry(const std::string& entry) {
  if (!IsAllDigits(entry) || IntegerValue(entry) < kLeastCalories || IntegerValue(entry) > kMostCalories)
    return "A daily calorie goal is a whole number from " + DecimalText(kLeastCalories) + " to " +
           DecimalText(kMostCalories);
  return "";
}

std::string StoredPounds(const std::string& entry, bool kilograms) {
  if (kilograms) return KilogramsToPounds(entry);
  // Pounds are kept to one decimal: 149.46 is stored as 149.5.
  return RoundOneDecimal(DecimalText(NumericValue(entry)));
}

std::string ShownWeight(const std::string& pounds, bool kilograms) {
  if (pounds.empty() || !kilograms) return pounds;
  return PoundsToKilograms(pounds);
}

}  // namespace velt
