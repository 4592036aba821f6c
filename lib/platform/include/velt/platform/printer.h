// The printer port and the print service behind it.
#pragma once

#include <string>
#include <vector>

namespace velt {

// Result of a printer write.
enum class PrinterStatus { Ok, TimeOut, Fault, OutOfPaper };

// One job for the print service: where it goes, the title the service
// lists it under, and its bytes.  When it is taken, wentTo says where, in
// words for the user: the destination named, "the default printer", or
// the printer device it was written to.
struct PrintJob {
  std::string destination;  // "" or "default": the service's default destination
  std::string title;
  std::string bytes;
  std::string wentTo;
};

class Printer {
 public:
  virtual ~Printer() = default;

  // Writes bytes to the first printer.
  virtual PrinterStatus PrinterWrite(const std::string& bytes) = 0;
  // Sends one job to a destination of the print service named in the
  // user's settings ("" or "default": the first printer).
  virtual PrinterStatus PrinterWriteTo(PrintJob& job) = 0;
  // The destinations the print service offers (none without one).
  virtual std::vector<std::string> PrintDestinations() = 0;
};

}  // namespace velt
