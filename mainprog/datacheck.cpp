/*
 * Backs up an existing user data file under a progress window, and offers translation when its
 * revision line is not current.
 */
#include "velt/mainprog/datacheck.h"

#include <string>

#include "velt/lib/display.h"
#include "velt/lib/errors.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"
#include "velt/userdata/translation.h"
#include "velt/userdata/userdata.h"

namespace velt {

void CheckAndBackUpDataFile(V302State& s) {
  Console& con = s.con;
  OpenWindow(con, 18, 5, 5, 33, PairAttr(con, 0, 2), 1, 1, 1);
  WriteCentered(con, 2, "Checking files...");
  ParkCursor(con);
  // The name is cut before the file name is built from it, so the check and the backup use the
  // same user.
  if (static_cast<int>(s.UserName.size()) > kMaxUserNameLength) s.UserName = LeftText(s.UserName, kMaxUserNameLength);
  std::string dataFile = UserFileName(s.UserName);
  if (FileExists(dataFile)) {
    ClearInside(con);
    WriteCentered(con, 2, "Backing up files...");
    // Shows the message before the backup starts.
    con.plat.Present();
    DataFileBackup backup = BackUpUserFile(s.UserName);
    if (!IsCurrentRevision(backup.revisionLine)) RunTranslationDialogue(con, s.UserName, backup.lines);
  }
  CloseWindow(con);
}

}  // namespace velt
