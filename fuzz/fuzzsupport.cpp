/*
 * Builds one private directory tree per process and turns a failed condition into a printed
 * message and an abort. The first Scratch::Get() makes the tree, writes the sentinel and registers
 * the exit clean-up. A target then calls Reset(), puts its input files in place with Write(), runs
 * the code under test and ends with Check(). Reset() and Write() change the directory without
 * going through the file layer, so both make it forget the names it keeps. LinesOf and BytesOf
 * state the line rules a second time, apart from the file layer, so that targets can compare the
 * two.
 */
#include "fuzzsupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "velt/lib/files.h"

namespace velt::fuzz {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSentinel = "outside.dat";
constexpr const char* kSentinelText = "a file outside the scratch directory\r\n";
constexpr std::string_view kPartSeparator = "\n@@\n";

// The backslash is escaped too, so a printed \x0E always stands for the byte 0Eh and not for four
// typed characters.
std::string Printable(std::string_view s) {
  std::string out;
  // Unsigned, so that FEh prints as \xFE; a negative char would widen to FFFFFFFE and be cut short
  // by the buffer.
  for (unsigned char c : s) {
    if ((c >= 32 && c < 127 && c != '\\') || c == '\n') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

// Hidden names and subdirectories are included. A directory that cannot be opened gives an empty
// list.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
  }
  // readdir promises no order, and Check() compares a whole list with a fixed one.
  std::sort(names.begin(), names.end());
  return names;
}

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// Takes an error code because it runs at exit, where an escaping exception would end the process.
void RemoveRoot(const std::string& root) {
  std::error_code ec;
  fs::remove_all(root, ec);
}

// An atexit handler takes no argument, so the constructor leaves the root's path here for it.
std::string g_rootForExit;
void RemoveAtExit() {
  if (!g_rootForExit.empty()) {
    std::error_code ec;
    fs::current_path("/", ec);
    RemoveRoot(g_rootForExit);
  }
}

}  // namespace

// abort() skips the atexit handlers, so the scratch tree of a failed run stays on disk.
[[noreturn]] void Fail(const char* file, int line, const std::string& what) {
  std::fprintf(stderr, "\n==== fuzz check failed at %s:%d\n%s\n", file, line, Printable(what).c_str());
  std::fflush(stderr);
  std::abort();
}

Scratch& Scratch::Get() {
  static Scratch s;
  return s;
}

Scratch::Scratch() {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  std::string templ = base + "/veltfuzz-XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs a writable buffer with its own ending
  // NUL.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  root_ = buf.data();
  work_ = root_ + "/work";
  if (::mkdir(work_.c_str(), 0700) != 0) {
    std::perror("mkdir");
    std::abort();
  }
  std::ofstream(root_ + "/" + kSentinel, std::ios::binary) << kSentinelText;
  g_rootForExit = root_;
  std::atexit(RemoveAtExit);
  Reset();
}

void Scratch::Reset() {
  if (::chdir(work_.c_str()) != 0) {
    // A run may have removed or replaced work/ itself: that is a finding
    // of its own, reported by Check(); start again with a fresh one.
    std::error_code ec;
    // Also removes a plain file standing under the name work, which would make the mkdir fail.
    fs::remove_all(work_, ec);
    ::mkdir(work_.c_str(), 0700);
    if (::chdir(work_.c_str()) != 0) Fail(__FILE__, __LINE__, "cannot enter " + work_);
  }
  for (const std::string& n : Entries(work_)) {
    std::error_code ec;
    // A symbolic link is removed itself; what it points to stays.
    fs::remove_all(work_ + "/" + n, ec);
  }
  // Emptied and written behind the file layer's back, all in one tick of
  // the clock at times: its kept names are read again.
  velt::ForgetDirectoryNames();
}

void Scratch::Check() const {
  char cwd[4096];
  FUZZ_CHECK(::getcwd(cwd, sizeof cwd) != nullptr && work_ == cwd,
             "the current directory changed to " + std::string(cwd));
  std::vector<std::string> outside = Entries(root_);
  // The expected names stand in sorted order, as Entries() returns them.
  FUZZ_CHECK(outside == (std::vector<std::string>{kSentinel, "work"}),
             "a file outside the scratch directory was made or removed");
  std::ifstream in(root_ + "/" + kSentinel, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FUZZ_CHECK(text == kSentinelText, "the file outside the scratch directory was changed");
  struct stat st;
  // lstat does not follow links, so a link to a directory in place of work/ fails here, as a link
  // to a file does in the loop below.
  FUZZ_CHECK(::lstat(work_.c_str(), &st) == 0 && S_ISDIR(st.st_mode), "the scratch directory was replaced");
  for (const std::string& n : Entries(work_)) {
    std::string path = work_ + "/" + n;
    FUZZ_CHECK(::lstat(path.c_str(), &st) == 0, "a file vanished while listed: " + n);
    FUZZ_CHECK(S_ISREG(st.st_mode), "not a plain file in the scratch directory: " + n);
    FUZZ_CHECK(IsUserVisibleName(n), "a scratch or hidden file was left behind: " + n);
  }
}

std::vector<std::string> Scratch::Files() const { return Entries(work_); }

bool Scratch::Has(std::string_view name) const {
  std::string wanted = Upper(name);
  for (const std::string& n : Entries(work_))
    if (Upper(n) == wanted) return true;
  return false;
}

// Empty bytes still make a file, of length 0, which is how a target tests the handling of empty
// files.
void Scratch::Write(const std::string& name, std::string_view bytes) const {
  velt::ForgetDirectoryNames();  // written behind the file layer's back
  std::ofstream out(work_ + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(out.good(), "cannot write the input file " + name);
}

// Unlike Has(), takes the name as given, without folding case. A file that cannot be opened reads
// as empty text.
std::string Scratch::Read(const std::string& name) const {
  std::ifstream in(work_ + "/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Cutting stops one short of the wanted number, so the last part keeps any further separators:
// with parts = 2, "a\n@@\nb\n@@\nc" gives "a" and "b\n@@\nc".
std::vector<std::string> SplitInput(const uint8_t* data, size_t size, size_t parts) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> out;
  while (out.size() + 1 < parts) {
    size_t at = all.find(kPartSeparator);
    if (at == std::string_view::npos) break;
    out.emplace_back(all.substr(0, at));
    all.remove_prefix(at + kPartSeparator.size());
  }
  out.emplace_back(all);
  out.resize(parts);
  return out;
}

// "a\r\nb\n\rc" gives "a", "b", "" and "c": CR LF is one end, but LF CR is two.
std::vector<std::string> LinesOf(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      continue;
    }
    current += c;
  }
  // Text that ends with a line end gets no extra empty line: "a\r\n" is one line, and no bytes are
  // no lines.
  if (!current.empty()) lines.push_back(current);
  return lines;
}

std::string BytesOf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

bool IsUserVisibleName(std::string_view name) {
  if (name.empty() || name[0] == '.') return false;
  // A slash would lead out of the directory, and a NUL would cut the name short in a system call.
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace velt::fuzz
