/*
 * Runs OnboardMain through the terminal runner, whose result becomes the exit status.
 */
#include "onboard.h"
#include "platform/terminal/terminal.h"

int main(int argc, char** argv) { return velt::RunOnTerminal(argc, argv, velt::OnboardMain); }
