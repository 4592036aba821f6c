/*
 * Passes the review program's entry function to the terminal runner and returns its result.
 */
#include "velt/terminal/terminal.h"
#include "velt/review/table.h"

int main(int argc, char** argv) { return velt::RunOnTerminal(argc, argv, velt::DayreviewMain); }
