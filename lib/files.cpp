#include "files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "errors.h"
#include "input.h"
#include "text.h"

namespace velt {

namespace {

long faultCountdown = -1;

// Counts one low-level write or rename towards an injected fault.
bool FaultNow() {
  if (faultCountdown < 0) return false;
  if (faultCountdown == 0) {
    faultCountdown = -1;
    return true;
  }
  --faultCountdown;
  return false;
}

// A file descriptor that is closed on every path.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int Release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

void WriteAll(int fd, const std::string& bytes, const std::string& name) {
  if (FaultNow()) ThrowFileError(ENOSPC, name);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, name);
    }
    done += static_cast<size_t>(n);
  }
}

void SyncDirectory() {
  int d = ::open(".", O_RDONLY | O_DIRECTORY);
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string bytes;
  size_t total = 0;
  for (const auto& l : lines) total += l.size() + 2;
  bytes.reserve(total);
  for (const auto& l : lines) {
    bytes += l;
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace

void InjectFileFault(long writesBeforeFault) { faultCountdown = writesBeforeFault; }

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

[[noreturn]] void ThrowFileError(int err, const std::string& name) {
  int number = 75;  // Path/File access error
  switch (err) {
    case ENOENT: number = 53; break;
    case ENOSPC: case EDQUOT: case EFBIG: number = 61; break;
    case EACCES: case EPERM: case EROFS: number = 70; break;
    case EIO: number = 57; break;
    case EMFILE: case ENFILE: number = 67; break;
    case ENAMETOOLONG: case EINVAL: number = 64; break;
    case EEXIST: number = 58; break;
    case ENOTDIR: number = 76; break;
    case EXDEV: number = 74; break;
    case ENOMEM: number = 7; break;
    default: break;
  }
  throw VeltError(number, name + ": " + std::strerror(err));
}

std::string DiskName(const std::string& name) {
  if (!IsPlainFileName(name)) throw VeltError(64, "bad file name: " + name);
  struct stat st;
  if (::lstat(name.c_str(), &st) == 0) return name;
  std::string wanted = UpperCase(name);
  std::string found;
  if (DIR* dir = ::opendir(".")) {
    while (dirent* e = ::readdir(dir)) {
      std::string entry = e->d_name;
      if (UpperCase(entry) == wanted && (found.empty() || entry < found)) found = entry;
    }
    ::closedir(dir);
  }
  return found.empty() ? name : found;
}

std::string UserFileStem(const std::string& userName) {
  std::string stem = UpperCase(CleanText(userName, 2));
  for (char& c : stem)
    if (c == '/' || c == '\0') c = '_';
  if (!stem.empty() && stem[0] == '.') stem[0] = '_';
  return stem;
}

std::string PerUserFileName(const std::string& userName, std::string_view extension) {
  return UserFileStem(userName) + std::string(extension);
}

long FileSize(const std::string& name) {
  if (!IsPlainFileName(name)) return -1;
  struct stat st;
  if (::stat(DiskName(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long>(st.st_size);
}

std::vector<std::string> ReadLines(const std::string& name, size_t maxLines) {
  std::string disk = DiskName(name);
  Fd fd(::open(disk.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.fd < 0) ThrowFileError(errno, name);
  std::vector<std::string> lines;
  std::string current;
  bool pendingCr = false;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, name);
    }
    if (n == 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      char c = buf[i];
      if (pendingCr) {
        pendingCr = false;
        if (c == '\n') continue;  // CR LF
      }
      if (c == '\r' || c == '\n') {
        lines.push_back(std::move(current));
        current.clear();
        if (lines.size() >= maxLines) return lines;
        if (c == '\r') pendingCr = true;
        continue;
      }
      current += c;
    }
  }
  // A torn last line (no line end) still counts.
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

void ReplaceFileLines(const std::string& name, const std::vector<std::string>& lines) {
  ReplaceFileBytes(name, JoinLines(lines));
}

void ReplaceFileBytes(const std::string& name, const std::string& bytes) {
  std::string disk = DiskName(name);
  std::string scratch = "." + disk + ".new";
  Fd fd(::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.fd < 0) ThrowFileError(errno, name);
  try {
    WriteAll(fd.fd, bytes, name);
    if (::fsync(fd.fd) != 0) ThrowFileError(errno, name);
    if (::close(fd.Release()) != 0) ThrowFileError(errno, name);
    if (FaultNow()) ThrowFileError(ENOSPC, name);
    if (::rename(scratch.c_str(), disk.c_str()) != 0) ThrowFileError(errno, name);
  } catch (...) {
    ::unlink(scratch.c_str());
    throw;
  }
  SyncDirectory();
}

bool CreateFileBytes(const std::string& name, const std::string& bytes) {
  std::string disk = DiskName(name);
  if (disk != name || FileSize(name) >= 0) return false;  // there in another spelling, or there
  std::string scratch = "." + name + ".new";
  Fd fd(::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.fd < 0) ThrowFileError(errno, name);
  bool made = false;
  try {
    WriteAll(fd.fd, bytes, name);
    if (::fsync(fd.fd) != 0) ThrowFileError(errno, name);
    if (::close(fd.Release()) != 0) ThrowFileError(errno, name);
    if (FaultNow()) ThrowFileError(ENOSPC, name);
    // A hard link never replaces a file that is there.
    if (::link(scratch.c_str(), name.c_str()) == 0) made = true;
    else if (errno != EEXIST) ThrowFileError(errno, name);
  } catch (...) {
    ::unlink(scratch.c_str());
    throw;
  }
  ::unlink(scratch.c_str());
  SyncDirectory();
  return made;
}

std::string ReadBytes(const std::string& name) {
  std::string disk = DiskName(name);
  Fd fd(::open(disk.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.fd < 0) ThrowFileError(errno, name);
  std::string bytes;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, name);
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  return bytes;
}

std::vector<std::string> ListFiles() {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(".")) {
    while (dirent* e = ::readdir(dir)) {
      std::string entry = e->d_name;
      struct stat st;
      if (IsPlainFileName(entry) && ::stat(entry.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(entry);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void AppendLines(const std::string& name, const std::vector<std::string>& lines) {
  std::string disk = DiskName(name);
  Fd fd(::open(disk.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  if (fd.fd < 0) ThrowFileError(errno, name);
  WriteAll(fd.fd, JoinLines(lines), name);
  if (::fsync(fd.fd) != 0) ThrowFileError(errno, name);
  if (::close(fd.Release()) != 0) ThrowFileError(errno, name);
  SyncDirectory();
}

void RenameFile(const std::string& from, const std::string& to) {
  std::string src = DiskName(from);
  std::string dst = DiskName(to);
  if (FaultNow()) ThrowFileError(ENOSPC, to);
  if (::rename(src.c_str(), dst.c_str()) != 0) ThrowFileError(errno, from);
  SyncDirectory();
}

void RemoveFile(const std::string& name) {
  if (!IsPlainFileName(name)) return;
  std::string disk = DiskName(name);
  if (::unlink(disk.c_str()) != 0 && errno != ENOENT) ThrowFileError(errno, name);
}

}  // namespace velt
