#include "dialogues.h"

#include "dates.h"
#include "errors.h"
#include "files.h"
#include "handover.h"
#include "input.h"
#include "text.h"

namespace velt {

// Minimal forms until the dialogues are built: they keep start-up usable.
void AskFirstName(V302State& s) {
  if (s.UserName.empty()) s.UserName = "USER";
}
void ShowWelcome(V302State& s) { s.UserName = UpperCase(s.UserName); }
void SwapDemoUserFiles(V302State&) {}
void AskTodayDate(V302State& s) {
  if (s.TodayDate.empty()) {
    CalendarDate d = s.con.plat.Today();
    s.TodayDate = PadNumber(d.month, 2) + "/" + PadNumber(d.day, 2) + "/" + PadNumber(d.year, 2);
  }
}
void ChangeUser(V302State& s) {
  std::string name = "nuname.dat";
  if (!FileExists(name)) return;
  std::vector<std::string> lines = ReadLines(name, 1);
  if (!lines.empty()) s.UserName = SafeUserName(lines[0]);
  RemoveFile(name);
}

}  // namespace velt
