// The calorie counter's progress window: "Please Wait......" and the step
// being done, while the start-up, the exit and file management work on the
// files.
#pragma once

#include <string_view>

#include "velt/lib/windows.h"

namespace velt {

// Opens the window with its first step; closes it when it goes out of
// scope, if it is still the newest window.
class ProgressWindow {
 public:
  ProgressWindow(Console& con, std::string_view step);
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  // Replaces the step text (row 2).
  void Step(std::string_view step);
  // Closes the window before the end of the scope.
  void Close();

 private:
  Console& con_;
  int index_ = 0;  // its place on the window stack; 0 once closed
};

}  // namespace velt
