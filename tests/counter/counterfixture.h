// The calorie counter's run state as the start-up leaves it for a test: the
// user, the day worked on and its weight, the backdrop and the default
// colour tables.
#pragma once

#include <string>

#include "velt/counter/runstate.h"
#include "velt/lib/display.h"

namespace velt::testing {

// ANNA on 12/21/93 unless told otherwise; no weight, no today's date and
// backdrop 0 unless given.
struct CounterDay {
  std::string user = "ANNA", date = "12/21/93", weight = "", today = "";
  int backdrop = 0;
};

inline void StartCounterState(CounterState& st, const CounterDay& day = {}) {
  LoadDefaultTables(st.con);
  st.UserName = day.user;
  st.CounterDate = day.date;
  st.CounterWeight = day.weight;
  st.TodayDate = day.today;
  st.BackdropNumber = day.backdrop;
}

}  // namespace velt::testing
