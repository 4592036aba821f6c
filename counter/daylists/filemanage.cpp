#include "filemanage.h"

namespace velt {

// File management is not built yet: the menu entry comes straight back.
void FileManagement(CounterState&) {}

}  // namespace velt
