// A small program on the real terminal backend for the pseudo-terminal
// tests: it writes what the backend gives it (key codes, mouse readings,
// pause lengths) to "probe.log" in its current directory.
//   probe keys       every key code read, until "q"
//   probe mouse      mouse readings that change, "p" parks again, "q" ends
//   probe pause      pauses 0.6 s, then the keys typed during the pause
//   probe terminate  ends through std::terminate
//   probe locale     the number locale and a number written by printf
#include <clocale>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "velt/terminal/terminal.h"

namespace {

std::string Hex(const std::string& code) {
  std::string s;
  char buf[4];
  for (unsigned char b : code) {
    std::snprintf(buf, sizeof buf, "%02x", b);
    if (!s.empty()) s += ' ';
    s += buf;
  }
  return s;
}

int ProbeMain(velt::Platform& p, const std::vector<std::string>& args) {
  std::string mode = args.empty() ? "keys" : args[0];
  std::ofstream log("probe.log");
  log << "ready " << (p.MousePresent() ? "mouse" : "nomouse") << std::endl;
  if (mode == "keys") {
    for (;;) {
      while (!p.KeyWaiting()) {
      }
      std::string code = p.ReadKeyCode();
      log << "key " << Hex(code) << std::endl;
      if (code == "q") return 0;
    }
  }
  if (mode == "mouse") {
    p.ParkMouse(10, 40);
    velt::MouseReading last;
    for (;;) {
      if (p.KeyWaiting()) {
        std::string code = p.ReadKeyCode();
        log << "key " << Hex(code) << std::endl;
        if (code == "q") return 0;
        if (code == "p") p.ParkMouse(10, 40);
        continue;
      }
      velt::MouseReading m = p.ReadMouse();
      if (m.buttons != last.buttons || m.row != last.row || m.col != last.col) {
        log << "mouse " << m.buttons << ' ' << m.row << ' ' << m.col << std::endl;
        last = m;
      }
    }
  }
  if (mode == "pause") {
    double before = p.Now();
    p.Pause(0.6);
    log << "paused " << static_cast<int>((p.Now() - before) * 1000) << std::endl;
    while (p.KeyWaiting()) log << "key " << Hex(p.ReadKeyCode()) << std::endl;
    return 0;
  }
  if (mode == "terminate") std::terminate();
  if (mode == "locale") {
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    char half[16];
    std::snprintf(half, sizeof half, "%.1f", 0.5);
    log << "numeric " << (numeric != nullptr ? numeric : "?") << ' ' << half << std::endl;
    return 0;
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) { return velt::RunOnTerminal(argc, argv, ProbeMain); }
