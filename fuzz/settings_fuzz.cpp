// The per-user settings file "<name>.cfg": read, written back, and applied
// to the screen (colour tables and backdrop) as v302 does at start-up and
// at the settings reload.
//
// Input: the file, "\n@@\n", the user name (empty: ANNA).
#include "velt/lib/display.h"
#include "fuzzsupport.h"
#include "velt/headless/headless.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"

using namespace velt;
using namespace velt::fuzz;

namespace {

// Every cell shows a byte and an attribute; the backdrop of a settings
// file never leaves the screen half painted.
void CheckScreen(HeadlessPlatform& m) {
  const Cell first = m.Cells()[0];
  for (const Cell& c : m.Cells())
    FUZZ_CHECK(c == first, "the backdrop did not fill the whole screen alike");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = SplitInput(data, size, 2);
  const std::string& cfg = parts[0];
  std::string user = LinesOf(parts[1]).empty() ? "ANNA" : LinesOf(parts[1])[0];
  // The name as v302 hands it on: a file stem of the current directory.
  std::string cleaned = WithoutBlanks(user);
  if (cleaned.empty() || cleaned[0] == '.' || cleaned.find_first_of(std::string("/\0", 2)) != std::string::npos)
    user = "ANNA";
  std::string stem = WithoutBlanks(user);

  Scratch& scratch = Scratch::Get();
  scratch.Reset();
  scratch.Write(UpperCase(stem) + ".cfg", cfg);

  DisplaySettings s;
  bool found = ReadSettingsFile(user, s);
  FUZZ_CHECK(found == !cfg.empty(), "the settings file test is wrong about the file");
  std::vector<std::string> lines = LinesOf(cfg);
  if (found) {
    if (lines.size() > 0) FUZZ_CHECK(s.BackdropNumber == IntegerValue(lines[0]), "line 1 is not its numeric value");
    if (lines.size() > 1) FUZZ_CHECK(s.VideoMode == lines[1], "line 2 not taken as it stands");
    if (lines.size() > 2) FUZZ_CHECK(s.PrinterType == lines[2], "line 3 not taken as it stands");

    // Written and read again, the settings are the same.
    WriteSettingsFile(user, s);
    DisplaySettings back;
    FUZZ_CHECK(ReadSettingsFile(user, back), "a written settings file is not found");
    FUZZ_CHECK(back.BackdropNumber == s.BackdropNumber && back.VideoMode == s.VideoMode &&
                   back.PrinterType == s.PrinterType,
               "the settings file does not read back as written");
    scratch.Write(UpperCase(stem) + ".cfg", cfg);
  }

  // Applied on a colour and on a monochrome display, with and without BW.
  for (int variant = 0; variant < 4; ++variant) {
    HeadlessPlatform machine;
    machine.colourDisplay = (variant & 1) == 0;
    Console con(machine);
    con.MonoColors = (variant & 2) != 0;
    con.monoDisplay = !machine.colourDisplay;
    DisplaySettings applied;
    StartUpDisplaySettings(con, user, applied);
    CheckScreen(machine);
    ReloadDisplaySettings(con, user, applied);
    CheckScreen(machine);
    FUZZ_CHECK(scratch.Has(stem + ".cfg"), "the settings file is gone after start-up");
  }
  scratch.Check();
  for (const std::string& f : scratch.Files())
    FUZZ_CHECK(UpperCase(f) == UpperCase(stem + ".cfg"), "a file other than the settings file was made: " + f);
  return 0;
}
