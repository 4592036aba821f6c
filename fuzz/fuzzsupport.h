// What every fuzz target of the suite shares: the checks that stop a run
// with a message, a private scratch directory the file readers run in
// (and the proof that nothing outside it was touched), and the splitting
// of one input into the several files or values a target needs.
//
// The targets define LLVMFuzzerTestOneInput.  Built with clang and
// -fsanitize=fuzzer they are fuzzers; built with replay_main.cpp they feed
// every file of their corpus through the same entry point in the normal
// test run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The entry point every target defines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace velt::fuzz {

// Stops the run (a finding) when the condition does not hold.
[[noreturn]] void Fail(const char* file, int line, const std::string& what);
#define FUZZ_CHECK(cond, what)                                   \
  do {                                                           \
    if (!(cond)) ::velt::fuzz::Fail(__FILE__, __LINE__, (what)); \
  } while (0)

// A private directory for one process, made under $TMPDIR (or /tmp) and
// removed at exit:
//   veltfuzz-XXXXXX/          the root, readable only by this user
//     outside.dat             a sentinel that must stay as it is
//     work/                   the current directory while a target runs
// Reset() empties work/ and enters it; Check() proves that the run left
// the root as it was (no file beside work/, the sentinel unchanged, still
// in work/) and that work/ holds only plain files with plain names.
class Scratch {
 public:
  static Scratch& Get();
  void Reset();
  void Check() const;
  // Files in work/, sorted.
  std::vector<std::string> Files() const;
  // Whether a file of that name (matched without regard to case) is there.
  bool Has(std::string_view name) const;

  void Write(const std::string& name, std::string_view bytes) const;
  std::string Read(const std::string& name) const;

 private:
  Scratch();
  std::string root_, work_;
};

// Splits an input at every "\n@@\n" into its parts; missing parts are
// empty.  The seeds of a target hold one part per file it reads.
std::vector<std::string> SplitInput(const uint8_t* data, size_t size, size_t parts);

// The lines a file holds as the file layer reads them (CR LF, lone CR or LF
// end a line; a last line without its end still counts).
std::vector<std::string> LinesOf(std::string_view bytes);

// The bytes of lines written as the file layer writes them.
std::string BytesOf(const std::vector<std::string>& lines);

// Whether the text is a file name of the current directory the file layer
// accepts, and not one starting with "." (which the file test never sees).
bool IsUserVisibleName(std::string_view name);

}  // namespace velt::fuzz
