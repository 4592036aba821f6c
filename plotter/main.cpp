/*
 * Passes the graph program's entry function to the terminal runner and returns its result.
 */
#include "velt/terminal/terminal.h"
#include "velt/plotter/plotter.h"

int main(int argc, char** argv) { return velt::RunOnTerminal(argc, argv, velt::PlotterMain); }
