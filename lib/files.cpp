#include "velt/lib/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "velt/lib/errors.h"
#include "velt/lib/text.h"

namespace velt {

namespace {

// The step check a test installed; none in the programs.
FileStepCheck gStepCheck = nullptr;

// Asks it about one low-level write, rename or removal.
FileStepFault StepFault() { return gStepCheck != nullptr ? gStepCheck() : FileStepFault{}; }
bool FaultNow() { return StepFault().fail; }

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
  FileStepFault fault = StepFault();
  size_t end = bytes.size();
  if (fault.fail) end = std::min(end, static_cast<size_t>(std::max(0L, fault.bytesKept)));
  size_t done = 0;
  while (done < end) {
    ssize_t n = ::write(fd, bytes.data() + done, end - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, name);
    }
    done += static_cast<size_t>(n);
  }
  if (fault.fail) ThrowFileError(ENOSPC, name);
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

// ---- the current directory's names -----------------------------------------
//
// A name is matched without regard to case, so a file not there in the
// spelling asked for means a look at the directory's names.  The names are
// read once and kept; the program's own changes (a file made, renamed,
// removed) are applied to the kept names, and a change by anyone else shows
// in the directory's modification time, which is checked at every look.  A
// listing read while the directory had just changed during this run is not
// trusted: a later change within the same tick of the file system's clock
// would not move the time on.  A change from before the run (the program
// that started this one) is over by then; and the program's own next
// change settles it too: the programs of the suite never run at the same
// time, so nobody else changes the directory in that very tick.
struct DirectoryNames {
  bool known = false;
  bool settled = false;  // read when the last outside change was long enough ago
  dev_t dev = 0;
  ino_t ino = 0;
  struct timespec mtime {};
  std::map<std::string, std::set<std::string>> byUpper;  // upper-case form -> names on disk
};

DirectoryNames gNames;

// Longer than a tick of any file system clock.
constexpr long kSettleNanoseconds = 50L * 1000 * 1000;

struct timespec ClockNow() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

long long NanosecondsBetween(const struct timespec& from, const struct timespec& to) {
  return (static_cast<long long>(to.tv_sec) - from.tv_sec) * 1000000000LL + (to.tv_nsec - from.tv_nsec);
}

// When this run began (set as the program is loaded).
const struct timespec gRunStarted = ClockNow();

bool SameDirectory(const struct stat& st) {
  return gNames.known && st.st_dev == gNames.dev && st.st_ino == gNames.ino &&
         st.st_mtim.tv_sec == gNames.mtime.tv_sec && st.st_mtim.tv_nsec == gNames.mtime.tv_nsec;
}

void ReadDirectoryNames(const struct stat& st) {
  gNames = DirectoryNames{};
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return;
  while (dirent* e = ::readdir(dir)) {
    std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    gNames.byUpper[UpperCase(entry)].insert(entry);
  }
  ::closedir(dir);
  gNames.known = true;
  gNames.dev = st.st_dev;
  gNames.ino = st.st_ino;
  gNames.mtime = st.st_mtim;
  gNames.settled = NanosecondsBetween(st.st_mtim, gRunStarted) > 0 ||
                   NanosecondsBetween(st.st_mtim, ClockNow()) > kSettleNanoseconds;
}

// The kept names, read again when they may be out of date.
const DirectoryNames& CurrentNames() {
  struct stat st;
  if (::stat(".", &st) != 0) {
    gNames = DirectoryNames{};
    return gNames;
  }
  if (!(SameDirectory(st) && gNames.settled)) ReadDirectoryNames(st);
  return gNames;
}

// A name of the current directory, or "" for a path elsewhere.
std::string NameHere(const std::string& path) {
  std::string p = path;
  if (p.rfind("./", 0) == 0) p = p.substr(2);
  return IsPlainFileName(p) ? p : std::string();
}

// The program changed the directory: the kept names follow.  A change
// elsewhere (behind a link) or to a directory not read yet drops them.
void NoteDirectoryChange(const std::string& path, bool present) {
  if (!gNames.known) return;
  std::string name = NameHere(path);
  struct stat st;
  if (name.empty() || ::stat(".", &st) != 0 || st.st_dev != gNames.dev || st.st_ino != gNames.ino) {
    gNames = DirectoryNames{};
    return;
  }
  std::string upper = UpperCase(name);
  if (present) {
    gNames.byUpper[upper].insert(name);
  } else if (auto it = gNames.byUpper.find(upper); it != gNames.byUpper.end()) {
    it->second.erase(name);
    if (it->second.empty()) gNames.byUpper.erase(it);
  }
  gNames.mtime = st.st_mtim;
  gNames.settled = true;
}

// ---- saves made together ----------------------------------------------------
//
// While a SaveTogether is open, the new bytes of every file it changes are
// kept, and the program reads the files as the group left them.  Only when
// the group is finished do they go to the disk: every new file written,
// the lasting ones synced, every one renamed over its old one, the
// directory synced once, and the files removed in the group removed last.
// A file made and removed within the group (a day recalled to be summed)
// never reaches the disk at all.
struct Pending {
  std::string target;    // the path the new file replaces
  bool removed = false;  // removed in the group: no new bytes
  std::string bytes;     // the new bytes
  bool durable = false;  // synced before it takes its place (else scratch)
};

struct SaveGroup {
  std::vector<std::string> order;        // disk names, in order of first change
  std::map<std::string, Pending> files;  // disk name -> what the group left
};

SaveGroup* gGroup = nullptr;

const Pending* PendingFor(const std::string& disk) {
  if (gGroup == nullptr) return nullptr;
  auto it = gGroup->files.find(disk);
  return it == gGroup->files.end() ? nullptr : &it->second;
}

// The lines of the bytes (LineAt), at most maxLines.
std::vector<std::string> SplitLines(std::string_view bytes, size_t maxLines) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < bytes.size() && lines.size() < maxLines;) {
    LineSpan line = LineAt(bytes, at);
    lines.emplace_back(bytes.substr(line.begin, line.end - line.begin));
    at = line.next;
  }
  return lines;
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

// The rest of an open file, into `bytes`: sized by the file, so that the
// usual file takes one read (one byte more than it holds is asked for: a
// read that fills less has met the end).  With a line count, the read
// stops once it holds that many lines: it starts with a small piece, so
// that a first line costs one small read however long the file, and reads
// the rest, when that was not enough, in one read sized as above.  The
// lines are told apart by LineAt, as SplitLines tells them, so that
// SplitLines(bytes, maxLines) is the same on these bytes as on the whole
// file.  The size limit holds either way: a file past it is refused,
// however few lines are asked for.
void ReadRest(int fd, const std::string& name, std::string& bytes, size_t maxLines = SIZE_MAX) {
  constexpr size_t kFirstPiece = 4096, kPiece = 65536;
  struct stat st;
  if (::fstat(fd, &st) != 0) ThrowFileError(errno, name);
  const bool plain = S_ISREG(st.st_mode);
  if (plain && st.st_size > kMaxFileBytes) TooBigToRead(name);
  const size_t whole = plain ? static_cast<size_t>(st.st_size) + 1 : kPiece;
  size_t want = maxLines == SIZE_MAX ? whole : std::min(whole, kFirstPiece);
  size_t done = 0, lines = 0;
  size_t from = 0;  // where the next line end is looked for: none before it
  while (lines < maxLines) {
    bytes.resize(done + want);
    ssize_t n = ::read(fd, bytes.data() + done, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, name);
    }
    done += static_cast<size_t>(n);
    const std::string_view read(bytes.data(), done);
    while (maxLines != SIZE_MAX && lines < maxLines) {
      LineSpan line = LineAt(read, from);
      if (line.end == done) {  // its end is still to come
        from = done;
        break;
      }
      // A CR that is the last byte read may yet have its LF to come: the
      // next bytes tell where the line after it begins.  The last line
      // asked for is whole without them.
      if (read[line.end] == '\r' && line.end + 1 == done && lines + 1 < maxLines) {
        from = line.end;
        break;
      }
      ++lines;
      from = line.next;
    }
    if (n == 0 || (plain && static_cast<size_t>(n) < want)) break;
    if (static_cast<long>(done) > kMaxFileBytes) TooBigToRead(name);  // it grew while being read
    want = plain && done < whole ? whole - done : kPiece;
  }
  bytes.resize(done);
}

// The whole file, or (with a line count) its start up to the end of its
// first maxLines lines at least: see ReadRest.
std::string ReadBytes(const std::string& disk, const std::string& name, size_t maxLines = SIZE_MAX) {
  Fd fd(::open(disk.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.fd < 0) ThrowFileError(errno, name);
  std::string bytes;
  ReadRest(fd.fd, name, bytes, maxLines);
  return bytes;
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

// A new file beside `target`, made under a name no file had (created with
// O_EXCL, so no link planted there is ever followed), holding the bytes;
// it takes the old file's mode and owner, or is private when there was
// none.  Synced when asked.  Its path is returned; it is removed on failure.
std::string WriteNewFileBeside(const std::string& target, const std::string& bytes, const std::string& name,
                               Sync sync) {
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
  } catch (...) {
    ::unlink(scratch.c_str());
    NoteDirectoryChange(scratch, false);
    throw;
  }
  NoteDirectoryChange(scratch, true);
  return scratch;
}

// Writes the bytes into a new file beside `target` and renames it over
// `target` in one step.
void ReplaceFileBytes(const std::string& target, const std::string& bytes, const std::string& name,
                      Sync sync = Sync::kDurable) {
  std::string scratch = WriteNewFileBeside(target, bytes, name, sync);
  try {
    if (FaultNow()) ThrowFileError(ENOSPC, name);
    if (sync == Sync::kScratch && SwapInPlace(scratch, target)) {
      // The scratch name now holds the old bytes.
      ::unlink(scratch.c_str());
      NoteDirectoryChange(scratch, false);
      return;
    }
    if (::rename(scratch.c_str(), target.c_str()) != 0) ThrowFileError(errno, name);
  } catch (...) {
    ::unlink(scratch.c_str());
    NoteDirectoryChange(scratch, false);
    throw;
  }
  NoteDirectoryChange(scratch, false);
  NoteDirectoryChange(target, true);
  if (sync == Sync::kDurable) SyncDirectory(DirectoryOf(target));
}

// In an open group: the new bytes of `disk` are kept for the end.
void PutInGroup(const std::string& disk, const std::string& bytes, Sync sync) {
  auto [it, fresh] = gGroup->files.try_emplace(disk);
  Pending& p = it->second;
  if (fresh) {
    gGroup->order.push_back(disk);
    p.target = WriteTarget(disk);
  } else if (p.removed) {
    p.target = disk;  // made again after its removal: a plain file of its own
  }
  p.removed = false;
  p.bytes = bytes;
  p.durable = p.durable || sync == Sync::kDurable;
  NoteDirectoryChange(disk, true);
}

// Every rewrite of a lasting file goes through here.
void Replace(const std::string& disk, const std::string& bytes, const std::string& name, Sync sync) {
  if (gGroup != nullptr) {
    PutInGroup(disk, bytes, sync);
    return;
  }
  ReplaceFileBytes(WriteTarget(disk), bytes, name, sync);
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

void SetFileStepCheck(FileStepCheck check) { gStepCheck = check; }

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
  const Pending* pending = PendingFor(name);
  if (pending != nullptr && !pending->removed) return name;
  struct stat st;
  if (pending == nullptr && ::lstat(name.c_str(), &st) == 0) return name;
  std::string wanted = UpperCase(name);
  std::string found;
  const DirectoryNames& names = CurrentNames();
  if (auto it = names.byUpper.find(wanted); it != names.byUpper.end())
    for (const std::string& entry : it->second) {
      const Pending* p = PendingFor(entry);
      if (p == nullptr || !p->removed) {
        found = entry;  // the set holds them in byte order
        break;
      }
    }
  if (gGroup != nullptr)  // made in the open group, not on disk yet
    for (const auto& [disk, p] : gGroup->files)
      if (!p.removed && UpperCase(disk) == wanted && (found.empty() || disk < found)) found = disk;
  return found.empty() ? name : found;
}

std::string UserFileStem(const std::string& userName) {
  std::string stem = UpperCase(WithoutBlanks(userName));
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
  std::string disk = DiskName(name);
  if (const Pending* p = PendingFor(disk)) return p->removed ? -1 : static_cast<long>(p->bytes.size());
  if (::stat(disk.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long>(st.st_size);
}

LineSpan LineAt(std::string_view bytes, size_t at) {
  const char* base = bytes.data();
  size_t n = bytes.size(), end = at;
#if defined(__SSE2__)
  // Sixteen bytes at a time, up to the first CR or LF.
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  for (; end + 16 <= n; end += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + end));
    auto ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
    if (ends != 0) {
      end += static_cast<size_t>(__builtin_ctz(ends));
      break;
    }
  }
#endif
  while (end < n && base[end] != '\r' && base[end] != '\n') ++end;
  if (end >= n) return {at, n, n};
  return {at, end, end + (base[end] == '\r' && end + 1 < n && base[end + 1] == '\n' ? 2 : 1)};
}

std::vector<std::string> ReadLines(const std::string& name, size_t maxLines) {
  std::string disk = DiskName(name);
  if (const Pending* p = PendingFor(disk)) {
    if (p->removed) ThrowFileError(ENOENT, name);
    return SplitLines(p->bytes, maxLines);
  }
  // A read of the first lines only stops once it holds the last line
  // asked for.
  return SplitLines(ReadBytes(disk, name, maxLines), maxLines);
}

void ReplaceFileLines(const std::string& name, const std::vector<std::string>& lines) {
  Replace(DiskName(name), JoinLines(lines), name, Sync::kDurable);
}

void ReplaceScratchFileLines(const std::string& name, const std::vector<std::string>& lines) {
  Replace(DiskName(name), JoinLines(lines), name, Sync::kScratch);
}

void ReplaceFileBytes(const std::string& name, const std::string& bytes) {
  Replace(DiskName(name), bytes, name, Sync::kDurable);
}

namespace {

bool CreateNewFile(const std::string& name, const std::string& bytes, Sync sync) {
  std::string disk = DiskName(name);
  struct stat st;
  // There in another spelling, or there (a dangling link counts too).
  if (disk != name || PendingFor(name) != nullptr || ::lstat(name.c_str(), &st) == 0) return false;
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
  NoteDirectoryChange(name, made);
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

std::string ReadBytes(const std::string& name) {
  std::string disk = DiskName(name);
  if (const Pending* p = PendingFor(disk)) {
    if (p->removed) ThrowFileError(ENOENT, name);
    return p->bytes;
  }
  return ReadBytes(disk, name);
}

bool ReadWholeFile(const std::string& name, std::string& bytes) {
  bytes.clear();
  if (!IsPlainFileName(name)) return false;
  Fd fd(gGroup == nullptr ? ::open(name.c_str(), O_RDONLY | O_CLOEXEC) : -1);
  if (fd.fd < 0) {
    std::string disk = DiskName(name);
    if (const Pending* p = PendingFor(disk)) {
      if (p->removed) return false;
      bytes = p->bytes;
      return true;
    }
    fd.fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd.fd < 0) {
      if (errno == ENOENT || errno == ENOTDIR) return false;
      ThrowFileError(errno, name);
    }
  }
  struct stat st;
  if (::fstat(fd.fd, &st) != 0) ThrowFileError(errno, name);
  if (!S_ISREG(st.st_mode)) return false;
  ReadRest(fd.fd, name, bytes);
  return true;
}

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
  std::string disk = DiskName(name);
  if (gGroup != nullptr) {
    // In an open group the file is written anew with the lines at its end,
    // and takes the old one's place with the group's other files.
    std::string bytes;
    struct stat st;
    if (const Pending* p = PendingFor(disk)) bytes = p->bytes;
    else if (::stat(disk.c_str(), &st) == 0 && S_ISREG(st.st_mode)) bytes = ReadBytes(disk, name);
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') bytes += "\r\n";
    PutInGroup(disk, bytes + JoinLines(lines), Sync::kDurable);
    return;
  }
  std::string target = WriteTarget(disk);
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
      NoteDirectoryChange(target, false);
    } else if (::ftruncate(fd.fd, before.st_size) == 0) {
      ::fsync(fd.fd);
    }
    throw;
  }
  if (::close(fd.Release()) != 0) ThrowFileError(errno, name);
  if (created) NoteDirectoryChange(target, true);
  SyncDirectory(DirectoryOf(target));
}

void RenameFile(const std::string& from, const std::string& to) {
  std::string src = DiskName(from);
  std::string dst = DiskName(to);
  if (gGroup != nullptr) {
    // In an open group the file moves as its bytes: a new file under the
    // new name, the old name removed, both when the group is finished.
    std::string bytes = ReadBytes(from);
    PutInGroup(dst, bytes, Sync::kDurable);
    RemoveFile(src);
    return;
  }
  struct stat st;
  if (::lstat(dst.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // The user linked the file elsewhere: its content moves behind the
    // link, and the source goes only once that is safely on disk.
    std::string bytes = ReadBytes(src, from);
    ReplaceFileBytes(WriteTarget(dst), bytes, to);
    if (::unlink(src.c_str()) != 0) ThrowFileError(errno, from);
    NoteDirectoryChange(src, false);
    SyncDirectory(".");
    return;
  }
  bool replacing = ::lstat(dst.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  if (FaultNow()) ThrowFileError(ENOSPC, to);
  if (replacing) KeepOwnerAndMode(src.c_str(), st);
  if (::rename(src.c_str(), dst.c_str()) != 0) ThrowFileError(errno, from);
  NoteDirectoryChange(src, false);
  NoteDirectoryChange(dst, true);
  SyncDirectory(".");
}

void RemoveFile(const std::string& name) {
  if (!IsPlainFileName(name)) return;
  std::string disk = DiskName(name);
  if (gGroup != nullptr) {
    // Removed when the group is finished, after every new file is in place.
    struct stat st;
    bool onDisk = ::lstat(disk.c_str(), &st) == 0;
    auto it = gGroup->files.find(disk);
    if (it != gGroup->files.end()) {
      if (onDisk) {
        it->second.removed = true;
        it->second.bytes.clear();
        it->second.target = disk;
      } else {
        gGroup->files.erase(it);  // made in the group: it never reaches the disk
        std::erase(gGroup->order, disk);
      }
    } else if (onDisk) {
      gGroup->order.push_back(disk);
      Pending& p = gGroup->files[disk];
      p.target = disk;
      p.removed = true;
    }
    NoteDirectoryChange(disk, false);
    return;
  }
  // Removing a file is a step a crash may come before, like a write.
  struct stat st;
  if (::lstat(disk.c_str(), &st) == 0 && FaultNow()) ThrowFileError(ENOSPC, name);
  if (::unlink(disk.c_str()) != 0 && errno != ENOENT) ThrowFileError(errno, name);
  NoteDirectoryChange(disk, false);
}

SaveTogether::SaveTogether() : owner_(gGroup == nullptr) {
  if (owner_) gGroup = new SaveGroup;
}

SaveTogether::~SaveTogether() {
  if (!owner_ || gGroup == nullptr) return;
  // Not finished: nothing of it reached the disk.
  delete gGroup;
  gGroup = nullptr;
  ForgetDirectoryNames();
}

void SaveTogether::Finish() {
  if (!owner_ || gGroup == nullptr) return;
  SaveGroup& g = *gGroup;
  // The new files written so far; on a failure they go, and every old file
  // stands as it was (or, past step 3, as the renames done left it).
  std::vector<std::pair<std::string, std::string>> made;  // disk name, new file
  struct Cleanup {
    std::vector<std::pair<std::string, std::string>>& files;
    std::vector<int> fds;
    ~Cleanup() {
      for (int fd : fds) ::close(fd);
      for (auto& [disk, scratch] : files)
        if (!scratch.empty()) ::unlink(scratch.c_str());
    }
  } cleanup{made, {}};
  // 1. Every new file written beside its old one, under a name no file had.
  for (const std::string& disk : g.order) {
    const Pending& p = g.files[disk];
    if (p.removed) continue;
    made.emplace_back(disk, WriteNewFileBeside(p.target, p.bytes, disk, Sync::kScratch));
  }
  // 2. The lasting ones on the disk (a scratch file is not waited for).
  //    The writing of all of them is started first, so that the disk takes
  //    them together and the syncs after it mostly find the work done.
  for (const auto& [disk, scratch] : made) {
    if (!g.files[disk].durable) continue;
    int fd = ::open(scratch.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowFileError(errno, disk);
    cleanup.fds.push_back(fd);
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  for (int fd : cleanup.fds)
    if (::fsync(fd) != 0) ThrowFileError(errno, "sync");
  // 3. Each new file takes its old one's place in one step: every name
  //    holds its old file or its new one, both whole.
  std::set<std::string> dirs;
  for (auto& [disk, scratch] : made) {
    Pending& p = g.files[disk];
    if (FaultNow()) ThrowFileError(ENOSPC, disk);
    if (::rename(scratch.c_str(), p.target.c_str()) != 0) ThrowFileError(errno, disk);
    NoteDirectoryChange(scratch, false);
    NoteDirectoryChange(p.target, true);
    dirs.insert(DirectoryOf(p.target));
    scratch.clear();
  }
  // 4. The renames on the disk, once for the whole group.
  for (const std::string& dir : dirs) SyncDirectory(dir);
  // 5. Only then the files the group removed, none of which the new files
  //    need: a removal lost in a crash leaves a file the next start
  //    already takes care of.
  for (const std::string& disk : g.order) {
    if (!g.files[disk].removed) continue;
    if (FaultNow()) ThrowFileError(ENOSPC, disk);  // a step a crash may come before
    if (::unlink(disk.c_str()) != 0 && errno != ENOENT) ThrowFileError(errno, disk);
    NoteDirectoryChange(disk, false);
  }
  delete gGroup;
  gGroup = nullptr;
}

void ForgetDirectoryNames() { gNames = DirectoryNames{}; }

}  // namespace velt
