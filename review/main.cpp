#include "platform/terminal/terminal.h"
#include "table.h"

int main(int argc, char** argv) { return velt::RunOnTerminal(argc, argv, velt::DayreviewMain); }
