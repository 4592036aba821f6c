// A new user's day on 24 December 2026, from v302 through the calorie
// counter to the utilities' back-up and export, and the export read the way
// a spreadsheet or a script reads it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "scenario.h"
#include "velt/lib/input.h"

namespace velt::testing {
namespace {

// The date column of a CSV file as Python's csv module reads it, one value
// a line, after the number of rows.
std::string DatesReadByPython(const std::string& path) {
#ifndef VELTRAM_PYTHON3
  ADD_FAILURE() << "python3 was not found when the build was configured (scripts/install-deps --tests installs it)";
  return "";
#else
  const std::string command = std::string(VELTRAM_PYTHON3) +
                              " -c \"import csv, sys\n"
                              "rows = list(csv.DictReader(open(sys.argv[1], newline='')))\n"
                              "print(len(rows))\n"
                              "for r in rows: print(r['date'])\" '" +
                              path + "'";
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return "";
  }
  std::array<char, 256> buf{};
  while (fgets(buf.data(), static_cast<int>(buf.size()), p) != nullptr) out += buf.data();
  EXPECT_EQ(pclose(p), 0) << command;
  return out;
#endif
}

TEST(CsvJourney, ADayCountedOn122426IsExportedAs2026) {
  Scenario s;
  std::filesystem::copy_file(std::filesystem::path(VELTRAM_DATA_DIR) / "fruit.dat",
                             std::filesystem::path(s.dir) / "fruit.dat");
  s.machine.today = {2026, 12, 25};
  s.Press(" ").Press("anna").Enter().Press(" ");  // title, name, welcome
  s.Then([&] { EXPECT_EQ(s.Text(7, 45, 8), "12/25/26") << s.Dump(); }).Press("-").Enter();  // yesterday
  s.Then([&] { EXPECT_TRUE(s.RowHas(8, "MAIN MENU")); }).Press("c");
  s.Enter();  // the offered weight
  s.Then([&] { EXPECT_EQ(s.Text(1, 1, 18), " Today is 12/24/26") << s.Dump(); }).Press("e");
  s.Enter().Scan(keys::CtrlEnd).Press("1").Enter();  // one portion of the first fruit
  s.Esc().Esc();
  s.Then([&] {
    EXPECT_TRUE(s.RowHas(8, "MAIN MENU"));
    ASSERT_EQ(s.Lines("ANNA.VLT").size(), 2u);
    EXPECT_EQ(s.Lines("ANNA.VLT")[1].substr(1, 8), "26/12/24") << "the stored date keeps its two-digit year";
  });
  s.Press("u");
  s.Press("b").Press("m").Then([&] { EXPECT_TRUE(s.RowHas(13, "ANNA-20261225-01.vbk")); }).Press(" ");
  s.Press("e").Then([&] { EXPECT_TRUE(s.RowHas(13, "1 day written to ANNA.csv")); }).Press(" ");
  s.Esc().Esc();
  s.Then([&] { EXPECT_TRUE(s.RowHas(8, "MAIN MENU")); }).Press("x");
  s.Run("v302");
  EXPECT_TRUE(s.machine.ScriptEmpty()) << "keys left over\n" << s.Dump();

  const std::string csv = s.ReadRaw("ANNA.csv");
  EXPECT_NE(csv.find("\r\n2026-12-24,150,"), std::string::npos) << csv;
  EXPECT_EQ(DatesReadByPython((std::filesystem::path(s.dir) / "ANNA.csv").string()), "1\n2026-12-24\n");
}

}  // namespace
}  // namespace velt::testing
