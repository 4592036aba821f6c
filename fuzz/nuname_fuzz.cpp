// The user switch file "nuname.dat": its first line names the user v302
// goes on with, whose files must then be the files of the current
// directory the file test finds for that name.  The return path of v302
// runs the switch, the settings reload and the main menu with it.
//
// Input: nuname.dat, "\n@@\n", a key script (programrun.h).
#include "velt/mainprog/dialogues.h"
#include "fuzzsupport.h"
#include "programrun.h"
#include "velt/lib/display.h"
#include "velt/lib/files.h"
#include "velt/lib/handover.h"
#include "velt/lib/text.h"
#include "velt/mainprog/v302.h"
#include "velt/mainprog/v302state.h"
#include "velt/userdata/userdata.h"

using namespace velt;
using namespace velt::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = SplitInput(data, size, 2);
  const std::string& nuname = parts[0];
  std::vector<std::string> keys = KeyScript(parts[1]);
  Scratch& scratch = Scratch::Get();

  {
    scratch.Reset();
    scratch.Write("nuname.dat", nuname);
    HeadlessPlatform machine;
    V302State s(machine);
    s.UserName = "ANNA";
    ChangeUser(s);
    FUZZ_CHECK(!scratch.Has("nuname.dat"), "the user switch file was left behind");
    std::vector<std::string> lines = LinesOf(nuname);
    if (lines.empty() || WithoutBlanks(lines[0]).empty())
      FUZZ_CHECK(s.UserName == "ANNA", "a switch file without a name changed the user");
    FUZZ_CHECK(!s.UserName.empty(), "the switch left no user");
    std::string stem = UserFileStem(s.UserName);
    FUZZ_CHECK(IsUserVisibleName(stem), "the new user's files would be hidden or no plain files: " + stem);
    for (const std::string& name : {UserFileName(s.UserName), BackupFileName(s.UserName)})
      FUZZ_CHECK(IsPlainFileName(name) && IsUserVisibleName(name), "a user file name that is no plain visible name");

    // The name's files are found again under the name: a settings file
    // made for the user is the one the reload reads.
    DisplaySettings made;
    made.BackdropNumber = 3;
    made.VideoMode = "VGA Color";
    WriteSettingsFile(s.UserName, made);
    DisplaySettings read;
    FUZZ_CHECK(ReadSettingsFile(s.UserName, read) && read.BackdropNumber == 3,
               "the new user's settings file is not found under the name: " + s.UserName);
    scratch.Check();
  }

  // v302 coming back from the calorie counter for ANNA, told to switch.
  scratch.Reset();
  scratch.Write("nuname.dat", nuname);
  scratch.Write(kHandOverFile, "ANNA\r\n 11\r\nCGA Color\r\n12/21/93\r\nNONE\r\n3.02b\r\n4\r\n");
  scratch.Write("ANNA.VLT", "V3.0\r\n\x01" "93/12/20\x03" "150\x04\x14\xfe\x7f" "1800\x80\x81\x9c\x9d\xe0\xe1\xe2\x02\r\n");
  HeadlessPlatform machine;
  RunProgram(machine, V302Main, {}, keys);
  scratch.Check();
  FUZZ_CHECK(!scratch.Has("nuname.dat"), "the user switch file was left behind by v302");
  FUZZ_CHECK(scratch.Has("ANNA.VLT"), "ANNA's data file is gone after a user switch");
  return 0;
}
