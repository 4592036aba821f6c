#include "velt/lib/dates.h"

#include <cstdlib>

#include "velt/lib/text.h"
#include "velt/lib/windows.h"

namespace velt {

namespace {

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

long FloorDiv(long a, long b) {
  long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Bound on the parts of a date read from a text: far beyond any calendar,
// small enough that the day-number arithmetic cannot overflow.
constexpr double kDatePartLimit = 1e9;

// The numeric value of a text as a whole number (digits only count).  A
// value past the bound is held at it, so a text of many digits is simply
// not a date instead of an undefined conversion.
long WholeValue(std::string_view s) {
  double v = NumericValue(s);
  if (v > kDatePartLimit) v = kDatePartLimit;
  if (v < -kDatePartLimit) v = -kDatePartLimit;
  return static_cast<long>(v);
}

// The day number of a year, month and day; a month above 12 or a day past
// the month's end counts on.
long JulianDay(long year, long month, long day) {
  if (month > 2) {
    month -= 3;
  } else {
    month += 9;
    year -= 1;
  }
  long c = FloorDiv(year, 100);
  long ya = year - 100 * c;
  return FloorDiv(146097 * c, 4) + FloorDiv(1461 * ya, 4) + FloorDiv(153 * month + 2, 5) + day + 1721119;
}

}  // namespace

// POSIX reads %y the same way.
constexpr long kFirstYearOf1900s = 69;

long FullYear(long twoDigitYear) {
  return twoDigitYear + (twoDigitYear >= 0 && twoDigitYear < kFirstYearOf1900s ? 2000 : 1900);
}

long DayNumber(std::string_view d) {
  std::string work;
  long month = 0;
  if (d.size() >= 3 && d[2] == '/') {
    work = LeftText(d, 2) + MidText(d, 4, 2) + MidText(d, 7);
  } else if (d.size() >= 3 && d[2] == '-') {
    std::string mon = UpperCase(MidText(d, 4, 3));
    std::string names = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    size_t p = mon.empty() ? std::string::npos : names.find(mon);
    month = p == std::string::npos ? 0 : (static_cast<long>(p) + 1 + 2) / 3;
    work = "  " + LeftText(d, 2) + MidText(d, 8);
    if (month == 0) return -1;  // a month name that is not one
  } else {
    work = std::string(d);
  }
  if (month == 0) month = WholeValue(LeftText(work, 2));
  long day = WholeValue(MidText(work, 3, 2));
  long year = WholeValue(MidText(work, 5));
  if (work.size() == 6) year = FullYear(year);
  if (month == 0 || day == 0 || year == 0) return -1;
  // Dates far outside any calendar would overflow the arithmetic below.
  if (std::labs(month) > 100000 || std::labs(day) > 10000000 || std::labs(year) > 1000000) return -1;
  return JulianDay(year, month, day);
}

long CalendarDayNumber(const CalendarDate& d) {
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.year < 1) return -1;
  return JulianDay(d.year, d.month, d.day);
}

std::string PadNumber(long x, int w) {
  long width = std::labs(static_cast<long>(w));
  // The digits without the sign (unsigned, so the most negative value is safe).
  unsigned long magnitude = x < 0 ? 0UL - static_cast<unsigned long>(x) : static_cast<unsigned long>(x);
  std::string digits = std::to_string(magnitude);
  std::string padded = std::string(static_cast<size_t>(width), w > 0 ? '0' : ' ') + digits;
  return RightText(padded, width);
}

std::string FormatDate(long n, DateForm form) {
  if (n < 1721426 || n > 2524593) return "ERROR";
  long j = n - 1721119;
  long y = FloorDiv(4 * j - 1, 146097);
  j = 4 * j - 1 - 146097 * y;
  long d = FloorDiv(j, 4);
  j = FloorDiv(4 * d + 3, 1461);
  d = 4 * d + 3 - 1461 * j;
  d = FloorDiv(d + 4, 4);
  long m = FloorDiv(5 * d - 3, 153);
  d = 5 * d - 3 - 153 * m;
  d = FloorDiv(d + 5, 5);
  y = 100 * y + j;
  if (m < 10) {
    m += 3;
  } else {
    m -= 9;
    y += 1;
  }
  std::string mm = PadNumber(m, 2), dd = PadNumber(d, 2), yy = PadNumber(y, 2), yyyy = PadNumber(y, 4);
  std::string name = kMonthNames[m - 1];
  std::string mon = name.substr(0, 3);
  switch (form) {
    case DateForm::Shown: return mm + "/" + dd + "/" + yy;
    case DateForm::ShownLong: return mm + "/" + dd + "/" + yyyy;
    case DateForm::Digits: return mm + dd + yy;
    case DateForm::DigitsLong: return mm + dd + yyyy;
    case DateForm::DayMonth: return dd + "-" + mon + "-" + yy;
    case DateForm::DayMonthLong: return dd + "-" + mon + "-" + yyyy;
    case DateForm::YearFirst: return yy + mm + dd;
    case DateForm::YearFirstLong: return yyyy + mm + dd;
    case DateForm::Written: return name + " " + std::to_string(d) + ", " + yyyy;
    case DateForm::WrittenDayFirst: return std::to_string(d) + " " + name + ", " + yyyy;
  }
  return "ERROR";  // a value outside the forms
}

void ConvertDateForm(std::string& d, std::string_view order) {
  if (order == "mdy") d = ToShownDate(d);
  else if (order == "ymd") d = ToStoredDate(d);
}

void ConvertDateForm(Console& con, std::string& d, std::string_view order) {
  if (order != "mdy" && order != "ymd") {
    PrintAt(con, 1, 1, "sub mdy form$ = " + std::string(order));
    return;
  }
  ConvertDateForm(d, order);
}

void StepDate(int op, std::string& d) {
  long n = DayNumber(d);
  if (n >= 0) {
    if (op == 1) ++n;
    if (op == 2) --n;
  }
  d = FormatDate(n, DateForm::Shown);
}

bool HasDateShape(std::string_view d) {
  if (d.size() != 8 || d[2] != '/' || d[5] != '/') return false;
  for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
    if (d[i] < '0' || d[i] > '9') return false;
  return true;
}

bool IsCalendarDate(std::string_view mdy) {
  return HasDateShape(mdy) && FormatDate(DayNumber(mdy), DateForm::Shown) == mdy;
}

long StoredDayNumber(std::string_view ymd) {
  if (!HasDateShape(ymd)) return -1;
  std::string shown = std::string(ymd.substr(3)) + "/" + std::string(ymd.substr(0, 2));
  long n = DayNumber(shown);
  return FormatDate(n, DateForm::Shown) == shown ? n : -1;
}

std::string TimeOrderKey(std::string_view ymd) {
  if (!HasDateShape(ymd)) return std::string(ymd);
  return PadNumber(FullYear(WholeValue(ymd.substr(0, 2))), 4) + std::string(ymd.substr(2));
}

std::string DateEntryProblem(std::string_view typed) {
  return IsCalendarDate(typed) ? std::string() : std::string(kDateEntryHint);
}

std::string IsoDate(long n) {
  std::string t = FormatDate(n, DateForm::YearFirstLong);
  if (t == "ERROR") return "";
  return t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2);
}

// A pair above 31 can only be a year: a date that starts with one is
// yy/mm/dd already, one that ends with one mm/dd/yy already.  Such a date
// is left as it is; every other date is turned, as its form is known.
std::string ToStoredDate(std::string_view mdy) {
  if (NumericValue(LeftText(mdy, 2)) > 31) return std::string(mdy);
  return RightText(mdy, 2) + "/" + LeftText(mdy, 5);
}
std::string ToShownDate(std::string_view ymd) {
  if (NumericValue(RightText(ymd, 2)) > 31) return std::string(ymd);
  return RightText(ymd, 5) + "/" + LeftText(ymd, 2);
}

std::string SystemDate(Console& con) {
  CalendarDate d = con.plat.Today();
  std::string shown = FormatDate(CalendarDayNumber(d), DateForm::Shown);
  // A clock that gives no calendar day still gives a text of the shape.
  return shown == "ERROR" ? PadNumber(d.month, 2) + "/" + PadNumber(d.day, 2) + "/" + PadNumber(d.year, 2) : shown;
}

}  // namespace velt
