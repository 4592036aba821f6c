#include "platform/terminal/terminal.h"
#include "v302.h"

int main(int argc, char** argv) { return velt::RunOnTerminal(argc, argv, velt::V302Main); }
