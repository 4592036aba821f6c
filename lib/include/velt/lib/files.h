// The file layer under every data file of the suite.  All files live in
// the current directory and are matched without regard to case; a name
// holding "/" never reaches the file system.  Every rewrite goes through a
// new file that replaces the old one in one step, so a crash at any moment
// leaves the old file or the new one, never a torn or missing one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velt {

// True for a name that may be used as a file of the current directory:
// not empty, no "/", no NUL, not "." or "..".
bool IsPlainFileName(const std::string& name);

// The name as it stands on disk: the name itself when a file of that exact
// name exists, else the first file of the current directory whose name
// matches it without regard to case, else the name unchanged.  Throws
// VeltError 64 ("Bad file name") for a name that is not plain.
std::string DiskName(const std::string& name);

long FileSize(const std::string& name);       // -1 when missing

// The one rule for the name of a per-user file ("<name>.VLT", "<name>.cfg",
// "<name>.CAL"...): the user name as the file test sees it (every blank and
// tab removed), upper case, with "/" and NUL as "_" so it never becomes a
// path, and a first "." as "_" so the file test does not take the file for
// a hidden one.  The extension is appended as given.  Every program builds
// its user's file names here, so they all read and write the same files.
std::string UserFileStem(const std::string& userName);
std::string PerUserFileName(const std::string& userName, std::string_view extension);

// The largest file a reader takes into memory (VeltError 7 beyond it).
inline constexpr long kMaxFileBytes = 256L * 1024 * 1024;

// Reads a text file line by line.  Lines end at CR LF (a lone LF or CR is
// taken as a line end too); a last line without its end still counts.
// Missing file: VeltError 53.  Every line is returned unless the caller
// asks for only the first maxLines; a file past kMaxFileBytes is
// VeltError 7, never a shorter list.
std::vector<std::string> ReadLines(const std::string& name, size_t maxLines = SIZE_MAX);

// The line of the bytes that begins at `at`: [begin, end), without its
// end, and where the next line begins (the size of the bytes after the
// last).  The suite's one line-end rule, that of ReadLines: a line ends at
// CR LF, or at a lone LF or CR; a last line without its end still counts.
// Linear in the line's length, whatever ends the lines.
struct LineSpan {
  size_t begin, end, next;
};
LineSpan LineAt(std::string_view bytes, size_t at);

// A data file that is a link (the user keeps it in a synced folder, say)
// stays a link: the writes below go to the file at the end of the link,
// and nowhere else.  A file the suite creates is readable by its user
// only (mode 0600, whatever the umask); a file it replaces keeps its mode
// and, where it may, its owner.

// Writes the lines, each ended by CR LF, into a new file of a name no file
// had (created exclusively, so a link planted beside it is never
// followed) in the same folder as the old one, flushes and syncs it and
// renames it over the old one.
void ReplaceFileLines(const std::string& name, const std::vector<std::string>& lines);
// The same for bytes taken exactly as given.
void ReplaceFileBytes(const std::string& name, const std::string& bytes);
// ReplaceFileLines for a file the suite can make again at any time (the
// hand-over file): the same one-step replace, never a torn file, but not
// synced, so that no key waits on the disk.  A crash may lose the change.
void ReplaceScratchFileLines(const std::string& name, const std::vector<std::string>& lines);

// Writes the bytes as a new file under a name no file has yet, in one
// step; false (and nothing written) when a file of that name is there.
bool CreateFileBytes(const std::string& name, const std::string& bytes);

// A scratch file the suite can make again at any time (a search result):
// made as CreateFileBytes makes a file, in one step and never over a file
// that is there, but not synced, so that it costs no wait on the disk.  A
// crash may lose it; it never leaves a torn one.
bool CreateScratchFileBytes(const std::string& name, const std::string& bytes);

// The whole file as its bytes.  Missing file: VeltError 53.
std::string ReadBytes(const std::string& name);

// The whole of a plain file in one read, into `bytes` (its store reused):
// false, with `bytes` empty, when the file is missing or no plain file.
// The name as given is tried first, then its spelling on disk.  A file
// past kMaxFileBytes is VeltError 7.
bool ReadWholeFile(const std::string& name, std::string& bytes);

// The scratch copies a replace or a new file is written under and that a
// crash or a kill left behind: ".<name>.XXXXXX", with mkstemp's six
// letters and digits.  RemoveLeftScratchFiles deletes, in the current
// directory, those that are plain files of the user's and stand beside the
// file they were to become (a link to it counts), and gives back how many.
// Only while no program of the suite writes: v302 calls it at its start,
// with the data folder's lock held.
bool IsLeftScratchName(const std::string& name);
int RemoveLeftScratchFiles();

// The names of the regular files of the current directory, in byte order.
std::vector<std::string> ListFiles();

// Appends the lines, each ended by CR LF, in one write, and syncs.  A last
// line left without its line end is closed first, so the first line
// appended is never glued onto it.  A failure part-way cuts the file back
// to its size before the append (a file the append made is removed), so no
// torn record is left.
void AppendLines(const std::string& name, const std::vector<std::string>& lines);

// Renames in one step (the target, if any, is replaced and lends the file
// its mode); syncs the directory.  Onto a linked file, the content moves
// behind the link and the source is removed after.
void RenameFile(const std::string& from, const std::string& to);

// Deletes the file if it is on disk; a missing file is no error.
void RemoveFile(const std::string& name);

// Saves made together, as the calorie counter's exit makes them: while one
// is open, every rewrite (and append) of a file keeps the file's new
// bytes in memory and every removal is noted, and the program reads the
// files as the group left them; Finish writes each new file beside its old
// one, syncs them, renames each over its old one, syncs the directory once
// and only then removes the files removed in the group.  A crash at any moment
// leaves each file old or new, whole.  A group left unfinished (an error)
// leaves every file as it was.  Inside an open group another one joins it.
class SaveTogether {
 public:
  SaveTogether();
  ~SaveTogether();
  SaveTogether(const SaveTogether&) = delete;
  SaveTogether& operator=(const SaveTogether&) = delete;
  void Finish();

 private:
  bool owner_;
};

// The directory's names are read once and kept for the lookups that
// ignore case; this drops them, so that the next lookup reads them again.
// The kept names belong to the current directory, told by its device,
// inode and modification time: code that changes the current directory to
// a new folder (a test's, whose inode may be that of a folder just removed)
// calls this.
void ForgetDirectoryNames();

// Throws the VeltError matching an errno value.
[[noreturn]] void ThrowFileError(int err, const std::string& name);

// The file layer's one seam for tests (the fault sweeps, which prove that
// no step loses data): before each low-level write, rename or removal it
// asks the check installed here whether that step fails.  A step that
// fails ends in ENOSPC, as on a full disk: a write after putting its first
// `bytesKept` bytes on disk, any other step before it is made (a crash
// just before it).  No program installs one; nullptr removes it.
struct FileStepFault {
  bool fail = false;
  long bytesKept = 0;
};
using FileStepCheck = FileStepFault (*)();
void SetFileStepCheck(FileStepCheck check);

}  // namespace velt
