/*
 * Reads the clock, the local date and the free-memory figure from the system; the one state kept
 * is the clock's starting point.
 */
#include "velt/system/machine.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <string>

namespace velt::sys {

double ClockSeconds() {
  static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

CalendarDate TodaysDate() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

long AvailableKilobytes() {
  long kb = -1;
  std::ifstream in("/proc/meminfo");
  std::string name;
  long value = 0;
  std::string unit;
  while (in >> name >> value) {
    std::getline(in, unit);
    if (name == "MemAvailable:") {
      kb = value;
      break;
    }
  }
  // Without a MemAvailable line, kb is still -1 and the free physical pages are counted instead:
  // 1000 pages of 4096 bytes give 4000.
  if (kb < 0) {
    long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    kb = pages > 0 && size > 0 ? static_cast<long>(static_cast<double>(pages) * static_cast<double>(size) / 1024) : 0;
  }
  return std::clamp(kb, 0L, kMostFreeMemory);
}

}  // namespace velt::sys
