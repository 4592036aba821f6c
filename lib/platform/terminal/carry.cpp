#include "platform/terminal/carry.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace velt::term {

namespace {
constexpr std::size_t kCellBytes = 2 * kScreenCells;
constexpr std::size_t kHeaderBytes = kCellBytes + 3;
constexpr std::size_t kMostKeys = 256;  // more typed ahead than a keyboard buffer ever held
}  // namespace

std::string EncodeCarry(const ScreenCarry& carry) {
  std::string out;
  out.reserve(kHeaderBytes + carry.keys.size());
  for (const Cell& c : carry.cells) {
    out += static_cast<char>(c.ch);
    out += static_cast<char>(c.attr);
  }
  out += static_cast<char>(carry.cursorRow);
  out += static_cast<char>(carry.cursorCol);
  out += static_cast<char>(carry.cursorVisible ? 1 : 0);
  out += carry.keys.substr(0, kMostKeys);
  return out;
}

bool DecodeCarry(std::string_view bytes, ScreenCarry& carry) {
  if (bytes.size() < kCellBytes) return false;
  ScreenCarry c;
  for (std::size_t i = 0; i < c.cells.size(); ++i) {
    c.cells[i].ch = static_cast<std::uint8_t>(bytes[2 * i]);
    c.cells[i].attr = static_cast<std::uint8_t>(bytes[2 * i + 1]);
  }
  if (bytes.size() >= kHeaderBytes) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    int row = byte(kCellBytes), col = byte(kCellBytes + 1);
    if (row >= 1 && row <= kScreenRows) c.cursorRow = row;
    if (col >= 1 && col <= kScreenCols) c.cursorCol = col;
    c.cursorVisible = byte(kCellBytes + 2) != 0;
    c.keys = std::string(bytes.substr(kHeaderBytes, kMostKeys));
  }
  carry = std::move(c);
  return true;
}

std::vector<std::string> SplitKeyCodes(std::string_view keys) {
  std::vector<std::string> codes;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '\0') {
      if (i + 1 >= keys.size()) break;  // an extended code cut short
      codes.emplace_back(keys.substr(i, 2));
      ++i;
    } else {
      codes.emplace_back(keys.substr(i, 1));
    }
  }
  return codes;
}

int HandCarryOn(const ScreenCarry& carry) {
  int fd = memfd_create("veltram-screen", 0);  // no MFD_CLOEXEC: it must survive exec
  if (fd < 0) return -1;
  std::string bytes = EncodeCarry(carry);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  if (setenv(kScreenFdVariable, std::to_string(fd).c_str(), 1) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool TakeCarry(ScreenCarry& carry) {
  const char* text = std::getenv(kScreenFdVariable);
  if (text == nullptr) return false;
  char* end = nullptr;
  long fd = std::strtol(text, &end, 10);
  bool numeric = end != text && *end == '\0' && fd > 2 && fd < 65536;
  unsetenv(kScreenFdVariable);
  if (!numeric) return false;
  int f = static_cast<int>(fd);
  // Only an in-memory (regular) file is taken: a stale number that now
  // names a terminal or a pipe is left alone.
  struct stat st {};
  if (fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::string bytes;
  char buf[4096];
  off_t at = 0;
  while (bytes.size() < kHeaderBytes + kMostKeys) {
    ssize_t n = pread(f, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
  close(f);
  return DecodeCarry(bytes, carry);
}

}  // namespace velt::term
