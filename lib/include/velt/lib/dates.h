// Dates as texts: mm/dd/yy as shown and typed, yy/mm/dd as stored; day
// numbers (Julian day numbers) for the one-day steps.
#pragma once

#include <string>
#include <string_view>

namespace velt {

struct Console;

struct CalendarDate;

// The year a two-digit year stands for: 00..68 are 2000..2068, 69..99 are
// 1969..1999.  The stored texts carry no century; this is the one place
// that gives them one.
long FullYear(long twoDigitYear);

// Julian day number of a date text (mm/dd/yy, mm/dd/yyyy, dd-MON-yy,
// dd-MON-yyyy, mmddyy, mmddyyyy), or -1.  A two-digit year is read by
// FullYear.
long DayNumber(std::string_view d);
// Day number of a date of the machine's calendar (a four-digit year).
long CalendarDayNumber(const CalendarDate& d);
// The texts FormatDate writes (21 December 1993 as the example).
enum class DateForm {
  Shown,            // 12/21/93
  ShownLong,        // 12/21/1993
  Digits,           // 122193
  DigitsLong,       // 12211993
  DayMonth,         // 21-Dec-93
  DayMonthLong,     // 21-Dec-1993
  YearFirst,        // 931221
  YearFirstLong,    // 19931221
  Written,          // December 21, 1993
  WrittenDayFirst,  // 21 December, 1993
};
// Date text of a day number in the form, or "ERROR".
std::string FormatDate(long n, DateForm form);
// Text of exactly abs(w) characters: zero-padded for w > 0, blank-padded
// otherwise, keeping the rightmost digits.
std::string PadNumber(long x, int w);
// Switches a date between "mdy" (mm/dd/yy) and "ymd" (yy/mm/dd) order.  It
// guesses the present order from a value above 31, so it cannot tell the
// forms apart for the years 00..31: code that knows which form it holds
// converts only when it must (see ToStoredDate / ToShownDate).
void ConvertDateForm(Console& con, std::string& d, std::string_view order);
void ConvertDateForm(std::string& d, std::string_view order);
// One day forward (op 1) or back (op 2); "ERROR" for an unreadable date.
void StepDate(int op, std::string& d);

// The shape of every date text the suite keeps: nn/nn/nn, eight
// characters, two digits on each side of each "/".
bool HasDateShape(std::string_view d);

// True for a date typed as exactly mm/dd/yy that names a day of the
// calendar (02/30/93 does not; 02/29/00 does).
bool IsCalendarDate(std::string_view mdy);
// Day number of a stored yy/mm/dd date that names a day of the calendar,
// else -1.
long StoredDayNumber(std::string_view ymd);

// A key whose text order is the time order of stored yy/mm/dd dates: the
// year with its century in front ("1999/12/31" before "2000/01/01").  A
// text of another shape is its own key.
std::string TimeOrderKey(std::string_view ymd);

// The one rule for a typed date: "" when it is a day of the calendar
// written mm/dd/yy, otherwise the line that refuses it.
inline constexpr std::string_view kDateEntryHint = "Please type a date as mm/dd/yy";
std::string DateEntryProblem(std::string_view typed);

// yyyy-mm-dd of a day number, as other programs read a date; "" outside
// FormatDate's range.
std::string IsoDate(long n);

// Today's date from the machine's calendar, as mm/dd/yy.
std::string SystemDate(Console& con);

// mm/dd/yy -> yy/mm/dd for a text known to be mm/dd/yy, and the way back.
// The years 00..31 are turned too; only a date whose digits show it is in
// the wanted form already (a first pair above 31 for the stored form, a
// last pair above 31 for the shown one) is left alone.
std::string ToStoredDate(std::string_view mdy);
std::string ToShownDate(std::string_view ymd);

}  // namespace velt
