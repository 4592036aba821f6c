/*
 * Hands the command line to RunOnTerminal, with ToolboxMain as the program.
 */
#include "velt/terminal/terminal.h"
#include "velt/toolbox/toolbox.h"

int main(int argc, char** argv) { return velt::RunOnTerminal(argc, argv, velt::ToolboxMain); }
