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
long faultBytesWritten = 0;

// Counts one low-level write, rename or removal towards an injected fault.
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
  bool fault = FaultNow();
  size_t end = bytes.size();
  if (fault) end = std::min(end, static_cast<size_t>(std::max(0L, faultBytesWritten)));
  size_t done = 0;
  while (done < end) {
    ssize_t n = ::write(fd, bytes.data() + done, end - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, name);
    }
    done += static_cast<size_t>(n);
  }
  if (fault) ThrowFileError(ENOSPC, name);
}

// Files the suite creates hold a user's health data: only the user may
// read them, whatever the umask.
constexpr mode_t kPrivateMode = 0600;
// Hops followed through a chain of links before giving up (as the kernel).
constexpr int kMaxLinkHops = 40;

void SyncDirectory(const std::string& dir) {
  int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

[[noreturn]] void TooBigToRead(const std::string& name) {
  throw VeltError(7, name + ": larger than " + std::to_string(kMaxFileBytes) + " bytes");
}

// The file a write of `disk` lands in.  A data file the user has made a
// link (into a synced folder, say) stays a link: the write goes to the
// file at the end of the link chain, whether or not it exists yet, and
// to nothing else.  Only a plain file is ever written or replaced: never a
// folder, a device or a pipe, whether named or linked.
std::string WriteTarget(const std::string& disk) {
  std::string path = disk;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return path;
    if (!S_ISLNK(st.st_mode)) {
      if (!S_ISREG(st.st_mode)) throw VeltError(75, disk + ": not a plain file");
      return path;
    }
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0) ThrowFileError(errno, disk);
    if (n == 0 || static_cast<size_t>(n) >= link.size()) ThrowFileError(ENAMETOOLONG, disk);
    link.resize(static_cast<size_t>(n));
    path = link[0] == '/' ? link : DirectoryOf(path) + "/" + link;
  }
  ThrowFileError(ELOOP, disk);
}

// A file that replaces another takes over its mode and, where the system
// lets it, its owner and group.
void KeepOwnerAndMode(int fd, const struct stat& old) {
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Not allowed to give the file away: it stays the user's own.
    }
  if (::fchmod(fd, old.st_mode & 07777) != 0) ThrowFileError(errno, "mode");
}

void KeepOwnerAndMode(const char* path, const struct stat& old) {
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
    if (::lchown(path, old.st_uid, old.st_gid) != 0) {
      // As above: the file stays the user's own.
    }
  if (::chmod(path, old.st_mode & 07777) != 0) ThrowFileError(errno, path);
}

std::string ReadBytes(const std::string& disk, const std::string& name) {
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
    if (n == 0) return bytes;
    bytes.append(buf, static_cast<size_t>(n));
    if (static_cast<long>(bytes.size()) > kMaxFileBytes) TooBigToRead(name);
  }
}

// The scratch copy a new or replacing file is written under before it
// takes its place: "." + the file's name + "." + six letters and digits
// that mkstemp picks.
constexpr std::size_t kScratchTail = 6;
std::string ScratchTemplate(const std::string& dirPrefix, const std::string& base) {
  return dirPrefix + "." + base + "." + std::string(kScratchTail, 'X');
}

// Whether a write waits until its bytes are on the disk.  Only a file the
// suite can make again at any time (a search result, the hand-over file)
// is not synced.
enum class Sync { kDurable, kScratch };

// Puts the new file in the place of `target` in one step, by exchanging
// the two names: false where `target` is not there or the file system
// cannot exchange names.  A file renamed over another is written out by
// some file systems there and then (ext4 does, to spare a crash an empty
// file); that costs a switch between programs a tenth of a millisecond,
// for a file the suite can make again at any time.  An exchange is not
// such a replace, and the name still never stands empty.
bool SwapInPlace(const std::string& scratch, const std::string& target) {
  return ::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
}

// Writes the bytes into a new file beside `target` and renames it over
// `target` in one step.  The new file has a name no file had (created with
// O_EXCL, so no link planted there is ever followed); it takes the old
// file's mode and owner, or is private when there was none.
void ReplaceFileBytes(const std::string& target, const std::string& bytes, const std::string& name,
                      Sync sync = Sync::kDurable) {
  std::string dir = DirectoryOf(target);
  std::string base = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
  std::string scratch = ScratchTemplate(dir == "." ? std::string() : dir + "/", base);
  Fd fd(::mkostemp(scratch.data(), O_CLOEXEC));
  if (fd.fd < 0) ThrowFileError(errno, name);
  try {
    struct stat old;
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
      KeepOwnerAndMode(fd.fd, old);
    else if (::fchmod(fd.fd, kPrivateMode) != 0)
      ThrowFileError(errno, name);
    WriteAll(fd.fd, bytes, name);
    if (sync == Sync::kDurable && ::fsync(fd.fd) != 0) ThrowFileError(errno, name);
    if (::close(fd.Release()) != 0) ThrowFileError(errno, name);
    if (FaultNow()) ThrowFileError(ENOSPC, name);
    if (sync == Sync::kScratch && SwapInPlace(scratch, target)) {
      // The scratch name now holds the old bytes.
      ::unlink(scratch.c_str());
      return;
    }
    if (::rename(scratch.c_str(), target.c_str()) != 0) ThrowFileError(errno, name);
  } catch (...) {
    ::unlink(scratch.c_str());
    throw;
  }
  if (sync == Sync::kDurable) SyncDirectory(dir);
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

void InjectFileFault(long writesBeforeFault, long bytesWritten) {
  faultCountdown = writesBeforeFault;
  faultBytesWritten = bytesWritten;
}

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
  struct stat st;
  if (::fstat(fd.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kMaxFileBytes) TooBigToRead(name);
  std::vector<std::string> lines;
  std::string current;
  bool pendingCr = false;
  long total = 0;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, name);
    }
    if (n == 0) break;
    total += n;
    if (total > kMaxFileBytes) TooBigToRead(name);  // it grew while being read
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
  ReplaceFileBytes(WriteTarget(DiskName(name)), JoinLines(lines), name);
}

void ReplaceScratchFileLines(const std::string& name, const std::vector<std::string>& lines) {
  ReplaceFileBytes(WriteTarget(DiskName(name)), JoinLines(lines), name, Sync::kScratch);
}

void ReplaceFileBytes(const std::string& name, const std::string& bytes) {
  ReplaceFileBytes(WriteTarget(DiskName(name)), bytes, name);
}

namespace {

bool CreateNewFile(const std::string& name, const std::string& bytes, Sync sync) {
  std::string disk = DiskName(name);
  struct stat st;
  // There in another spelling, or there (a dangling link counts too).
  if (disk != name || ::lstat(name.c_str(), &st) == 0) return false;
  std::string scratch = ScratchTemplate("", name);
  Fd fd(::mkostemp(scratch.data(), O_CLOEXEC));
  if (fd.fd < 0) ThrowFileError(errno, name);
  bool made = false;
  try {
    if (::fchmod(fd.fd, kPrivateMode) != 0) ThrowFileError(errno, name);
    WriteAll(fd.fd, bytes, name);
    if (sync == Sync::kDurable && ::fsync(fd.fd) != 0) ThrowFileError(errno, name);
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
  if (sync == Sync::kDurable) SyncDirectory(".");
  return made;
}

}  // namespace

bool CreateFileBytes(const std::string& name, const std::string& bytes) {
  return CreateNewFile(name, bytes, Sync::kDurable);
}

bool CreateScratchFileBytes(const std::string& name, const std::string& bytes) {
  return CreateNewFile(name, bytes, Sync::kScratch);
}

std::string ReadBytes(const std::string& name) { return ReadBytes(DiskName(name), name); }

bool IsLeftScratchName(const std::string& name) {
  // "." + a name the suite writes (never a hidden one) + "." + the tail.
  if (name.size() < 3 + kScratchTail || name[0] != '.' || name[name.size() - kScratchTail - 1] != '.') return false;
  std::string base = name.substr(1, name.size() - kScratchTail - 2);
  if (!IsPlainFileName(base) || base[0] == '.') return false;
  // mkstemp's six characters are drawn from letters of both cases and
  // digits; a tail of one kind only ("backup", "OLDONE") is a word someone
  // chose, not one the suite was given.
  bool lower = false, upper = false, digit = false;
  for (char c : name.substr(name.size() - kScratchTail)) {
    if (c >= 'a' && c <= 'z') lower = true;
    else if (c >= 'A' && c <= 'Z') upper = true;
    else if (c >= '0' && c <= '9') digit = true;
    else return false;
  }
  return lower + upper + digit >= 2;
}

int RemoveLeftScratchFiles() {
  std::vector<std::string> left;
  if (DIR* dir = ::opendir(".")) {
    while (dirent* e = ::readdir(dir)) {
      std::string entry = e->d_name;
      if (!IsLeftScratchName(entry)) continue;
      // Only a plain file of the user's, beside the file it was to become
      // (or a link to it): never a link, a folder or another user's file.
      std::string base = entry.substr(1, entry.size() - kScratchTail - 2);
      struct stat st, target;
      if (::lstat(entry.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
          ::lstat(base.c_str(), &target) == 0)
        left.push_back(entry);
    }
    ::closedir(dir);
  }
  int removed = 0;
  for (const std::string& name : left)
    if (::unlink(name.c_str()) == 0) ++removed;
  return removed;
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

namespace {

// Whether the last of a file's `size` bytes ends a line.  A file that
// cannot be read for it counts as ending one.
bool EndsWithLineEnd(const std::string& path, off_t size) {
  Fd r(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  char last = '\n';
  if (r.fd < 0 || ::pread(r.fd, &last, 1, size - 1) != 1) return true;
  return last == '\n' || last == '\r';
}

}  // namespace

void AppendLines(const std::string& name, const std::vector<std::string>& lines) {
  std::string target = WriteTarget(DiskName(name));
  bool created = false;
  Fd fd(::open(target.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
  if (fd.fd < 0 && errno == ENOENT) {
    fd.fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode);
    created = fd.fd >= 0;
    if (created && ::fchmod(fd.fd, kPrivateMode) != 0) {
      int err = errno;
      ::unlink(target.c_str());
      ThrowFileError(err, name);
    }
  }
  if (fd.fd < 0) ThrowFileError(errno, name);
  struct stat before;
  if (::fstat(fd.fd, &before) != 0) ThrowFileError(errno, name);
  // A last line left without its line end (a crash, another program) is
  // closed first: the first line appended is never glued onto it.
  std::string bytes = JoinLines(lines);
  if (before.st_size > 0 && !EndsWithLineEnd(target, before.st_size)) bytes.insert(0, "\r\n");
  try {
    WriteAll(fd.fd, bytes, name);
    if (::fsync(fd.fd) != 0) ThrowFileError(errno, name);
  } catch (...) {
    // No torn record: the file goes back to what it was before the append.
    if (created) {
      ::unlink(target.c_str());
    } else if (::ftruncate(fd.fd, before.st_size) == 0) {
      ::fsync(fd.fd);
    }
    throw;
  }
  if (::close(fd.Release()) != 0) ThrowFileError(errno, name);
  SyncDirectory(DirectoryOf(target));
}

void RenameFile(const std::string& from, const std::string& to) {
  std::string src = DiskName(from);
  std::string dst = DiskName(to);
  struct stat st;
  if (::lstat(dst.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // The user linked the file elsewhere: its content moves behind the
    // link, and the source goes only once that is safely on disk.
    std::string bytes = ReadBytes(src, from);
    ReplaceFileBytes(WriteTarget(dst), bytes, to);
    if (::unlink(src.c_str()) != 0) ThrowFileError(errno, from);
    SyncDirectory(".");
    return;
  }
  bool replacing = ::lstat(dst.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  if (FaultNow()) ThrowFileError(ENOSPC, to);
  if (replacing) KeepOwnerAndMode(src.c_str(), st);
  if (::rename(src.c_str(), dst.c_str()) != 0) ThrowFileError(errno, from);
  SyncDirectory(".");
}

void RemoveFile(const std::string& name) {
  if (!IsPlainFileName(name)) return;
  std::string disk = DiskName(name);
  // Removing a file is a step a crash may come before, like a write.
  struct stat st;
  if (::lstat(disk.c_str(), &st) == 0 && FaultNow()) ThrowFileError(ENOSPC, name);
  if (::unlink(disk.c_str()) != 0 && errno != ENOENT) ThrowFileError(errno, name);
}

}  // namespace velt
