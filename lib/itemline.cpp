/*
 * Packs item fields into one string and takes them apart again, with a marker byte before each
 * field and a closing marker at the end. List entries add a factor after a comma, and commas
 * inside a text can be exchanged for kCommaCode and back.
 */
#include "velt/lib/itemline.h"

namespace velt {

ItemFields SplitItemLine(std::string_view line) {
  ItemFields f;
  constexpr size_t kMarkers = kItemFields + 1;
  std::array<size_t, kMarkers> pos{};
  for (size_t k = 0; k < kMarkers; ++k) {
    char m = static_cast<char>(k < kItemFields ? kFieldMarkers[k] : kLineEndMarker);
    pos[k] = line.find(m);
  }
  if (pos[0] == std::string_view::npos) return f;
  for (size_t k = 0; k < kItemFields; ++k) {
    // A field without its own marker stays empty, and the remaining fields are still read.
    if (pos[k] == std::string_view::npos) continue;
    size_t start = pos[k] + 1;
    size_t end = pos[k + 1];
    if (end == std::string_view::npos) {
      // Closing marker missing: end at the nearest later marker present.
      end = line.size();
      for (size_t j = k + 2; j < kMarkers; ++j)
        if (pos[j] != std::string_view::npos && pos[j] >= start && pos[j] < end) end = pos[j];
    }
    if (end < start) continue;  // markers out of order: nothing between them
    f[k] = std::string(line.substr(start, end - start));
  }
  return f;
}

std::string JoinItemLine(const ItemFields& fields) {
  std::string s;
  for (size_t k = 0; k < kItemFields; ++k) {
    s += static_cast<char>(kFieldMarkers[k]);
    s += fields[k];
  }
  s += static_cast<char>(kLineEndMarker);
  return s;
}

ListEntry SplitListEntry(std::string_view entry) {
  // The last comma divides the entry, so earlier ones stay in the item line: a,b,2 gives a,b and
  // 2. Without a comma the factor is empty.
  size_t comma = entry.rfind(',');
  if (comma == std::string_view::npos) return {std::string(entry), {}};
  return {std::string(entry.substr(0, comma)), std::string(entry.substr(comma + 1))};
}

std::string JoinListEntry(std::string_view itemLine, std::string_view factor) {
  std::string s(itemLine);
  s += ',';
  s += factor;
  return s;
}

std::string ShowCommas(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == kCommaCode) c = ',';
  return s;
}

std::string StoreCommas(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == ',') c = kCommaCode;
  return s;
}

}  // namespace velt
