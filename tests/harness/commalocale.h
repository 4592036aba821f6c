// Runs a piece of a test with the whole process under a locale that writes
// decimals with a comma (de_DE.UTF-8, as scripts/install-deps --tests
// generates it), the way a user's terminal may set it; "C" comes back at the
// end of the scope.  Without such a locale the test fails: it could prove
// nothing.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace velt::testing {

class CommaDecimalLocale {
 public:
  CommaDecimalLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",") {
        active = true;
        return;
      }
    }
    std::setlocale(LC_ALL, "C");
    ADD_FAILURE() << "no comma-decimal locale is installed: run scripts/install-deps --tests";
  }
  ~CommaDecimalLocale() { std::setlocale(LC_ALL, "C"); }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  bool active = false;
};

}  // namespace velt::testing
