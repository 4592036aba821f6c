#include "velt/charts/search.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "velt/charts/customcharts.h"
#include "velt/charts/foodtable.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"

namespace velt {

namespace {

// The upper-case form of the bytes, made in `upper` (kept from chart to
// chart so that its store is reused): bytes "a" ... "z" lose bit 20h, every
// other byte stays as it is.
void UpperCaseInto(std::string_view text, std::string& upper) {
  upper.resize(text.size());
  const char* from = text.data();
  char* to = upper.data();
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time; bytes from 80h on compare as negative, so
  // they are never taken for letters.
  const __m128i beforeA = _mm_set1_epi8('a' - 1), afterZ = _mm_set1_epi8('z' + 1), bit = _mm_set1_epi8(0x20);
  for (; i + 16 <= text.size(); i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmplt_epi8(v, afterZ));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_xor_si128(v, _mm_and_si128(letter, bit)));
  }
#endif
  for (; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(from[i]);
    to[i] = static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
  }
}

// The item lines of one chart's bytes that hold the key, appended to
// `matches` (until they are `room`).  The items are the lines after the
// header, at most the store of a food table; a file whose first item does
// not begin with 01h is no food table and gives none.  The key is looked
// for in the upper-case form of all items at once; lines are told apart
// only as far as the last place it is found, and only a line it is found
// in is taken out as a line of its own.
void ScanChart(std::string_view bytes, std::string_view key, std::string& upper, std::vector<std::string>& matches,
               size_t room) {
  LineSpan header = LineAt(bytes, 0);
  if (header.next >= bytes.size()) return;  // no item line
  std::string_view items = bytes.substr(header.next);
  LineSpan line = LineAt(items, 0);
  if (line.end == 0 || static_cast<unsigned char>(items[0]) != kFieldMarkers[0]) return;
  UpperCaseInto(items, upper);
  const char* base = upper.data();
  int number = 1;  // of `line` among the items
  size_t at = 0;
  while (matches.size() < room && at + key.size() <= items.size()) {
    const void* hit = ::memmem(base + at, items.size() - at, key.data(), key.size());
    if (hit == nullptr) return;
    size_t pos = static_cast<size_t>(static_cast<const char*>(hit) - base);
    // On to the line it is in (a key holds no line end, so it lies in one).
    while (pos >= line.next) {
      if (++number > kMaxChartItems) return;  // past the store
      line = LineAt(items, line.next);
    }
    if (static_cast<unsigned char>(items[line.begin]) != static_cast<unsigned char>(kIndexEntryStart))
      matches.emplace_back(items.substr(line.begin, line.end - line.begin));
    at = line.next;
  }
}

}  // namespace

std::string SearchKey(std::string_view typed) {
  std::string key = UpperCase(WithoutBlanks(typed));
  for (char& c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) c = '_';
  return LeftText(key, kMaxSearchText);
}

std::string SearchResultName(const std::string& key) { return key + ".DAT"; }

std::string SearchResultHeader(const std::string& key) {
  std::string header;
  header += kIndexEntryStart;
  header += key;
  header += kIndexStemEnd;
  header += kIndexTitleEnd;
  return header;
}

std::vector<std::string> SearchChartFiles(const std::string& userName, bool standardCharts) {
  std::string index = UserIndexName(userName);
  std::string extension = ChartExtension(userName);
  if (standardCharts || !FileExists(index)) {
    index = kGenericIndex;
    extension = kStandardChartExtension;
  }
  std::vector<std::string> files;
  // The whole index, however long: every chart it lists is searched.
  for (const IndexEntry& e : ReadIndexEntries(index, SIZE_MAX)) files.push_back(e.stem + "." + extension);
  return files;
}

bool LineHoldsKey(std::string_view line, std::string_view key) {
  std::string upper;
  UpperCaseInto(line, upper);
  return upper.find(key) != std::string::npos;
}

std::vector<std::string> FindMatches(const std::vector<std::string>& chartFiles, std::string_view key,
                                     const std::function<void(const std::string&)>& onChart) {
  std::vector<std::string> matches;
  if (key.empty()) return matches;
  std::string bytes, upper;  // their stores serve every chart
  for (const std::string& chart : chartFiles) {
    if (onChart) onChart(UpperCase(chart));
    // Opened as the index spells it, so that the usual file is found at
    // once; an empty one goes through the suite's file test, which counts
    // it as missing.
    if (!ReadWholeFile(chart, bytes)) continue;
    if (bytes.empty()) {
      FileExists(chart.c_str());
      continue;
    }
    ScanChart(bytes, key, upper, matches, static_cast<size_t>(kMaxChartItems));
    if (matches.size() >= static_cast<size_t>(kMaxChartItems)) break;
  }
  return matches;
}

}  // namespace velt
