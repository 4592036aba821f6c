// The printer port of the machine.
#pragma once

#include <string>

#include "platform/platform.h"

namespace velt::term {

// Writes bytes to the first printer and tells how it went.
PrinterStatus WriteToPrinter(const std::string& bytes);

}  // namespace velt::term
