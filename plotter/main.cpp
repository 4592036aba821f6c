#include "platform/terminal/terminal.h"
#include "plotter.h"

int main(int argc, char** argv) { return velt::RunOnTerminal(argc, argv, velt::PlotterMain); }
