// The food list browser on the real terminal backend, for the
// pseudo-terminal test: copies the chart named on the command line into
// its current directory and browses it until the user quits.
#include <filesystem>
#include <string>
#include <vector>

#include "velt/counter/browser.h"
#include "velt/counter/runstate.h"
#include "velt/lib/display.h"
#include "velt/lib/input.h"
#include "velt/terminal/terminal.h"

namespace {

int ProbeMain(velt::Platform& p, const std::vector<std::string>& args) {
  if (args.empty()) return 2;
  namespace fs = std::filesystem;
  fs::path chart = args[0];
  std::string name = chart.filename().string();
  fs::copy_file(chart, name, fs::copy_options::overwrite_existing);
  velt::CounterState st(p);
  st.UserName = "ANNA";
  st.CounterDate = "12/21/93";
  st.CounterWeight = "150";
  velt::LoadDefaultTables(st.con);
  velt::DetectMouse(st.con);
  velt::BrowseChart(st, name);
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return velt::RunOnTerminal(argc, argv, ProbeMain); }
