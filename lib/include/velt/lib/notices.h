// Small windows the utilities and the personal data screens share: a
// notice that waits for a key, a yes/no question, a help window, and a
// field whose entry is checked before it replaces the old value.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "velt/platform/display.h"

namespace velt {

struct Console;

// A notice, question or help window shows at most this many lines, the
// screen's height within the window's frame and a row above and below it;
// a caller with more says how many it leaves out.
inline constexpr std::size_t kNoticeMostLines = kScreenRows - 4;

// A window centred on the screen holding the lines; waits for a key (a
// mouse button counts) and closes.
void ShowNotice(Console& con, const std::vector<std::string>& lines);

// The lines and "[ Y = yes   N = no ]"; true only for Y.  N, Esc or the
// right button say no; other keys are ignored.
bool AskYesNo(Console& con, const std::vector<std::string>& lines);

// F1: a help window with a caption, closed by any key.
void ShowHelp(Console& con, const std::string& title, const std::vector<std::string>& lines);

// What a check says of an entry: "" when it can be stored, otherwise the
// message that refuses it.
using EntryCheck = std::function<std::string(const std::string& entry)>;

enum class FieldEdit { Stored, Refused, Escaped };

// Edits value in a field of maxLen characters at (row, col), in the
// current text colours.  Enter with an entry the check accepts replaces
// value (leading and trailing blanks dropped); an entry it refuses shows
// the message and keeps the old value; Esc keeps it too.  The field shows
// the value after.
FieldEdit EditCheckedField(Console& con, int row, int col, int maxLen, std::string& value, const EntryCheck& check);

}  // namespace velt
