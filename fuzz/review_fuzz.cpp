// dayreview on a user data file of any content: loading the table, paging,
// editing and the save.  With no keys but the closing Esc the save must
// keep every day record the table could hold.
//
// Input: the data file, "\n@@\n", a key script (programrun.h), "\n@@\n",
// anything to switch kilogram mode on.
#include <set>

#include "fuzzsupport.h"
#include "programrun.h"
#include "velt/lib/handover.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"
#include "velt/review/table.h"
#include "velt/userdata/userdata.h"

using namespace velt;
using namespace velt::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = SplitInput(data, size, 3);
  const std::string& vlt = parts[0];
  Scratch& scratch = Scratch::Get();
  scratch.Reset();
  scratch.Write(kHandOverFile, "ANNA\r\n 11\r\nCGA Color\r\n12/21/93\r\nNONE\r\n3.02b\r\n2\r\n");
  scratch.Write("ANNA.VLT", vlt);
  if (!parts[2].empty()) scratch.Write(kKilogramFlagFile, "kg\r\n");
  HeadlessPlatform machine;
  std::string next = RunProgram(machine, DayreviewMain, {}, KeyScript(parts[1]));
  FUZZ_CHECK(next == "v302.exe", "dayreview did not go back to v302");
  scratch.Check();
  for (const std::string& f : scratch.Files())
    FUZZ_CHECK(f == "ANNA.VLT" || f == kHandOverFile || f == kKilogramFlagFile, "dayreview made a file: " + f);

  std::vector<std::string> lines = LinesOf(vlt);
  if (!parts[1].empty() || lines.empty()) return 0;
  if (lines[0].empty()) {
    // "No data": the hand-over file goes; the data file goes only when it
    // holds nothing but empty lines, and is otherwise left as it was.
    bool holdsText = false;
    for (const std::string& l : lines) holdsText |= !l.empty();
    FUZZ_CHECK(!scratch.Has(kHandOverFile), "the hand-over file was left after \"no data\"");
    FUZZ_CHECK(holdsText ? scratch.Read("ANNA.VLT") == vlt : !scratch.Has("ANNA.VLT"),
               "\"no data\" changed a data file holding text, or kept an empty one");
    return 0;
  }
  // Nothing edited: every day record is in the saved file, without its
  // blanks and tabs.
  std::set<std::string> saved;
  for (const std::string& l : LinesOf(scratch.Read("ANNA.VLT"))) saved.insert(l);
  FUZZ_CHECK(!saved.empty(), "the save lost the revision line");
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.empty() || l[0] != '\x01') continue;
    std::string clean = WithoutBlanks(l);
    if (clean.size() < 2 || clean[1] == '/' || clean[1] == '\x03') continue;
    FUZZ_CHECK(saved.count(clean) == 1, "a day record was lost by a save without edits");
  }
  return 0;
}
