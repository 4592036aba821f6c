#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "filefault.h"
#include "scenario.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"

namespace velt {
namespace {

using testing::InjectFileFault;
using testing::Scenario;

TEST(FilesTest, ReadLinesAcceptsWhatACrashMayLeave) {
  Scenario s;
  s.WriteRaw("a.dat", "one\r\ntwo\r\nthr");  // torn last line
  EXPECT_EQ(ReadLines("a.dat"), (std::vector<std::string>{"one", "two", "thr"}));
  s.WriteRaw("b.dat", "x\ny\r\n\r\nz\r\n");  // lone LF and an empty line
  EXPECT_EQ(ReadLines("b.dat"), (std::vector<std::string>{"x", "y", "", "z"}));
  EXPECT_EQ(ReadLines("b.dat", 2).size(), 2u);
  s.WriteRaw("c.dat", std::string("\x01\xFE\x15\x02", 4) + "\r\n");  // bytes kept as they are
  EXPECT_EQ(ReadLines("c.dat")[0], std::string("\x01\xFE\x15\x02", 4));
}

// The line-end rule on bytes: a line of every length up to past two of the
// blocks the scan takes at once, from the start and from inside the bytes,
// of bytes that only look like line ends with their top bit set, ended
// each way, with and without bytes after it.
TEST(FilesTest, LineAtEndsALineAtCrLfOrALoneLfOrCrWhereverItFalls) {
  struct End {
    std::string_view bytes;
    size_t taken;  // of them, the line's end
  };
  const End ends[] = {{"\r\n", 2}, {"\n", 1}, {"\r", 1}, {"\n\r", 1}, {"\r\r", 1}, {"", 0}};
  for (size_t at : {size_t{0}, size_t{3}})
    for (size_t length = 0; length <= 40; ++length)
      for (const End& e : ends)
        for (std::string_view after : {"", "tail\r\n"}) {
          if (e.taken == 0 && !after.empty()) continue;  // no end: the line runs on
          std::string line;
          for (size_t i = 0; i < length; ++i) line += i % 2 != 0 ? '\x8D' : '\x8A';
          std::string bytes = std::string(at, 'p') + line + std::string(e.bytes) + std::string(after);
          LineSpan got = LineAt(bytes, at);
          size_t next = e.taken != 0 ? at + length + e.taken : bytes.size();
          ASSERT_EQ(got.begin, at);
          ASSERT_EQ(got.end, e.taken != 0 ? at + length : bytes.size()) << at << " " << length << " " << e.bytes.size();
          ASSERT_EQ(got.next, next) << at << " " << length << " " << e.bytes.size();
        }
  EXPECT_EQ(LineAt("ab", 2).next, 2u);  // past the last line: nothing more
}

// A read of the first lines gives what the whole read gives for them,
// wherever the line ends fall against the pieces the file is read in.
TEST(FilesTest, AReadOfTheFirstLinesIsTheStartOfTheWholeRead) {
  Scenario s;
  const std::string wide(5000, 'w'), edge(4095, 'e');
  const std::vector<std::string> files = {
      "",
      "one",
      "one\r\ntwo\r\nthr",
      "x\ny\r\n\r\nz\r\n",
      "a\r\rb\n\nc\r",
      wide + "\r\nsecond\r\n",        // a first line longer than the first piece
      edge + "\r\nnext\r\nlast",       // CR the last byte of the first piece, LF the first of the next
      edge + "\rnext\r\nlast",         // a lone CR there
      edge + "\r\nx\r\n" + wide + wide + "\r\nend",  // the same, with the third line far past that end
      edge + "\n\r\n" + wide + "\r\n" + wide,
      "one\r\ntwo\r\n" + wide + "\r\nend",  // lines asked for ending inside the first piece, more after it
  };
  for (size_t f = 0; f < files.size(); ++f) {
    s.WriteRaw("f.dat", files[f]);
    std::vector<std::string> whole = ReadLines("f.dat");
    for (size_t n : {size_t{1}, size_t{2}, size_t{3}, size_t{7}}) {
      std::vector<std::string> first(whole.begin(), whole.begin() + static_cast<long>(std::min(n, whole.size())));
      EXPECT_EQ(ReadLines("f.dat", n), first) << "file " << f << ", " << n << " line(s)";
    }
  }
}

// A named pipe "name" in the scenario's folder, held open for writing (and
// reading, so that opening it does not wait): its writer, or -1.
int WriterOfPipe(const Scenario& s, const std::string& name) {
  std::string pipe = s.dir + "/" + name;
  if (::mkfifo(pipe.c_str(), 0600) != 0) return -1;
  return ::open(pipe.c_str(), O_RDWR);
}

// A read of the first line stops at its end: from a pipe whose writer has
// given one line and more but not finished, it returns at once.
TEST(FilesTest, AReadOfTheFirstLineStopsAtItsEnd) {
  Scenario s;
  int writer = WriterOfPipe(s, "p.dat");
  ASSERT_GE(writer, 0);
  const std::string given = "V3.0\r\n93/12/20,150\r\n";
  ASSERT_EQ(::write(writer, given.data(), given.size()), static_cast<ssize_t>(given.size()));
  // Should the read wait for the rest, the writer finishes after a while,
  // so that a fault fails the test instead of hanging it.
  std::mutex m;
  std::condition_variable cv;
  bool returned = false, finished = false;
  std::thread guard([&] {
    std::unique_lock<std::mutex> lock(m);
    if (!cv.wait_for(lock, std::chrono::seconds(20), [&] { return returned; })) finished = true;
    ::close(writer);
  });
  std::vector<std::string> first = ReadLines("p.dat", 1);
  {
    std::lock_guard<std::mutex> lock(m);
    returned = true;
    EXPECT_FALSE(finished) << "the read waited for the end of the file";
  }
  cv.notify_one();
  guard.join();
  EXPECT_EQ(first, std::vector<std::string>{"V3.0"});
}

// A CR that is the last byte read so far may still have its LF to come:
// from a pipe that gives "a\r" first, the LF after it ends no line of its
// own, and the second line is the one after it.
TEST(FilesTest, AReadOfTheFirstLinesWaitsToSeeWhetherACrHasItsLf) {
  Scenario s;
  int writer = WriterOfPipe(s, "p.dat");
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "a\r", 2), 2);
  std::mutex m;
  std::condition_variable cv;
  bool returned = false;
  std::thread rest([&] {
    std::unique_lock<std::mutex> lock(m);
    // The LF comes once the reader has had time to take "a\r" on its own.
    cv.wait_for(lock, std::chrono::milliseconds(100), [&] { return returned; });
    if (!returned) {
      (void)!::write(writer, "\n", 1);
      cv.wait_for(lock, std::chrono::milliseconds(100), [&] { return returned; });
    }
    if (!returned) {
      (void)!::write(writer, "b\r\nc\r\n", 6);
      cv.wait_for(lock, std::chrono::seconds(20), [&] { return returned; });
    }
    ::close(writer);  // a read that still waits ends here
  });
  std::vector<std::string> first = ReadLines("p.dat", 2);
  {
    std::lock_guard<std::mutex> lock(m);
    returned = true;
  }
  cv.notify_one();
  rest.join();
  EXPECT_EQ(first, (std::vector<std::string>{"a", "b"}));
}

TEST(FilesTest, NamesMatchWithoutRegardToCase) {
  Scenario s;
  s.WriteFile("bev.dat", {"h"});
  EXPECT_EQ(DiskName("BEV.DAT"), "bev.dat");
  EXPECT_EQ(ReadLines("BEV.DAT")[0], "h");
  ReplaceFileLines("BEV.DAT", {"new"});  // replaces the file that is there
  EXPECT_EQ(s.Lines("bev.dat"), (std::vector<std::string>{"new"}));
  EXPECT_FALSE(s.Exists("BEV.DAT"));
}

TEST(FilesTest, ANameHoldingASlashNeverReachesTheFileSystem) {
  Scenario s;
  for (const char* bad : {"../x.dat", "/etc/passwd", "a/b", ".", ".."}) {
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
    EXPECT_THROW(ReplaceFileLines(bad, {"x"}), VeltError) << bad;
    EXPECT_THROW(ReadLines(bad), VeltError) << bad;
    std::string name = bad;
    EXPECT_FALSE(FileExists(name)) << bad;
  }
}

// Every program names a user's files through this one rule, so each name
// must be one the file test finds as it stands.
TEST(FilesTest, PerUserFileNamesAreWhatTheFileTestFinds) {
  struct Case {
    const char* user;
    const char* extension;
    const char* file;
  } cases[] = {
      {"ANNA", ".VLT", "ANNA.VLT"},     {"anna", ".cfg", "ANNA.cfg"},
      {"a b\tc", ".CAL", "ABC.CAL"},    {" .x", ".VLT", "_X.VLT"},
      {".anna", ".T01", "_ANNA.T01"},   {"../x", ".BAK", "_._X.BAK"},
      {"  ", ".VLT", ".VLT"},
  };
  Scenario s;
  for (const Case& c : cases) {
    EXPECT_EQ(PerUserFileName(c.user, c.extension), c.file) << c.user;
  }
  EXPECT_EQ(PerUserFileName(std::string("a\0b", 3), ".VLT"), "A_B.VLT");
  // Written under that name, each one is seen by the file test.
  for (const char* user : {" .x", "a b", ".anna"}) {
    std::string name = PerUserFileName(user, ".VLT");
    ReplaceFileLines(name, {"V3.0"});
    std::string probe = name;
    EXPECT_TRUE(FileExists(probe)) << user;
    EXPECT_EQ(probe, name) << user;
  }
}

TEST(FilesTest, ReplaceWritesCrLfAndAFailedWriteLeavesTheOldFile) {
  Scenario s;
  ReplaceFileLines("u.vlt", {"V3.0", "rec"});
  EXPECT_EQ(s.ReadRaw("u.vlt"), "V3.0\r\nrec\r\n");
  for (long n = 0; n < 2; ++n) {  // the write, then the rename
    InjectFileFault(n);
    try {
      ReplaceFileLines("u.vlt", {"V3.0"});
      ADD_FAILURE() << "no fault at step " << n;
    } catch (const VeltError& e) {
      EXPECT_EQ(e.number, 61);
    }
    InjectFileFault(-1);
    EXPECT_EQ(s.ReadRaw("u.vlt"), "V3.0\r\nrec\r\n") << n;
  }
  // No scratch file is left behind either.
  int files = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(s.dir)) ++files;
  EXPECT_EQ(files, 1);
}

TEST(FilesTest, AppendAddsWholeLines) {
  Scenario s;
  AppendLines("l.dat", {"a"});
  AppendLines("l.dat", {"b", "c"});
  EXPECT_EQ(s.ReadRaw("l.dat"), "a\r\nb\r\nc\r\n");
  // A last line without its line end is closed before the append; a line
  // end of any kind counts.
  for (const char* torn : {"1,2,1.0", "x\r\n1,2", "x\n1,2"}) {
    s.WriteRaw("t.dat", torn);
    AppendLines("t.dat", {"2,3,1.5"});
    EXPECT_EQ(s.ReadRaw("t.dat"), std::string(torn) + "\r\n2,3,1.5\r\n") << torn;
  }
  for (const char* ended : {"x\r\n", "x\n", "x\r"}) {
    s.WriteRaw("e.dat", ended);
    AppendLines("e.dat", {"y"});
    EXPECT_EQ(s.ReadRaw("e.dat"), std::string(ended) + "y\r\n") << ended;
  }
}


// ---- hostile names, links and permissions ---------------------------------

namespace fs = std::filesystem;

unsigned ModeOf(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool IsLink(const std::string& path) { return fs::is_symlink(fs::symlink_status(path)); }

// Names in a directory, the hidden ones too.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A link planted where a rewrite used to put its scratch file can neither
// have its target overwritten nor end up as the data file.
TEST(FileSafetyTest, ALinkPlantedAtTheScratchNameIsNeverFollowed) {
  Scenario s;
  s.WriteFile("victim.txt", {"keep me"});
  s.WriteFile("ANNA.VLT", {"V3.0", "old"});
  fs::create_symlink("victim.txt", s.dir + "/.ANNA.VLT.new");
  ReplaceFileLines("ANNA.VLT", {"V3.0", "new"});
  EXPECT_EQ(s.Lines("victim.txt"), std::vector<std::string>{"keep me"});
  EXPECT_FALSE(IsLink(s.dir + "/ANNA.VLT"));
  EXPECT_EQ(s.Lines("ANNA.VLT"), (std::vector<std::string>{"V3.0", "new"}));
}

// A data file the user linked into another folder stays a link: every write
// goes to the file it names, replaced there in one step, and nothing else
// is left in either folder.
TEST(FileSafetyTest, ALinkedDataFileIsWrittenThroughAndStaysALink) {
  struct Case {
    const char* what;
    const char* linkText;  // where ANNA.VLT points
    const char* target;    // the file that must change, below the scenario folder
    bool targetExists;
  } cases[] = {
      {"relative link", "sync/ANNA.VLT", "sync/ANNA.VLT", true},
      {"link to a link", "chain.lnk", "sync/ANNA.VLT", true},
      {"link to a file not there yet", "sync/NEW.VLT", "sync/NEW.VLT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    fs::create_directory(s.dir + "/sync");
    if (c.targetExists) s.WriteFile(c.target, {"V3.0", "old"});
    fs::create_symlink("sync/ANNA.VLT", s.dir + "/chain.lnk");
    fs::create_symlink(c.linkText, s.dir + "/ANNA.VLT");
    std::vector<std::string> before = Entries(s.dir), beforeSync = Entries(s.dir + "/sync");
    if (!c.targetExists) beforeSync.push_back(fs::path(c.target).filename().string());

    ReplaceFileLines("anna.vlt", {"V3.0", "new"});
    EXPECT_TRUE(IsLink(s.dir + "/ANNA.VLT"));
    EXPECT_EQ(s.Lines(c.target), (std::vector<std::string>{"V3.0", "new"}));
    AppendLines("ANNA.VLT", {"more"});
    EXPECT_EQ(s.Lines(c.target), (std::vector<std::string>{"V3.0", "new", "more"}));
    EXPECT_EQ(ReadLines("ANNA.VLT").size(), 3u);
    EXPECT_TRUE(IsLink(s.dir + "/ANNA.VLT"));
    EXPECT_EQ(Entries(s.dir), before);
    EXPECT_EQ(Entries(s.dir + "/sync"), beforeSync);
  }
}

// Each write and rename behind a link failing in turn: the file behind the
// link is old or new, the link stays, and no scratch file is left there.
TEST(FileSafetyTest, AFailedWriteThroughALinkLeavesTheOldFile) {
  for (long fault = 0; fault < 2; ++fault) {  // the write, then the rename
    SCOPED_TRACE(fault);
    Scenario s;
    fs::create_directory(s.dir + "/sync");
    s.WriteFile("sync/ANNA.VLT", {"V3.0", "old"});
    s.WriteFile("sync/ANNA.CAL", {"old"});
    fs::create_symlink("sync/ANNA.VLT", s.dir + "/ANNA.VLT");
    fs::create_symlink("sync/ANNA.CAL", s.dir + "/ANNA.CAL");
    s.WriteFile("ANNA.T01", {"new"});
    InjectFileFault(fault);
    EXPECT_THROW(ReplaceFileLines("ANNA.VLT", {"V3.0", "new"}), VeltError);
    InjectFileFault(fault);
    EXPECT_THROW(RenameFile("ANNA.T01", "ANNA.CAL"), VeltError);
    InjectFileFault(-1);
    EXPECT_EQ(s.Lines("sync/ANNA.VLT"), (std::vector<std::string>{"V3.0", "old"}));
    EXPECT_EQ(s.Lines("sync/ANNA.CAL"), std::vector<std::string>{"old"});
    EXPECT_EQ(s.Lines("ANNA.T01"), std::vector<std::string>{"new"});
    EXPECT_TRUE(IsLink(s.dir + "/ANNA.VLT") && IsLink(s.dir + "/ANNA.CAL"));
    EXPECT_EQ(Entries(s.dir + "/sync"), (std::vector<std::string>{"ANNA.CAL", "ANNA.VLT"}));
  }
}

// A write never replaces or feeds anything but a plain file, named or
// linked: a link to a device would otherwise have the device replaced.
TEST(FileSafetyTest, OnlyPlainFilesAreWritten) {
  Scenario s;
  ASSERT_EQ(::mkfifo((s.dir + "/pipe").c_str(), 0600), 0);
  fs::create_directory(s.dir + "/folder");
  fs::create_symlink("pipe", s.dir + "/ANNA.VLT");
  fs::create_symlink("folder", s.dir + "/ANNA.CAL");
  for (const char* name : {"ANNA.VLT", "ANNA.CAL", "pipe", "folder"}) {
    for (int op = 0; op < 2; ++op) {
      try {
        if (op == 0) ReplaceFileLines(name, {"x"});
        else AppendLines(name, {"x"});
        ADD_FAILURE() << name << " written";
      } catch (const VeltError& e) {
        EXPECT_EQ(e.number, 75) << name;
      }
    }
  }
  EXPECT_TRUE(fs::is_fifo(s.dir + "/pipe"));
  EXPECT_TRUE(fs::is_directory(s.dir + "/folder"));
  EXPECT_TRUE(IsLink(s.dir + "/ANNA.VLT"));
  EXPECT_EQ(Entries(s.dir), (std::vector<std::string>{"ANNA.CAL", "ANNA.VLT", "folder", "pipe"}));
}

// Renaming a file onto a linked data file (the working list merged back as
// the calorie list file) puts the content behind the link.
TEST(FileSafetyTest, ARenameOntoALinkedFileKeepsTheLink) {
  Scenario s;
  fs::create_directory(s.dir + "/sync");
  s.WriteFile("sync/ANNA.CAL", {"old"});
  fs::create_symlink("sync/ANNA.CAL", s.dir + "/ANNA.CAL");
  s.WriteFile("ANNA.T01", {"93/12/21,150", "entry"});
  RenameFile("ANNA.T01", "ANNA.CAL");
  EXPECT_TRUE(IsLink(s.dir + "/ANNA.CAL"));
  EXPECT_EQ(s.Lines("sync/ANNA.CAL"), (std::vector<std::string>{"93/12/21,150", "entry"}));
  EXPECT_FALSE(s.Exists("ANNA.T01"));
  EXPECT_EQ(Entries(s.dir + "/sync"), std::vector<std::string>{"ANNA.CAL"});
}

// A weight and food diary is health data: a file the suite creates is the
// user's alone whatever the umask, and a replaced file keeps its mode.
TEST(FileSafetyTest, NewFilesArePrivateAndReplacedOnesKeepTheirMode) {
  Scenario s;
  mode_t oldMask = ::umask(0);
  ReplaceFileLines("new.vlt", {"V3.0"});
  AppendLines("new.cal", {"93/12/21,150"});
  AppendLines("temp1.dat", {"4"});
  ::umask(oldMask);
  EXPECT_EQ(ModeOf(s.dir + "/new.vlt"), 0600u);
  EXPECT_EQ(ModeOf(s.dir + "/new.cal"), 0600u);
  EXPECT_EQ(ModeOf(s.dir + "/temp1.dat"), 0600u);

  for (unsigned mode : {0600u, 0640u, 0400u}) {
    s.WriteFile("ANNA.VLT", {"V3.0"});
    ::chmod((s.dir + "/ANNA.VLT").c_str(), mode);
    ReplaceFileLines("ANNA.VLT", {"V3.0", "rec"});
    EXPECT_EQ(ModeOf(s.dir + "/ANNA.VLT"), mode) << std::oct << mode;
    EXPECT_EQ(s.Lines("ANNA.VLT").size(), 2u);
    ::chmod((s.dir + "/ANNA.VLT").c_str(), 0600);
  }
  // A file renamed over another takes the mode of the one it replaces.
  s.WriteFile("ANNA.CAL", {"old"});
  ::chmod((s.dir + "/ANNA.CAL").c_str(), 0600);
  s.WriteFile("ANNA.T01", {"new"});
  ::chmod((s.dir + "/ANNA.T01").c_str(), 0644);
  RenameFile("ANNA.T01", "ANNA.CAL");
  EXPECT_EQ(ModeOf(s.dir + "/ANNA.CAL"), 0600u);
}

// Where the system lets it (running as root, say), a replaced file keeps
// its owner and group too: a rewrite must not hand the user's file to
// whoever ran the program.
TEST(FileSafetyTest, AReplacedFileKeepsItsOwnerWhereItCan) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  Scenario s;
  s.WriteFile("ANNA.VLT", {"V3.0"});
  const std::string path = s.dir + "/ANNA.VLT";
  ASSERT_EQ(::chown(path.c_str(), 12345, 23456), 0);
  ReplaceFileLines("ANNA.VLT", {"V3.0", "rec"});
  AppendLines("ANNA.VLT", {"more"});
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 23456u);
  EXPECT_EQ(s.Lines("ANNA.VLT").size(), 3u);
}

// ---- failures part-way through a write ------------------------------------

// A disk that fills part-way through an append leaves the file as it was
// before: no half record without its line end.
TEST(FileSafetyTest, AnAppendThatFailsPartWayIsCutBack) {
  for (long written : {0L, 1L, 5L, 9L}) {
    SCOPED_TRACE(written);
    Scenario s;
    s.WriteRaw("ANNA.VLT", "V3.0\r\nrec1\r\n");
    InjectFileFault(0, written);
    try {
      AppendLines("ANNA.VLT", {"record2", "record3"});
      ADD_FAILURE() << "no fault";
    } catch (const VeltError& e) {
      EXPECT_EQ(e.number, 61);
    }
    EXPECT_EQ(s.ReadRaw("ANNA.VLT"), "V3.0\r\nrec1\r\n");
    // An append that made the file leaves none behind.
    InjectFileFault(0, written);
    EXPECT_THROW(AppendLines("new.dat", {"x"}), VeltError);
    EXPECT_FALSE(s.Exists("new.dat"));
  }
}

TEST(FilesTest, AScratchFileIsMadeInOneStepAndNeverOverAFileThatIsThere) {
  Scenario s;
  EXPECT_TRUE(CreateScratchFileBytes("APPLE.dat", "head\r\nitem\r\n"));
  EXPECT_EQ(s.ReadRaw("APPLE.dat"), "head\r\nitem\r\n");
  // Taken in any spelling, or by a link to nowhere: nothing is written.
  EXPECT_FALSE(CreateScratchFileBytes("APPLE.dat", "other\r\n"));
  EXPECT_FALSE(CreateScratchFileBytes("apple.DAT", "other\r\n"));
  std::filesystem::create_symlink(s.dir + "/nowhere", s.dir + "/LINK.dat");
  EXPECT_FALSE(CreateScratchFileBytes("LINK.dat", "other\r\n"));
  EXPECT_FALSE(std::filesystem::exists(s.dir + "/nowhere"));
  EXPECT_EQ(s.ReadRaw("APPLE.dat"), "head\r\nitem\r\n");
  for (long n = 0; n < 2; ++n) {  // the write, then the link
    InjectFileFault(n);
    EXPECT_THROW(CreateScratchFileBytes("PEAR.dat", "x\r\n"), VeltError) << n;
    InjectFileFault(-1);
    EXPECT_FALSE(s.Exists("PEAR.dat")) << n;
  }
  EXPECT_EQ(Entries(s.dir), (std::vector<std::string>{"APPLE.dat", "LINK.dat"})) << "no scratch left";
}

// The hand-over file is replaced by exchanging names with its new copy:
// the new bytes stand under the name, the old copy goes, the mode stays,
// and a fault before the exchange leaves the old file whole.
TEST(FilesTest, AScratchReplaceTakesThePlaceOfTheOldFileInOneStep) {
  for (bool there : {true, false}) {
    SCOPED_TRACE(there);
    Scenario s;
    if (there) {
      s.WriteRaw("temp1.dat", "OLD\r\n");
      ::chmod((s.dir + "/temp1.dat").c_str(), 0640);
    }
    for (long n = 0; n < 2; ++n) {  // the write, then the exchange or rename
      InjectFileFault(n);
      EXPECT_THROW(ReplaceScratchFileLines("temp1.dat", {"NEW"}), VeltError) << n;
      InjectFileFault(-1);
      EXPECT_EQ(s.Exists("temp1.dat"), there) << n;
      if (there) {
        EXPECT_EQ(s.ReadRaw("temp1.dat"), "OLD\r\n") << n;
      }
    }
    ReplaceScratchFileLines("temp1.dat", {"ANNA", " 11"});
    EXPECT_EQ(s.ReadRaw("temp1.dat"), "ANNA\r\n 11\r\n");
    EXPECT_EQ(ModeOf(s.dir + "/temp1.dat"), there ? 0640u : 0600u);
    ReplaceScratchFileLines("temp1.dat", {"BOB"});
    EXPECT_EQ(s.ReadRaw("temp1.dat"), "BOB\r\n");
    EXPECT_EQ(Entries(s.dir), (std::vector<std::string>{"temp1.dat"})) << "no old copy or scratch left";
  }
}

TEST(FileSafetyTest, ARewriteThatFailsPartWayLeavesTheOldFile) {
  Scenario s;
  s.WriteRaw("ANNA.VLT", "V3.0\r\nrec1\r\n");
  ::chmod((s.dir + "/ANNA.VLT").c_str(), 0600);
  std::vector<std::string> before = Entries(s.dir);
  InjectFileFault(0, 7);
  EXPECT_THROW(ReplaceFileLines("ANNA.VLT", {"V3.0", "rec1", "rec2"}), VeltError);
  EXPECT_EQ(s.ReadRaw("ANNA.VLT"), "V3.0\r\nrec1\r\n");
  EXPECT_EQ(Entries(s.dir), before);
}

// ---- no silent cut ---------------------------------------------------------

// A reader returns every line unless it asked for only the first few; a
// file too big to hold is an error the user sees, never a shorter copy.
TEST(FileSafetyTest, ReadersNeverDropLinesTheyWereNotToldTo) {
  Scenario s;
  const size_t lines = 1100000;
  std::string bytes;
  bytes.reserve(lines * 4);
  for (size_t i = 0; i < lines; ++i) bytes += "ab\r\n";
  s.WriteRaw("big.dat", bytes);
  EXPECT_EQ(ReadLines("big.dat").size(), lines);
  EXPECT_EQ(ReadLines("big.dat", 3).size(), 3u);

  // Past the bound that protects memory (a sparse file: no disk used).
  s.WriteRaw("huge.dat", "");
  ASSERT_EQ(::truncate((s.dir + "/huge.dat").c_str(), static_cast<off_t>(kMaxFileBytes) + 1), 0);
  for (size_t n : {SIZE_MAX, size_t{1}}) {  // however few lines are asked for
    try {
      ReadLines("huge.dat", n);
      ADD_FAILURE() << "a file past the bound was read, " << n << " line(s)";
    } catch (const VeltError& e) {
      EXPECT_EQ(e.number, 7);
    }
  }
}

// The changes of one save, made together: the program reads them at once,
// the disk holds none of them until the group is finished, and then all.
struct GroupFiles {
  std::string calOld = "OLD CAL\r\n", vltOld = "V3.0\r\n91/01/01\r\n", working = "91/01/02,150\r\n";
  void Make(const Scenario& s) const {
    s.WriteRaw("ANNA.CAL", calOld);
    s.WriteRaw("ANNA.VLT", vltOld);
    s.WriteRaw("ANNA.T01", working);
    s.WriteRaw("modate.dat", "91/01/02\r\n");
  }
  // What the exit does, in small: the list saved, scratch made and
  // dropped, a record appended, the working list and the date list gone.
  static void Save() {
    ReplaceFileLines("ANNA.CAL", {"NEW CAL"});
    ReplaceFileLines("datelist.dat", {"91/01/02"});
    RenameFile("ANNA.T01", "ANNA.T02");
    ReplaceFileLines("ANNA.T01", {"recalled"});
    AppendLines("modd.dat", {"record"});
    AppendLines("ANNA.VLT", ReadLines("MODD.DAT"));
    RemoveFile("modd.dat");
    RemoveFile("ANNA.T01");
    RemoveFile("MODATE.DAT");
  }
};

TEST(SaveTogetherTest, TheProgramReadsTheGroupAndTheDiskGetsItWhenFinished) {
  Scenario s;
  GroupFiles f;
  f.Make(s);
  SaveTogether group;
  GroupFiles::Save();
  // As the program reads them...
  EXPECT_EQ(ReadLines("anna.cal"), (std::vector<std::string>{"NEW CAL"}));
  EXPECT_EQ(ReadBytes("ANNA.VLT"), f.vltOld + "record\r\n");
  EXPECT_EQ(ReadBytes("ANNA.T02"), f.working);
  EXPECT_EQ(DiskName("DATELIST.DAT"), "datelist.dat");
  EXPECT_EQ(FileSize("ANNA.T01"), -1);
  EXPECT_EQ(FileSize("modate.dat"), -1);
  EXPECT_THROW(ReadLines("modd.dat"), VeltError);
  // ...and as the disk has them: nothing changed yet.
  EXPECT_EQ(s.ReadRaw("ANNA.CAL"), f.calOld);
  EXPECT_EQ(s.ReadRaw("ANNA.VLT"), f.vltOld);
  EXPECT_TRUE(s.Exists("ANNA.T01"));
  EXPECT_FALSE(s.Exists("datelist.dat"));
  group.Finish();
  EXPECT_EQ(s.ReadRaw("ANNA.CAL"), "NEW CAL\r\n");
  EXPECT_EQ(s.ReadRaw("ANNA.VLT"), f.vltOld + "record\r\n");
  EXPECT_EQ(s.ReadRaw("ANNA.T02"), f.working);
  EXPECT_EQ(s.ReadRaw("datelist.dat"), "91/01/02\r\n");
  EXPECT_EQ(Entries(s.dir), (std::vector<std::string>{"ANNA.CAL", "ANNA.T02", "ANNA.VLT", "datelist.dat"}))
      << "removed files gone, no new file left beside them";
  EXPECT_EQ(ModeOf(s.dir + "/datelist.dat"), 0600u);
}

// A fault at every write and rename in turn: each file is old or new and
// whole, the files the group removes go only once every new file is in
// place, and no new file is left beside them.  A group left by an error
// changes nothing at all.
TEST(SaveTogetherTest, AFaultAnywhereLeavesEveryFileOldOrNew) {
  GroupFiles f;
  for (long n = 0;; ++n) {
    SCOPED_TRACE(n);
    Scenario s;
    f.Make(s);
    InjectFileFault(n);
    bool failed = false;
    try {
      SaveTogether group;
      GroupFiles::Save();
      group.Finish();
    } catch (const VeltError&) {
      failed = true;
    }
    InjectFileFault(-1);
    std::string cal = s.ReadRaw("ANNA.CAL"), vlt = s.ReadRaw("ANNA.VLT");
    EXPECT_TRUE(cal == f.calOld || cal == "NEW CAL\r\n") << cal;
    EXPECT_TRUE(vlt == f.vltOld || vlt == f.vltOld + "record\r\n") << vlt;
    bool allNew = cal == "NEW CAL\r\n" && vlt != f.vltOld && s.Exists("ANNA.T02") && s.Exists("datelist.dat");
    // The working list and the modified days stay until everything is new.
    if (!allNew) {
      EXPECT_EQ(s.ReadRaw("ANNA.T01"), f.working);
      EXPECT_TRUE(s.Exists("modate.dat"));
    }
    EXPECT_FALSE(s.Exists("modd.dat"));
    for (const std::string& e : Entries(s.dir)) EXPECT_NE(e[0], '.') << "left behind: " << e;
    if (!failed) {
      EXPECT_GT(n, 0) << "no step of the group was faulted";
      EXPECT_TRUE(allNew);
      EXPECT_FALSE(s.Exists("ANNA.T01"));
      break;
    }
    ASSERT_LT(n, 50) << "the fault never stopped";
  }
  Scenario s;
  f.Make(s);
  try {
    SaveTogether group;
    GroupFiles::Save();
    throw VeltError(61, "disk full");
  } catch (const VeltError&) {
  }
  EXPECT_EQ(s.ReadRaw("ANNA.CAL"), f.calOld);
  EXPECT_EQ(s.ReadRaw("ANNA.VLT"), f.vltOld);
  EXPECT_EQ(s.ReadRaw("ANNA.T01"), f.working);
  EXPECT_EQ(Entries(s.dir), (std::vector<std::string>{"ANNA.CAL", "ANNA.T01", "ANNA.VLT", "modate.dat"}));
  // Reads go to the disk again.
  EXPECT_EQ(ReadBytes("anna.cal"), f.calOld);
  EXPECT_EQ(DiskName("DATELIST.DAT"), "DATELIST.DAT");
}

// The directory's names are read once for the lookups that ignore case:
// the program's own changes show at once, and so does a file another
// program made in the meantime.
TEST(FilesTest, KeptNamesFollowEveryChange) {
  Scenario s;
  EXPECT_EQ(DiskName("BEV.DAT"), "BEV.DAT");
  ReplaceFileLines("bev.dat", {"x"});
  EXPECT_EQ(DiskName("BEV.DAT"), "bev.dat");
  RenameFile("BEV.DAT", "fish.dat");
  EXPECT_EQ(DiskName("BEV.DAT"), "BEV.DAT");
  EXPECT_EQ(DiskName("FISH.DAT"), "fish.dat");
  AppendLines("veg.dat", {"y"});
  EXPECT_EQ(DiskName("VEG.DAT"), "veg.dat");
  RemoveFile("FISH.DAT");
  EXPECT_EQ(DiskName("FISH.DAT"), "FISH.DAT");
  // Made behind the program's back, right after a look and long after one.
  s.WriteRaw("meat.dat", "z\r\n");
  EXPECT_EQ(DiskName("MEAT.DAT"), "meat.dat");
  ::usleep(80 * 1000);
  EXPECT_EQ(DiskName("SOUP.DAT"), "SOUP.DAT");
  s.WriteRaw("soup.dat", "z\r\n");
  EXPECT_EQ(DiskName("SOUP.DAT"), "soup.dat");
  std::filesystem::remove(s.dir + "/soup.dat");
  EXPECT_EQ(DiskName("SOUP.DAT"), "SOUP.DAT");
  // Two spellings: the first in byte order, as before.
  s.WriteRaw("Pie.dat", "a\r\n");
  s.WriteRaw("pie.dat", "b\r\n");
  EXPECT_EQ(DiskName("PIE.DAT"), "Pie.dat");
}

}  // namespace
}  // namespace velt

