// The item line: one text line of 13 fields, each opened by its own marker
// byte and the last closed by byte 02h.  Food charts, list entries, search
// results and the day records of the user data file all use it.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velt {

inline constexpr int kItemFields = 13;
using ItemFields = std::array<std::string, kItemFields>;

// The opening markers of fields 1..13 (index 0..12) and the closing byte.
inline constexpr std::array<unsigned char, kItemFields> kFieldMarkers = {
    0x01, 0x03, 0x04, 0x14, 0xFE, 0x7F, 0x80, 0x81, 0x9C, 0x9D, 0xE0, 0xE1, 0xE2};
inline constexpr unsigned char kLineEndMarker = 0x02;
// A comma inside stored text is stored as this byte.
inline constexpr char kCommaCode = 0x15;

// Field indexes (0-based) by name.
namespace field {
inline constexpr int Item = 0, Descr1 = 1, Descr2 = 2, Qua = 3, Units = 4, Cals = 5, Pro = 6, Crb = 7,
                     Fat = 8, Chl = 9, Sod = 10, Pot = 11, Fib = 12;
}

// Field k is the text strictly between the first occurrence of marker k
// and of marker k+1.  A line without 01h gives 13 empty fields.  A line
// that lacks a later marker keeps what is there: a field whose closing
// marker is missing ends at the next marker that is present, or at the end
// of the line; a field whose own marker is missing is empty.
ItemFields SplitItemLine(std::string_view line);
std::string JoinItemLine(const ItemFields& fields);

// A list entry of a day's list: an item line, one comma, the scale factor
// text.  The item line holds no comma (commas are stored as the comma
// code), so the entry is split at its last comma; an entry without a comma
// is all item line with an empty factor.
struct ListEntry {
  std::string itemLine;
  std::string factor;
};
ListEntry SplitListEntry(std::string_view entry);
std::string JoinListEntry(std::string_view itemLine, std::string_view factor);

// Stored text shown on screen or paper: the comma code becomes ",".
std::string ShowCommas(std::string_view text);
// Text to be stored: "," becomes the comma code.
std::string StoreCommas(std::string_view text);

}  // namespace velt
