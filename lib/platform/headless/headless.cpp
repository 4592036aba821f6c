#include "velt/headless/headless.h"

#include <algorithm>
#include <cctype>

namespace velt {

HeadlessPlatform::HeadlessPlatform() {
  for (Cell& c : cells_) c = Cell{' ', 7};
}

void HeadlessPlatform::PushKeyCode(const std::string& code) {
  Event e;
  e.kind = Event::Kind::Key;
  e.code = code;
  script_.push_back(std::move(e));
}

void HeadlessPlatform::PushMouse(const MouseReading& reading) {
  Event e;
  e.kind = Event::Kind::Mouse;
  e.mouse = reading;
  script_.push_back(std::move(e));
}

void HeadlessPlatform::PushCheck(std::function<void()> check) {
  Event e;
  e.kind = Event::Kind::Check;
  e.check = std::move(check);
  script_.push_back(std::move(e));
}

int HeadlessPlatform::PendingChecks() const {
  return static_cast<int>(
      std::count_if(script_.begin(), script_.end(), [](const Event& e) { return e.kind == Event::Kind::Check; }));
}

void HeadlessPlatform::DropChecks() {
  std::erase_if(script_, [](const Event& e) { return e.kind == Event::Kind::Check; });
}

// Checks at the head of the script run as soon as the program waits.
void HeadlessPlatform::RunChecks() {
  while (!script_.empty() && script_.front().kind == Event::Kind::Check) {
    auto check = std::move(script_.front().check);
    script_.pop_front();
    if (check) check();
  }
}

bool HeadlessPlatform::KeyWaiting() {
  RunChecks();
  // A mouse event nobody reads (no mouse, or a loop that polls only the
  // keyboard) is dropped rather than left to block the script.
  while (!script_.empty() && script_.front().kind == Event::Kind::Mouse &&
         (!mousePresent || ++unreadMousePolls_ > 100)) {
    unreadMousePolls_ = 0;
    script_.pop_front();
    RunChecks();
  }
  if (script_.empty()) return true;  // the fallback key
  bool key = script_.front().kind == Event::Kind::Key;
  pollArmed_ = !key;
  return key;
}

std::string HeadlessPlatform::ReadKeyCode() {
  RunChecks();
  // A program that reads a key while mouse events stand first skips them:
  // the keyboard does not wait for the mouse.
  while (!script_.empty() && script_.front().kind == Event::Kind::Mouse) {
    pointer_ = script_.front().mouse;
    script_.pop_front();
    RunChecks();
  }
  if (script_.empty()) {
    if (++fallbacksGiven_ > fallbackAllowance) throw ScriptExhausted();
    return fallbackKey;
  }
  std::string code = script_.front().code;
  script_.pop_front();
  return code;
}

MouseReading HeadlessPlatform::ReadMouse() {
  RunChecks();
  // A scripted mouse event is what a program sees while it polls for
  // input; a read outside that loop (after a click) sees the buttons
  // released and the pointer where it stands.
  if (pollArmed_ && !script_.empty() && script_.front().kind == Event::Kind::Mouse) {
    pollArmed_ = false;
    unreadMousePolls_ = 0;
    pointer_ = script_.front().mouse;
    script_.pop_front();
    return pointer_;
  }
  MouseReading still = pointer_;
  still.buttons = 0;
  return still;
}

void HeadlessPlatform::ParkMouse(int row, int col) {
  pointer_.row = row;
  pointer_.col = col;
  pointer_.buttons = 0;
}

void HeadlessPlatform::Pause(double seconds) {
  if (seconds > 0) {
    clock_ += seconds;
    pausedSeconds += seconds;
  }
}

bool HeadlessPlatform::ProgramFound(const std::string& fileName) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  auto listed = [&](const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& p) { return lower(p) == lower(fileName); });
  };
  if (IsSuiteProgram(fileName)) return !listed(missingPrograms);
  return listed(outsidePrograms);
}

void HeadlessPlatform::DoStartProgram(const std::string& fileName) {
  started.push_back(fileName);
  throw ProgramSwitch{fileName};
}

PrinterStatus HeadlessPlatform::PrinterWrite(const std::string& bytes) {
  if (printerStatus == PrinterStatus::Ok) printed.push_back(bytes);
  return printerStatus;
}

PrinterStatus HeadlessPlatform::PrinterWriteTo(PrintJob& job) {
  if (printerPort) return printerPort(job);
  if (printerStatus == PrinterStatus::Ok) {
    printedTo.push_back(job.destination);
    printedTitles.push_back(job.title);
    job.wentTo = job.destination.empty() || job.destination == "default" ? "the default printer" : job.destination;
  }
  return PrinterWrite(job.bytes);
}

}  // namespace velt
