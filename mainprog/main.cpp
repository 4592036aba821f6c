/*
 * Runs v302 on the terminal and returns its result.
 */
#include "velt/terminal/terminal.h"
#include "velt/mainprog/v302.h"

int main(int argc, char** argv) { return velt::RunOnTerminal(argc, argv, velt::V302Main); }
