// The food search without its window: the key made of a few typed
// letters, the charts one search scans and every item line of them that
// holds the key.  The counter's search window and dishkit's copying
// across the standard charts are built on it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velt {

// The longest text the search window takes, and so the longest key.
inline constexpr int kMaxSearchText = 8;

// The typed text as a key: upper case, blanks and tabs removed, every
// other character that is not 0-9 or A-Z made "_", at most 8 characters.
// The key is also a file name stem.
std::string SearchKey(std::string_view typed);

// key + ".DAT", the name the result is listed under, and its line 1.
std::string SearchResultName(const std::string& key);
std::string SearchResultHeader(const std::string& key);

// The chart files one search scans, in index order, spelled as the index
// has them (the progress line shows them in upper case): the
// entries of the user's chart index with his chart extension when he has
// one (and `standardCharts` is not set), else those of "generic.NDX" with
// ".dat".  A missing "generic.NDX" is an error (VeltError 53).
std::vector<std::string> SearchChartFiles(const std::string& userName, bool standardCharts = false);

// Every item line of the charts, in chart order and file order, whose
// upper-case form holds the key, at most 300 (the store of a food table).
// Missing charts and files that are not food tables (their first item line
// does not begin with 01h) are skipped.  `onChart` is told each chart's
// name, in upper case, before it is scanned.
std::vector<std::string> FindMatches(const std::vector<std::string>& chartFiles, std::string_view key,
                                     const std::function<void(const std::string&)>& onChart = {});

// True when the line's upper-case form holds the key (a key of 0-9, A-Z
// and "_" only).
bool LineHoldsKey(std::string_view line, std::string_view key);

}  // namespace velt
