// The shipped food charts, exercise charts and chart index files under data/:
// every chart is read with the calorie counter's own chart reader and must
// hold well-formed item lines that fit the food list's columns, and a small
// hand-checked sample must carry the source's values for its portion.
//
// Column widths checked: ITEM 20, DESCR1 19, DESCR2 19, QUA 3, UNITS 8;
// CALS, PRO, CRB, FAT, CHL, SOD and POT at most 4 characters, FIB at most 3
// (the widths the list and the daily sums fit numbers to), so no shipped
// value ever needs cutting or raises the value warning.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "velt/charts/foodtable.h"

namespace velt {
namespace {

constexpr size_t kItemWidth = 20;
constexpr size_t kDescrWidth = 19;
constexpr size_t kQuaWidth = 3;
constexpr size_t kUnitsWidth = 8;
constexpr size_t kNumberWidth = 4;
constexpr size_t kFibWidth = 3;

// Every marker of the item line in order, the closing 02h last.
constexpr std::array<unsigned char, 14> kMarkers = {0x01, 0x03, 0x04, 0x14, 0xFE, 0x7F, 0x80,
                                                    0x81, 0x9C, 0x9D, 0xE0, 0xE1, 0xE2, 0x02};

// The standard charts in menu order (A .. R) with their titles.
struct StandardChart {
  const char* stem;
  const char* title;
};
constexpr StandardChart kStandardCharts[] = {
    {"bev", "Beverages"},
    {"dairy", "Dairy and Eggs"},
    {"fast", "Fast Foods"},
    {"fish", "Fish and Seafood"},
    {"fruit", "Fruits"},
    {"grain", "Grain Products"},
    {"mixed", "Meals and Entrees"},
    {"meats", "Meats - Beef\x15 Veal & Lamb"},
    {"nuts", "Nuts\x15 Nut Products\x15 and Seeds"},
    {"oilsfat", "Oils\x15 Fats\x15 Spreads and Dressings"},
    {"pork", "Pork"},
    {"poultry", "Poultry"},
    {"sauce", "Sauces\x15 Condiments\x15 and Gravies"},
    {"sausage", "Sausage and Luncheon Meats"},
    {"soup", "Soups"},
    {"sugar", "Sugars and Sweets"},
    {"veget", "Vegetables and Vegetable Products"},
    {"exercise", "Exercise"},
};

// The demo user VELT's custom charts: extension "VEL".
const char* const kDemoCharts[] = {"BRKFAST.VEL", "LUNCH.VEL", "SNACKS.VEL", "EXERCISE.VEL"};

// Reading happens in the data folder itself: the file layer opens names of
// the current directory only.
class ShippedData : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    oldDir_ = buf;
    ASSERT_EQ(chdir(VELTRAM_DATA_DIR), 0) << VELTRAM_DATA_DIR;
  }
  void TearDown() override { ASSERT_EQ(chdir(oldDir_.c_str()), 0); }

 private:
  std::string oldDir_;
};

std::string RawFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines of a file split at CR LF; false when a line ends in a bare LF or CR
// or the file does not end with CR LF.
bool SplitCrLf(const std::string& data, std::vector<std::string>& lines) {
  lines.clear();
  size_t start = 0;
  while (start < data.size()) {
    size_t cr = data.find_first_of("\r\n", start);
    if (cr == std::string::npos || data[cr] != '\r' || cr + 1 >= data.size() || data[cr + 1] != '\n')
      return false;
    lines.push_back(data.substr(start, cr - start));
    start = cr + 2;
  }
  return !lines.empty();
}

bool HasAnyMarker(const std::string& text) {
  for (unsigned char m : kMarkers)
    if (text.find(static_cast<char>(m)) != std::string::npos) return true;
  return false;
}

// Each of the fourteen markers exactly once, in order, the line opened by
// 01h and closed by 02h.
::testing::AssertionResult WellFormedItemLine(const std::string& line) {
  size_t last = 0;
  for (size_t i = 0; i < kMarkers.size(); ++i) {
    char m = static_cast<char>(kMarkers[i]);
    size_t pos = line.find(m);
    if (pos == std::string::npos)
      return ::testing::AssertionFailure() << "marker " << i + 1 << " missing";
    if (line.find(m, pos + 1) != std::string::npos)
      return ::testing::AssertionFailure() << "marker " << i + 1 << " twice";
    if (i > 0 && pos <= last)
      return ::testing::AssertionFailure() << "marker " << i + 1 << " out of order";
    last = pos;
  }
  if (line.front() != '\x01') return ::testing::AssertionFailure() << "text before 01h";
  if (line.back() != '\x02') return ::testing::AssertionFailure() << "text after 02h";
  return ::testing::AssertionSuccess();
}

// A stored number: decimal text without blanks ("150", "1.5", ".5"); an
// empty field (a value the source does not know) counts as 0.
bool IsNumberText(const std::string& text) {
  static const std::regex number(R"(-?(\d+(\.\d+)?|\.\d+))");
  return text.empty() || std::regex_match(text, number);
}

double Value(const std::string& text) { return text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr); }

// Checks the whole of one chart file: layout, CR LF, commas, markers and
// columns of every item line.  Returns the item lines as the reader gives them.
std::vector<std::string> CheckChart(const std::string& name) {
  SCOPED_TRACE(name);
  std::string data = RawFile(name);
  EXPECT_FALSE(data.empty()) << "missing or empty";
  EXPECT_EQ(data.find(','), std::string::npos) << "a comma is stored as 15h";

  std::vector<std::string> raw;
  EXPECT_TRUE(SplitCrLf(data, raw)) << "every line ends with CR LF";
  if (!raw.empty()) {
    EXPECT_FALSE(raw[0].empty()) << "header line";
    EXPECT_FALSE(HasAnyMarker(raw[0])) << "header line holds no marker byte";
    EXPECT_NE(raw[0].front(), '\x0E');
  }

  std::vector<std::string> items = ReadChart(name);
  EXPECT_GE(items.size(), 1u);
  EXPECT_LE(items.size(), static_cast<size_t>(kMaxChartItems));
  EXPECT_EQ(items.size() + 1, raw.size()) << "the reader sees every item line";

  for (size_t i = 0; i < items.size(); ++i) {
    const std::string& line = items[i];
    SCOPED_TRACE("item " + std::to_string(i + 1));
    ::testing::AssertionResult shape = WellFormedItemLine(line);
    EXPECT_TRUE(shape);
    if (!shape) continue;
    ItemFields f = SplitItemLine(line);
    EXPECT_FALSE(f[field::Item].empty());
    EXPECT_LE(f[field::Item].size(), kItemWidth) << f[field::Item];
    EXPECT_LE(f[field::Descr1].size(), kDescrWidth) << f[field::Descr1];
    EXPECT_LE(f[field::Descr2].size(), kDescrWidth) << f[field::Descr2];
    EXPECT_LE(f[field::Qua].size(), kQuaWidth) << f[field::Qua];
    EXPECT_LE(f[field::Units].size(), kUnitsWidth) << f[field::Units];
    EXPECT_FALSE(f[field::Qua].empty());
    EXPECT_FALSE(f[field::Units].empty());
    EXPECT_FALSE(f[field::Cals].empty());
    EXPECT_TRUE(IsNumberText(f[field::Qua])) << f[field::Qua];
    EXPECT_GT(Value(f[field::Qua]), 0.0);
    for (int k = field::Cals; k <= field::Fib; ++k) {
      EXPECT_TRUE(IsNumberText(f[k])) << "field " << k + 1 << ": " << f[k];
      EXPECT_GE(Value(f[k]), 0.0) << "field " << k + 1;
      EXPECT_LE(f[k].size(), k == field::Fib ? kFibWidth : kNumberWidth) << "field " << k + 1 << ": " << f[k];
    }
  }
  return items;
}

// ---- every chart -------------------------------------------------------------

TEST_F(ShippedData, StandardFoodChartsAreWellFormedAndSorted) {
  for (const StandardChart& chart : kStandardCharts) {
    std::string name = std::string(chart.stem) + ".dat";
    if (name == "exercise.dat") continue;
    SCOPED_TRACE(name);
    std::vector<std::string> items = CheckChart(name);
    // Paging finds things: the items are in alphabetical order of ITEM, and
    // no line shows twice.
    std::set<std::string> shown;
    std::string previous;
    for (const std::string& line : items) {
      ItemFields f = SplitItemLine(line);
      std::string item = f[field::Item];
      for (char& c : item) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_LE(previous, item) << f[field::Item];
      previous = item;
      EXPECT_NE(f[field::Item], "Exercise");
      EXPECT_TRUE(shown.insert(f[field::Item] + "|" + f[field::Descr1] + "|" + f[field::Descr2]).second)
          << f[field::Item] << " " << f[field::Descr1] << " " << f[field::Descr2];
    }
  }
}

TEST_F(ShippedData, ExerciseChartsCarryOnlyExercise) {
  for (std::string name : {"exercise.dat", "EXERCISE.VEL"}) {
    SCOPED_TRACE(name);
    for (const std::string& line : CheckChart(name)) {
      ItemFields f = SplitItemLine(line);
      EXPECT_EQ(f[field::Item], "Exercise");
      EXPECT_FALSE(f[field::Descr1].empty());
      EXPECT_EQ(f[field::Units], "minutes");
      EXPECT_GT(Value(f[field::Cals]), 0.0) << "calories burned are stored positive";
      for (int k = field::Pro; k <= field::Fib; ++k) EXPECT_EQ(Value(f[k]), 0.0);
    }
  }
}

TEST_F(ShippedData, DemoCustomChartsAreWellFormed) {
  for (const char* name : kDemoCharts) CheckChart(name);
}

// ---- chart index files ----------------------------------------------------------

struct IndexEntry {
  std::string stem;
  std::string title;
};

std::vector<IndexEntry> ReadIndex(const std::string& name) {
  std::vector<std::string> lines;
  EXPECT_TRUE(SplitCrLf(RawFile(name), lines)) << name;
  std::vector<IndexEntry> entries;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(','), std::string::npos) << line;
    if (line.empty() || line[0] != '\x0E') continue;
    size_t p = line.find('\x0F');
    size_t q = line.find('\x10');
    EXPECT_NE(p, std::string::npos) << line;
    EXPECT_NE(q, std::string::npos) << line;
    EXPECT_EQ(q + 1, line.size()) << "nothing after 10h";
    if (p == std::string::npos || q == std::string::npos || q < p) continue;
    entries.push_back({line.substr(1, p - 1), line.substr(p + 1, q - p - 1)});
  }
  return entries;
}

TEST_F(ShippedData, GenericIndexListsEveryStandardChartInMenuOrder) {
  std::vector<IndexEntry> entries = ReadIndex("generic.NDX");
  ASSERT_GE(entries.size(), std::size(kStandardCharts));
  for (size_t i = 0; i < std::size(kStandardCharts); ++i) {
    EXPECT_EQ(entries[i].stem, kStandardCharts[i].stem);
    EXPECT_EQ(entries[i].title, kStandardCharts[i].title);
    // The search opens stem + ".dat" for each entry.
    EXPECT_FALSE(RawFile(entries[i].stem + ".dat").empty()) << entries[i].stem;
  }
}

// Every food of the source with values (7,906; its ground beef
// "calculator" has none) is in a chart the generic index lists, so the
// search finds each of them: the standard charts hold 4,225, the further
// charts listed after them the rest, less 1 that reads and counts exactly
// like another food of the further charts (the same words, portion and
// values to the user, written once).
constexpr size_t kSourceFoods = 7906;
constexpr size_t kTwinFoods = 1;

TEST_F(ShippedData, FurtherChartsAfterTheStandardOnesHoldEveryOtherFood) {
  std::vector<IndexEntry> entries = ReadIndex("generic.NDX");
  ASSERT_GT(entries.size(), std::size(kStandardCharts));
  size_t foods = 0;
  std::set<std::string> stems;
  for (size_t i = 0; i < entries.size(); ++i) {
    const IndexEntry& e = entries[i];
    EXPECT_TRUE(stems.insert(e.stem).second) << "listed twice: " << e.stem;
    if (e.stem == "exercise") continue;
    std::string name = e.stem + ".dat";
    SCOPED_TRACE(name);
    std::vector<std::string> items = CheckChart(name);
    foods += items.size();
    if (i < std::size(kStandardCharts)) continue;
    EXPECT_FALSE(e.title.empty());
    // Sorted like a standard chart, so that a result reads in order.
    std::string previous;
    for (const std::string& line : items) {
      ItemFields f = SplitItemLine(line);
      std::string item = f[field::Item];
      for (char& c : item) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_LE(previous, item) << f[field::Item];
      previous = item;
      EXPECT_NE(f[field::Item], "Exercise");
    }
  }
  EXPECT_EQ(foods, kSourceFoods - kTwinFoods);
}

// The item lines of every food chart the generic index lists.
std::vector<std::pair<std::string, std::vector<std::string>>> FoodCharts() {
  std::vector<std::pair<std::string, std::vector<std::string>>> charts;
  for (const IndexEntry& e : ReadIndex("generic.NDX"))
    if (e.stem != "exercise") charts.emplace_back(e.stem + ".dat", ReadChart(e.stem + ".dat"));
  return charts;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The words a user reads of an item, whatever their case, punctuation and
// the field they stand in: "Soft drink | cola," reads "soft drink cola".
std::vector<std::string> ShownWords(const ItemFields& f) {
  std::vector<std::string> words;
  std::string word;
  for (char c : f[field::Item] + " " + f[field::Descr1] + " " + f[field::Descr2]) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

// The last word of a text field, without the comma the field may end on.
std::string LastWord(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\x15')) text.pop_back();
  return Lower(text.substr(text.rfind(' ') == std::string::npos ? 0 : text.rfind(' ') + 1));
}

TEST_F(ShippedData, NoTwoItemsOfAChartAreTheSameAndNoNameBreaksOff) {
  // No field ends on a joining word or inside a bracket; the words the
  // line shows last do not end on "other" either ("flavors other than").
  static const std::set<std::string> kJoining = {"&",  "and", "or", "with", "w/",   "w/o", "without", "in",
                                                 "of", "to",  "from", "by", "than", "for", "the"};
  for (const auto& [name, items] : FoodCharts()) {
    SCOPED_TRACE(name);
    // Two items with the same words in any order and the same portion and
    // values ("lg, single patty" / "single, lg patty") are one food twice.
    std::set<std::string> seen;
    for (const std::string& line : items) {
      ItemFields f = SplitItemLine(line);
      std::vector<std::string> words = ShownWords(f);
      std::sort(words.begin(), words.end());
      std::string key = Joined(words);
      for (int k = field::Qua; k <= field::Fib; ++k) key += "|" + f[k];
      EXPECT_TRUE(seen.insert(key).second) << "twice: " << line;
      std::string shown = f[field::Item] + " | " + f[field::Descr1] + " | " + f[field::Descr2];
      for (int k : {field::Item, field::Descr1, field::Descr2}) {
        const std::string& t = f[k];
        EXPECT_LE(std::count(t.begin(), t.end(), '('), std::count(t.begin(), t.end(), ')')) << shown;
        EXPECT_EQ(kJoining.count(LastWord(t)), 0u) << shown;
      }
      std::string last = !f[field::Descr2].empty() ? f[field::Descr2] : !f[field::Descr1].empty() ? f[field::Descr1] : f[field::Item];
      EXPECT_NE(LastWord(last), "other") << shown;
    }
  }
}

TEST_F(ShippedData, NoTwoItemsOfAMenuChartReadAlike) {
  // Foods of one chart that differ (syrup pack, flavour, the maker's note)
  // keep the words that tell them apart: no two items of a chart the menu
  // opens show the same words, whatever the line breaks and punctuation
  // ("OSCAR MAYER, Bologna" against "OSCAR MAYER. Bologna").
  for (const StandardChart& chart : kStandardCharts) {
    if (std::string(chart.stem) == "exercise") continue;
    SCOPED_TRACE(chart.stem);
    std::map<std::string, std::string> seen;
    for (const std::string& line : ReadChart(std::string(chart.stem) + ".dat")) {
      std::string words = Joined(ShownWords(SplitItemLine(line)));
      auto [it, fresh] = seen.emplace(words, line);
      EXPECT_TRUE(fresh) << "reads like another item: " << words;
    }
  }
  // The canned fruit of the issue: each syrup pack is named.
  struct Pack {
    const char* item;
    const char* words;  // shown words that must appear in one item
  } packs[] = {
      {"Cherries", "heavy syrup"}, {"Cherries", "water pack"}, {"Plums", "heavy syrup"},
      {"Plums", "water pack"},     {"Grapes", "heavy syrup"},  {"Grapes", "water pack"},
  };
  std::vector<std::string> fruit = ReadChart("fruit.dat");
  for (const Pack& p : packs) {
    bool found = false;
    for (const std::string& line : fruit) {
      ItemFields f = SplitItemLine(line);
      if (f[field::Item] == p.item && Joined(ShownWords(f)).find(p.words) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << p.item << " " << p.words;
  }
}

TEST_F(ShippedData, FoodsStandInTheChartAUserOpensForThem) {
  struct Rule {
    const char* chart;
    std::regex pattern;  // on "ITEM DESCR1 DESCR2", lower case
    bool present;
  } rules[] = {
      // Savoury snacks by what they are made of; sweet ones stay.
      {"sugar.dat", std::regex("^(potato chips|tortilla chips|pork skins|beef jerky|beef sticks|rice cakes|corn cakes|"
                               "bagel chips|banana chips|oriental mix|cornnuts|pretzels hard|"
                               "popcorn (air-popped|oil-popped|microwave)) "),
       false},
      {"meats.dat", std::regex("^beef (jerky|sticks) "), true},
      {"nuts.dat", std::regex("^trail mix "), true},
      {"veget.dat", std::regex("^potato chips plain"), true},
      {"veget.dat", std::regex("^potato chips "), true},
      {"grain.dat", std::regex("^(pretzels|tortilla chips|popcorn) "), true},
      {"pork.dat", std::regex("^pork skins "), true},
      // Sauces, gravies and salsas whatever their maker's name says.
      {"soup.dat", std::regex("sauce|gravy|salsa"), false},
      {"sauce.dat", std::regex("gravy"), true},
      {"sauce.dat", std::regex("^campbell's .*gravy"), true},
      // Pico de gallo is a salsa; banana and plantain chips are dried fruit.
      {"sauce.dat", std::regex("pico de gallo"), true},
      {"soup.dat", std::regex("pico de gallo"), false},
      {"fruit.dat", std::regex("^banana chips "), true},
      {"fruit.dat", std::regex("^plantain chips "), true},
      {"veget.dat", std::regex("^(banana|plantain) chips "), false},
      // Peanuts are nuts to a user.
      {"veget.dat", std::regex("^peanut"), false},
      {"nuts.dat", std::regex("^peanut butter "), true},
      {"nuts.dat", std::regex("^peanuts "), true},
  };
  for (const Rule& r : rules) {
    bool found = false;
    for (const std::string& line : ReadChart(r.chart)) {
      ItemFields f = SplitItemLine(line);
      std::string shown = Lower(f[field::Item] + " " + f[field::Descr1] + " " + f[field::Descr2]);
      if (std::regex_search(shown, r.pattern)) {
        found = true;
        if (!r.present) ADD_FAILURE() << r.chart << " holds " << shown;
      }
    }
    if (r.present) {
      EXPECT_TRUE(found) << r.chart;
    }
  }
}

TEST_F(ShippedData, DemoIndexListsCustomChartsWithTheDemoExtension) {
  std::vector<IndexEntry> entries = ReadIndex("velt.ndd");
  ASSERT_GE(entries.size(), 2u);
  ASSERT_LE(entries.size(), 3u);
  for (const IndexEntry& e : entries) {
    EXPECT_FALSE(e.title.empty());
    // Entries titled "Exercise" are left out of the menu; the demo's own
    // exercise chart is EXERCISE.VEL, opened by the menu's Exercise item.
    EXPECT_NE(e.title.substr(0, 8), "Exercise");
    EXPECT_FALSE(RawFile(e.stem + ".VEL").empty()) << e.stem;
  }
}

// ---- values against the source -------------------------------------------------

// Hand-checked sample from the USDA SR24 files (NDB number, energy per
// 100 g, and the grams of the household measure shipped as the portion).
// CALS must be within 1 kcal of kcal/100g x grams / 100.
struct SourceSample {
  const char* chart;
  const char* item;
  const char* descr1;
  const char* descr2;
  const char* qua;
  const char* units;
  double kcalPer100g;
  double grams;
};
const SourceSample kSourceSamples[] = {
    // 09003 Apples, raw, with skin: 52 kcal; "medium (3" dia)" 182 g.
    {"fruit.dat", "Apples", "raw\x15 with skin", "", "1", "medium", 52, 182},
    // 15209 Fish, salmon, Atlantic, wild, cooked, dry heat: 182 kcal; "3 oz" 85 g.
    {"fish.dat", "Salmon", "Atlantic\x15 wild\x15", "cooked\x15 dry heat", "3", "oz", 182, 85},
    // 11091 Broccoli, cooked, boiled, drained, without salt: 35 kcal; ".5 cup, chopped" 78 g.
    {"veget.dat", "Broccoli", "boiled\x15 no salt", "", ".5", "cup", 35, 78},
    // 18069 Bread, white, commercially prepared: 265 kcal; "slice" 28 g.
    {"grain.dat", "White bread", "commercial", "", "1", "slice", 265, 28},
    // 14096 Alcoholic beverage, wine, table, red: 85 kcal; "serving 5 fl oz" 147 g.
    {"bev.dat", "Wine", "table\x15 red", "", "5", "fl oz", 85, 147},
    // 05064 Chicken, broilers or fryers, breast, meat only, cooked, roasted:
    // 165 kcal; no ounce measure in the source, 3 oz = 3 x 28.35 g.
    {"poultry.dat", "Chicken breast", "meat only\x15 roasted", "", "3", "oz", 165, 85.05},
    // 12061 Nuts, almonds: 575 kcal; "oz (23 whole kernels)" 28.35 g.
    {"nuts.dat", "Almonds", "", "", "1", "oz", 575, 28.35},
    // 10862 Pork, cured, bacon, cooked, pan-fried: 533 kcal; "slice cooked" 7.9 g.
    {"pork.dat", "Pork cured", "bacon\x15 pan-fried", "", "1", "slice", 533, 7.9},
    // 11935 Catsup: 97 kcal; "tbsp" 15 g.
    {"sauce.dat", "Catsup", "", "", "1", "tbsp", 97, 15},
    // 21138 Fast foods, potato, french fried in vegetable oil: 314 kcal; "medium" 134 g.
    {"fast.dat", "Potato", "french fried", "in vegetable oil", "1", "medium", 314, 134},
    // Household measures of the source outside the chart's own units, where
    // "100 grams" stood before.
    // 01138 Egg, duck, whole, fresh, raw: 185 kcal; "egg" 70 g.
    {"dairy.dat", "Egg duck", "whole\x15 raw", "", "1", "egg", 185, 70},
    // 14210 Coffee, brewed, espresso, restaurant-prepared: 2 kcal; "fluid ounce" 30 g.
    {"bev.dat", "Coffee brewed", "espresso\x15", "restaurant-prepared", "1", "fl oz", 2, 30},
    // 14024 Whiskey sour mix, powder: 383 kcal; "packet" 17 g.
    {"bev.dat", "Whiskey sour mix", "powder", "", "1", "packet", 383, 17},
    // 21438 KFC, Fried Chicken, EXTRA CRISPY, Breast, meat and skin with
    // breading: 268 kcal; "breast, with skin" 212 g.
    {"fast.dat", "KFC", "EXTRA CRISPY\x15", "Breast", "1", "breast", 268, 212},
    // 11356 Potatoes, Russet, flesh and skin, baked: 97 kcal; "potato large"
    // 299 g comes first, "potato medium" 173 g is the helping.
    {"veget.dat", "Potatoes Russet", "flesh and skin\x15", "baked", "1", "medium", 97, 173},
    // A whole package is no helping: the part of it the source gives is one.
    // 19230 Frostings, vanilla, creamy, ready-to-eat: 418 kcal; "package
    // (16 oz)" 462 g, ".083 package" 38 g.
    {"sugar.dat", "Vanilla frosting", "creamy\x15", "ready to eat", "1", "serving", 418, 38},
    // 22943 SUPPER BAKES MEAL KITS, Cheesy Chicken with pasta: 198 kcal;
    // ".167 box (NLEA serving size)" 85 g, not the 505 g box.
    {"mixed.dat", "SUPPER BAKES MEAL", "KITS\x15 Cheesy", "Chicken with pasta", "1", "serving", 198, 85},
    // 07075 Sausage, smoked link sausage, pork and beef: 320 kcal; only "16
    // oz" 454 g in the source, a pack: one ounce of it, 28.35 g.
    {"sausage.dat", "Sausage", "smoked link\x15", "pork & beef", "1", "oz", 320, 28.35},
};

// An ounce the source does not weigh itself ("0.7 oz" 20 g, "16 oz" 454
// g, "4 oz" 114 g) is 28.35 g, and its values round half up like any
// other: (per 100 g) x 28.35 / 100.
struct OunceSample {
  const char* chart;
  const char* item;
  const char* descr1;
  const char* descr2;
  double kcal, sodium, potassium;  // per 100 g
};
const OunceSample kOunceSamples[] = {
    {"dairy.dat", "Egg substitute", "powder", "", 444, 800, 744},  // 01144: 226.80 mg sodium
    {"sausage.dat", "Sausage", "smoked link\x15", "pork & beef", 320, 911, 179},         // 07075
    {"nuts.dat", "Coconut meat", "dried (desiccated)\x15", "sweet\x15 canned", 443, 20, 324},  // 12110
};

TEST_F(ShippedData, DerivedOuncesWeighAnOunceAndRoundHalfUp) {
  for (const OunceSample& s : kOunceSamples) {
    SCOPED_TRACE(std::string(s.chart) + ": " + s.item);
    const std::string* found = nullptr;
    std::vector<std::string> items = ReadChart(s.chart);
    for (const std::string& line : items) {
      ItemFields f = SplitItemLine(line);
      if (f[field::Item] == s.item && f[field::Descr1] == s.descr1 && f[field::Descr2] == s.descr2) found = &line;
    }
    ASSERT_NE(found, nullptr);
    ItemFields f = SplitItemLine(*found);
    EXPECT_EQ(f[field::Qua], "1");
    EXPECT_EQ(f[field::Units], "oz");
    auto halfUp = [](double per100) { return std::to_string(static_cast<long>(per100 * 28.35 / 100.0 + 0.5)); };
    EXPECT_EQ(f[field::Cals], halfUp(s.kcal));
    EXPECT_EQ(f[field::Sod], halfUp(s.sodium));
    EXPECT_EQ(f[field::Pot], halfUp(s.potassium));
  }
}

// Foods of the further charts (no standard chart holds them), found in
// whichever further chart they are.
const SourceSample kFurtherSamples[] = {
    // 35050 Mashu roots, raw (Alaska Native): 135 kcal; no household measure.
    {"", "Mashu roots", "raw (Alaska Native)", "", "100", "grams", 135, 100},
    // 03167 Babyfood, apple-banana juice: 51 kcal; "fl oz" 31.2 g.
    {"", "Babyfood", "apple-banana juice", "", "1", "fl oz", 51, 31.2},
};

const std::string* FindItem(const std::vector<std::string>& items, const SourceSample& s) {
  for (const std::string& line : items) {
    ItemFields f = SplitItemLine(line);
    if (f[field::Item] == s.item && f[field::Descr1] == s.descr1 && f[field::Descr2] == s.descr2)
      return &line;
  }
  return nullptr;
}

TEST_F(ShippedData, SampleValuesMatchTheSourceForThePortion) {
  for (const SourceSample& s : kSourceSamples) {
    SCOPED_TRACE(std::string(s.chart) + ": " + s.item);
    std::vector<std::string> items = ReadChart(s.chart);
    const std::string* line = FindItem(items, s);
    ASSERT_NE(line, nullptr);
    ItemFields f = SplitItemLine(*line);
    EXPECT_EQ(f[field::Qua], s.qua);
    EXPECT_EQ(f[field::Units], s.units);
    EXPECT_NEAR(Value(f[field::Cals]), s.kcalPer100g * s.grams / 100.0, 1.0);
  }
}

TEST_F(ShippedData, FurtherChartSamplesMatchTheSource) {
  std::vector<IndexEntry> entries = ReadIndex("generic.NDX");
  for (const SourceSample& s : kFurtherSamples) {
    SCOPED_TRACE(std::string(s.item) + " " + s.descr1);
    std::vector<std::string> items;
    const std::string* line = nullptr;
    for (size_t i = std::size(kStandardCharts); i < entries.size() && !line; ++i) {
      items = ReadChart(entries[i].stem + ".dat");
      line = FindItem(items, s);
    }
    ASSERT_NE(line, nullptr);
    ItemFields f = SplitItemLine(*line);
    EXPECT_EQ(f[field::Qua], s.qua);
    EXPECT_EQ(f[field::Units], s.units);
    EXPECT_NEAR(Value(f[field::Cals]), s.kcalPer100g * s.grams / 100.0, 1.0);
  }
}

// ---- names against the source -------------------------------------------------

// Which source food each item was made from, written by the chart generator
// beside this test: the food's number, the chart and item it is shipped as
// ("-" when its line is another food's), its name in the source, and the
// words of that name as the charts word them (before and after the
// generator's abbreviations), all of them and the telling ones.
struct SourceFood {
  std::string uid, stem, item, descr1, descr2, name;
  std::set<std::string> words, telling;
};

std::vector<std::string> SplitAt(const std::string& line, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t end = line.find(sep, start);
    out.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

std::set<std::string> WordSet(const std::string& text) {
  std::set<std::string> out;
  for (const std::string& w : SplitAt(text, ' '))
    if (!w.empty()) out.insert(w);
  return out;
}

std::vector<SourceFood> ReadSources() {
  std::ifstream in(VELTRAM_SOURCES_FILE, std::ios::binary);
  std::vector<SourceFood> foods;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = SplitAt(line, '\t');
    EXPECT_EQ(f.size(), 8u) << line;
    if (f.size() != 8) continue;
    foods.push_back({f[0], f[1], f[2], f[3], f[4], f[5], WordSet(f[6]), WordSet(f[7])});
  }
  return foods;
}

// The words of a shipped name as names are compared: lower case, joining
// words left out, a plural "s" taken off ("Soft drink | cola, | w/o
// caffeine" -> cola caffeine drink soft w/o).
std::set<std::string> ReadingWords(const std::string& text) {
  static const std::set<std::string> kNotCounted = {"and", "&",   "or", "in", "of", "to", "from", "by",
                                                    "than", "for", "the", "as", "at", "on", "a"};
  std::set<std::string> out;
  auto add = [&](std::string w) {
    while (!w.empty() && w.front() == '\'') w.erase(w.begin());
    while (!w.empty() && w.back() == '\'') w.pop_back();
    if (w.empty() || kNotCounted.count(w)) return;
    if (w.size() > 3 && w.compare(w.size() - 3, 3, "ies") == 0)
      w = w.substr(0, w.size() - 3) + "y";
    else if (w.size() > 3 && w.back() == 's' && w[w.size() - 2] != 's')
      w.pop_back();
    out.insert(w);
  };
  std::string word;
  for (char c : Lower(text)) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '&' || c == '%' || c == '\'') {
      word += c;
    } else {
      add(word);
      word.clear();
    }
  }
  add(word);
  return out;
}

std::string Shown(const std::string& item, const std::string& descr1, const std::string& descr2) {
  std::string text = item + " | " + descr1 + " | " + descr2;
  std::replace(text.begin(), text.end(), '\x15', ',');
  return text;
}

TEST_F(ShippedData, SourceListingNamesTheFoodOfEveryItem) {
  std::vector<SourceFood> foods = ReadSources();
  ASSERT_EQ(foods.size(), kSourceFoods) << VELTRAM_SOURCES_FILE;
  std::map<std::string, int> listed;  // chart | ITEM | DESCR1 | DESCR2
  size_t written = 0;
  for (const SourceFood& f : foods) {
    if (f.stem == "-") continue;
    ++written;
    ++listed[f.stem + ".dat|" + Shown(f.item, f.descr1, f.descr2)];
  }
  EXPECT_EQ(written, kSourceFoods - kTwinFoods);
  for (const auto& [name, items] : FoodCharts()) {
    SCOPED_TRACE(name);
    for (const std::string& line : items) {
      ItemFields f = SplitItemLine(line);
      auto it = listed.find(name + "|" + Shown(f[field::Item], f[field::Descr1], f[field::Descr2]));
      if (it == listed.end() || it->second == 0) {
        ADD_FAILURE() << "no source food listed for " << Shown(f[field::Item], f[field::Descr1], f[field::Descr2]);
        continue;
      }
      --it->second;
    }
  }
  for (const auto& [key, left] : listed) EXPECT_EQ(left, 0) << "listed but not shipped: " << key;
}

// The foods an item may read more like than its own, found with an index
// from word to food: an item reads like the source food whose name shares
// the most words with it, and of two that share as many, like the one
// whose telling words it leaves out fewer of.
class SourceNames {
 public:
  explicit SourceNames(const std::vector<SourceFood>& foods) : foods_(foods) {
    for (size_t i = 0; i < foods_.size(); ++i) {
      byUid_[foods_[i].uid] = i;
      for (const std::string& w : foods_[i].words) index_[w].push_back(i);
    }
  }

  std::vector<size_t> ReadsLike(const SourceFood& own) const {
    std::set<std::string> shown = ReadingWords(own.item + " " + own.descr1 + " " + own.descr2);
    std::map<size_t, int> shared;
    for (const std::string& w : shown) {
      auto it = index_.find(w);
      if (it == index_.end()) continue;
      for (size_t i : it->second) ++shared[i];
    }
    size_t self = byUid_.at(own.uid);
    auto score = [&](size_t i) {
      int left = 0;
      for (const std::string& w : foods_[i].telling) left += shown.count(w) ? 0 : 1;
      return std::make_pair(shared.count(i) ? shared.at(i) : 0, -left);
    };
    std::pair<int, int> mine = score(self);
    std::vector<size_t> rivals;
    for (const auto& [i, n] : shared)
      if (i != self && n >= mine.first && score(i) > mine) rivals.push_back(i);
    return rivals;
  }

  const SourceFood& at(size_t i) const { return foods_[i]; }
  const SourceFood* find(const std::string& uid) const {
    auto it = byUid_.find(uid);
    return it == byUid_.end() ? nullptr : &foods_[it->second];
  }

 private:
  const std::vector<SourceFood>& foods_;
  std::map<std::string, size_t> byUid_;
  std::map<std::string, std::vector<size_t>> index_;
};

// Items left reading like another food, each with the reason.
const std::map<std::string, const char*> kLeftReadingAlike = {
#include "names_left_alike.inc"
};

TEST_F(ShippedData, NoItemReadsMoreLikeAnotherSourceFoodThanItsOwn) {
  std::vector<SourceFood> foods = ReadSources();
  ASSERT_EQ(foods.size(), kSourceFoods);
  SourceNames names(foods);
  size_t flagged = 0;
  for (const SourceFood& f : foods) {
    if (f.stem == "-") continue;
    std::vector<size_t> rivals = names.ReadsLike(f);
    // An item listed as left reading alike that now reads as its own
    // leaves the list.
    EXPECT_TRUE(!rivals.empty() || !kLeftReadingAlike.count(f.uid))
        << f.uid << " \"" << Shown(f.item, f.descr1, f.descr2) << "\" reads as its own now";
    if (rivals.empty()) continue;
    ++flagged;
    if (kLeftReadingAlike.count(f.uid)) continue;
    ADD_FAILURE() << f.stem << " " << f.uid << " \"" << Shown(f.item, f.descr1, f.descr2) << "\" is "
                  << f.name << ", but reads like " << names.at(rivals[0]).uid << " " << names.at(rivals[0]).name
                  << (rivals.size() > 1 ? " and " + std::to_string(rivals.size() - 1) + " more" : "");
  }
  for (const auto& [uid, reason] : kLeftReadingAlike) EXPECT_NE(names.find(uid), nullptr) << uid << ": " << reason;
  std::cout << flagged << " items read more like another source food than their own, " << kLeftReadingAlike.size()
            << " of them listed with a reason\n";
  // The foods whose names hid what changes their calories read as what
  // they are: the low-calorie cola, the extra lean ham, the BIG 'N TASTY
  // with cheese, the small end of the rib.
  for (const char* uid : {"14146", "10182", "21354", "13852"}) {
    const SourceFood* f = names.find(uid);
    ASSERT_NE(f, nullptr) << uid;
    EXPECT_TRUE(names.ReadsLike(*f).empty()) << uid << " " << Shown(f->item, f->descr1, f->descr2);
  }
}

// Compendium of Physical Activities METs; calories for a person of 150 lb
// (68.04 kg) over the portion's minutes: MET x 68.04 x hours.
struct ExerciseSample {
  const char* activity;
  const char* intensity;
  double met;
};
const ExerciseSample kExerciseSamples[] = {
    {"Walking", "3.5 mph brisk", 4.3},
    {"Running", "6 mph (10 min/mile)", 9.8},
    {"Swimming", "laps slow", 5.8},
    {"Bicycling", "12-13.9 mph medium", 8.0},
};

TEST_F(ShippedData, ExerciseCaloriesFollowFromTheMetValues) {
  std::vector<std::string> items = ReadChart("exercise.dat");
  for (const ExerciseSample& s : kExerciseSamples) {
    SCOPED_TRACE(std::string(s.activity) + " " + s.intensity);
    const std::string* found = nullptr;
    for (const std::string& line : items) {
      ItemFields f = SplitItemLine(line);
      if (f[field::Descr1] == s.activity && f[field::Descr2] == s.intensity) found = &line;
    }
    ASSERT_NE(found, nullptr);
    ItemFields f = SplitItemLine(*found);
    double hours = Value(f[field::Qua]) / 60.0;
    EXPECT_NEAR(Value(f[field::Cals]), s.met * 68.04 * hours, 1.0);
  }
}

}  // namespace
}  // namespace velt
