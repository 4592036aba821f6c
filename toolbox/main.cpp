#include "platform/terminal/terminal.h"
#include "toolbox.h"

int main(int argc, char** argv) { return velt::RunOnTerminal(argc, argv, velt::ToolboxMain); }
