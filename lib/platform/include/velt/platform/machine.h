// The machine's own facts: the clock, a pause, today's date and the
// free-memory figure.
#pragma once

#include <stdexcept>
#include <string>

namespace velt {

struct CalendarDate {
  int year = 1993;
  int month = 1;
  int day = 1;
};

// A failure of the machine the program cannot go on from, with the number
// of the error it stands for (53: a program file that cannot be started).
struct MachineError : std::runtime_error {
  MachineError(int errorNumber, const std::string& what) : std::runtime_error(what), number(errorNumber) {}
  int number;
};

class Machine {
 public:
  virtual ~Machine() = default;

  virtual double Now() = 0;  // seconds
  virtual void Pause(double seconds) = 0;
  virtual CalendarDate Today() = 0;
  virtual long FreeMemory() = 0;
};

}  // namespace velt
