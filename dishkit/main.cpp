/*
 * Starts the program by handing the command line and DishkitMain to RunOnTerminal.
 */
#include "velt/dishkit/dishkit.h"
#include "velt/terminal/terminal.h"

int main(int argc, char** argv) { return velt::RunOnTerminal(argc, argv, velt::DishkitMain); }
