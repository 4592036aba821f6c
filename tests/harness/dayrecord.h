// A day record of the user data file byte for byte, as the tests write the
// files the programs read: each field's marker byte, then its text.
#pragma once

#include <string>

namespace velt::testing {

inline std::string Byte(unsigned char b) { return std::string(1, static_cast<char>(b)); }

// The fields, in the record's order; a field not given is empty.
struct DayFields {
  std::string date = "", weight = "", excal = "", cals = "", pro = "", crb = "", fat = "", chl = "", na = "",
              pot = "", fib = "";
};

inline std::string DayRecordBytes(const DayFields& d) {
  return Byte(0x01) + d.date + Byte(0x03) + d.weight + Byte(0x04) + Byte(0x14) + Byte(0xFE) + d.excal +
         Byte(0x7F) + d.cals + Byte(0x80) + d.pro + Byte(0x81) + d.crb + Byte(0x9C) + d.fat + Byte(0x9D) + d.chl +
         Byte(0xE0) + d.na + Byte(0xE1) + d.pot + Byte(0xE2) + d.fib + Byte(0x02);
}

}  // namespace velt::testing
