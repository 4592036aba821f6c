// The daily sums: food calories, protein, carbohydrate, fat, cholesterol,
// sodium, potassium, dietary fibre and exercise calories of the working
// list file, the exercise calories weighted by the day's body weight.
#pragma once

#include <string_view>

#include "velt/counter/runstate.h"

namespace velt {

// How far the exercise weighting follows the day's weight either way from
// kBaseWeight.
inline constexpr int kWeightSpan = 40;

// Empties the nine sums.
void ClearSums(CounterState& st);

// Adds up the list entries of the working list file.  silent = 0 is the
// shown form: it shows the sums window (or the no-items window when there
// is no working list file for CounterDate) and clears the sums again.  Any
// other value is the silent form: the sums stay set for the caller, empty
// when there is no working list file.
void ComputeDaySums(CounterState& st, int silent);

// W of the exercise weighting for a day's weight text: 150 when the text
// is empty or "0", otherwise 150 + d with d = weight - 150 rounded to the
// nearest whole number (halves to the even one), d held to -40..40.
int ExerciseWeight(std::string_view weightText);

// The sums window of the shown form (waits for a key) and the window that
// says the day has no items.
void ShowSumsWindow(CounterState& st);
void ShowNoItemsWindow(Console& con);

}  // namespace velt
