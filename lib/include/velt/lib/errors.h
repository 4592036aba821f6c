// The error screen that ends a program after any unexpected failure, the
// file test every program uses, and the "File not Found..." window.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace velt {

struct Console;

// An unexpected failure with its number from the error table and the
// position where it happened (0 where none is known).
struct VeltError : std::runtime_error {
  VeltError(int errorNumber, const std::string& what, int where = 0)
      : std::runtime_error(what), number(errorNumber), position(where) {}
  int number;
  int position;
};

// The message of the error table for a number, "" when it has none.
const char* ErrorMessage(int number);

// The error number a C++ failure stands for (a VeltError's own number, 7
// for a bad allocation, 9 for an index out of range, 51 otherwise).
int ErrorNumberOf(const std::exception& e);
int ErrorPositionOf(const std::exception& e);

// flag := 1 when the file exists and holds at least one line.  The name
// loses every blank and tab (the caller's text is changed).  An empty file
// is deleted and counts as missing.
bool FileExists(std::string& name);
bool FileExists(const char* name);
void DeleteIfExists(std::string name);

void ShowFileNotFound(Console& con, const std::string& name);

// Shows "Error # n in line p." with the table's message and waits for a
// key.  The caller then ends its program (or starts "v302.exe").
void ErrorScreen(Console& con, int number, int position);

}  // namespace velt
