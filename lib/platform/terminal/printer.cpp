#include "platform/terminal/printer.h"

namespace velt::term {

// There is no parallel port on this machine: every write times out, as on
// a port with no printer attached.
PrinterStatus WriteToPrinter(const std::string&) { return PrinterStatus::TimeOut; }

}  // namespace velt::term
