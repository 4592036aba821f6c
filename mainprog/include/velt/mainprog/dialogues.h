// The start-up dialogues: first name, welcome, the demo user's files, the
// working date and the user change through "nuname.dat".
#pragma once

#include "velt/mainprog/v302state.h"

namespace velt {

void AskFirstName(V302State& s);
void ShowWelcome(V302State& s);
void SwapDemoUserFiles(V302State& s);
void AskTodayDate(V302State& s);
void ChangeUser(V302State& s);

}  // namespace velt
