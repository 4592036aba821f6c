// The printer port of the machine: the system's print service, or else
// the first printer device.
#pragma once

#include <string>

#include "velt/platform/printer.h"

namespace velt::sys {

// Sends the bytes as one raw job to the print service ("lp -o raw", the
// bytes on its standard input, no shell): to the destination named, or,
// for "" or "default", to the service's default destination.  Without a
// print service, or when it takes no job for its default destination, the
// bytes go to the first writable printer device ("/dev/usb/lp0", then
// "/dev/lp0").  A job no one took is a fault.
PrinterStatus WriteToPrinter(const std::string& bytes, const std::string& destination = "");
// The same for a job with a title ("lp -t"); when it is taken, job.wentTo
// is the destination, "the default printer" or the device written to.
PrinterStatus WriteToPrinter(PrintJob& job);

}  // namespace velt::sys
