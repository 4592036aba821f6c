// Small item lines and day lists for the calorie counter's tests.
#pragma once

#include <string>

#include "velt/lib/itemline.h"

namespace velt::testing {

struct ItemSpec {
  std::string item = "Apple";
  std::string descr1 = "raw";
  std::string descr2 = "";
  std::string qua = "1";
  std::string units = "each";
  std::string cals = "0";
  std::string pro = "0";
  std::string crb = "0";
  std::string fat = "0";
  std::string chl = "0";
  std::string sod = "0";
  std::string pot = "0";
  std::string fib = "0";
};

inline std::string ItemLine(const ItemSpec& s) {
  return JoinItemLine({s.item, s.descr1, s.descr2, s.qua, s.units, s.cals, s.pro, s.crb, s.fat, s.chl,
                       s.sod, s.pot, s.fib});
}

// A list entry: item line, comma, factor.
inline std::string Entry(const ItemSpec& s, const std::string& factor = "1") {
  return JoinListEntry(ItemLine(s), factor);
}

}  // namespace velt::testing
