// The lines of the daily calorie list files: the calorie list file
// <name>.CAL (day blocks, one per date, at most 14 dates) and the working
// list file <name>.T01 (the one day being worked on).
//
// A day block is a day header (yy/mm/dd, a comma, the weight) followed by
// list entries (item line, a comma, the scale factor text).
#pragma once

#include <string>
#include <string_view>

namespace velt {

// The calorie list file may hold fewer lines than this; the oldest days
// are dropped when it reaches it.
inline constexpr int kLineLimit = 249;
// The sort keeps the blocks of the last this many day headers.
inline constexpr int kMaxDaysKept = 14;

// Copy of the working list file as it stood before the last save.
inline constexpr const char* kSaveCopyFile = "temp";
// Scratch name of the older way of erasing; it is removed where it could
// be left over.
inline constexpr const char* kEraseScratchFile = "tempcal.dat";

// Which order a date text is in.  The two orders cannot be told apart by
// looking for the years 00..31, so every caller says which it holds.
enum class DateOrder {
  Shown,   // mm/dd/yy
  Stored,  // yy/mm/dd
};

// A day header: its third character is "/".
bool IsDayHeader(std::string_view line);
// A list entry: its first character is byte 01h.
bool IsListEntry(std::string_view line);
// The weight text of a day header: from its tenth character on, leading
// blanks removed; empty for a header of 9 characters or fewer.
std::string HeaderWeight(const std::string& header);

}  // namespace velt
