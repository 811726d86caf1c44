// Every file the programs and the patch tool open, create, delete or rename goes
// through here.
// Names are UTF-8, relative to the current directory unless they carry a path;
// an existing file is found case-insensitively in its directory (TASK.REZ and
// task.rez are one file), a new file takes the spelling it is given. Where the
// letter case tells several files apart, one name still means one file (Resolve).
// Text files are written with CR LF line ends and read with CR LF or LF; files we
// read may be UTF-8 or CP866 (told apart by whether they are valid UTF-8) and are
// handed out as UTF-8. Files of single bytes (the executables the patch tool
// corrects) are read and written as they are.
// Only regular files are read or written (a symbolic link leads to its file): a
// pipe, a device or a directory by a data file's name is refused with the usual
// failure message of the operation, without waiting on it, and every read is bound
// by the size a file of its kind can have (file_limits.h).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_limits.h"

namespace files {

// An input/output failure on a named file. what() is a Russian message for the user.
struct FileError : std::runtime_error {
  FileError(std::string op, std::string name, std::string message, int err = 0)
      : std::runtime_error(std::move(message)), op(std::move(op)), name(std::move(name)), err(err) {}
  std::string op;    // "open", "create", "read", "write", "remove", "rename"
  std::string name;  // the file name as the program gave it
  int err;           // the system's error code (errno) when it gave one, else 0
};

// A file whose contents do not follow the expected format (not a number where a
// number belongs, ended early).
struct FormatError : FileError {
  FormatError(std::string name, int line, std::string detail);
  int line;  // 1-based line where reading stopped, 0 when unknown
};

// --- names ----------------------------------------------------------------------
// The path to use for a name: the existing file matching it case-insensitively, or
// the name as given when there is none. Where several files of the directory match
// (plan.isx and PLAN.ISX side by side), the first of these that finds any decides:
//  1. the entry spelt exactly as the name;
//  2. the entries whose base name (before the last point) is spelt exactly as the
//     name's, the extension in any case: the programs spell one file's extension
//     both ".isx" and ".ISX", so "plan.ISX" is the file the user made as plan.isx;
//  3. every entry that matches case-insensitively.
// One entry at that level is the file; several are ambiguous, a FileError ("open")
// naming them, so that no command works on a file picked by directory order.
std::string Resolve(std::string_view name);
bool Exists(std::string_view name);  // a file (or directory) by that name exists
bool IsDirectory(std::string_view name);
void Remove(std::string_view name);                       // missing file: nothing; failure: FileError
void Rename(std::string_view from, std::string_view to);  // replaces `to`; failure: FileError
bool SameName(std::string_view a, std::string_view b);    // case-insensitive (Cyrillic too)
// True when the typed file name denotes the file `name` of the current directory:
// letter case and "./" or "dir/.." steps in the name do not matter. Only the
// spelling is looked at; the disk is not consulted.
bool NamesFile(std::string_view typed, std::string_view name);

// The checks the readers and writers below make, for a dialogue to make before any
// work is done for a name. CheckReadable: FileError ("open") unless the name leads
// to a regular file. CheckWritable: FileError ("create") when the name leads to
// something that is not a regular file, to a loop of links, or through a dangling
// link into a directory that does not exist (a dangling link into an existing
// directory is fine: writing creates the file it names).
void CheckReadable(std::string_view name);
void CheckWritable(std::string_view name);

// Whole files: FileError when the name does not lead to a regular file or the file
// holds more than maxBytes. ReadWhole reuses the buffer it is given.
std::vector<uint8_t> ReadAllBytes(std::string_view name, size_t maxBytes = kViewedFileMax);
void ReadWhole(std::string_view name, std::string& text, size_t maxBytes);

// The instruction file of a program: the current directory first, then the help
// directory installed beside the executable (../share/sorvata2/help), then the
// configured install directory, then the source tree's help/ folder. Empty when none.
std::string FindHelpFile(std::string_view name);

// --- writing text ---------------------------------------------------------------
class TextWriter {
 public:
  TextWriter() = default;
  explicit TextWriter(std::string_view name);  // creates or truncates; FileError on failure
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Creates the file or empties the regular file the name leads to (through links);
  // anything else by that name is refused.
  void Open(std::string_view name);
  // Creates a new file, refused when anything at all carries the name.
  void Create(std::string_view name);
  bool IsOpen() const { return fd_ >= 0; }
  void Write(std::string_view text);           // UTF-8, as is
  void WriteLine(std::string_view text = {});  // text and CR LF
  void Close();                                // flushes; FileError on failure
  void Flush();                                // writes out what is buffered; FileError on failure
  const std::string& Name() const { return name_; }

 private:
  // Closes what is open and takes `name` afresh; returns its resolved path.
  std::string Start(std::string_view name);
  int fd_ = -1;
  std::string name_;
  std::string buf_;
};

// --- reading text ---------------------------------------------------------------
// Reads a whole text file (or a string, in tests) and hands out lines and values
// as a Pascal text file would: number readers skip blanks and line ends before the
// number; ReadLn-style readers take one value and skip the rest of the line.
class TextReader {
 public:
  TextReader() = default;
  // FileError when it cannot be read, is not a regular file or holds more than
  // maxBytes (the bound of the file's kind, file_limits.h).
  explicit TextReader(std::string_view name, size_t maxBytes = kViewedFileMax);
  static TextReader FromString(std::string text, std::string name = "<text>");

  void Open(std::string_view name, size_t maxBytes = kViewedFileMax);
  bool Eof() const;        // nothing but (possibly) a final Ctrl-Z is left
  bool Eoln() const;       // at a line end or at the end
  std::string ReadLine();  // the rest of the line; moves past its end
  void SkipLine();         // the same, discarding
  int16_t ReadInt();       // skips blanks and line ends; FormatError if not an integer
  long ReadLong();         // the same without the 16-bit limit
  double ReadReal();       // the same for a real
  int16_t ReadIntLn() {
    auto v = ReadInt();
    SkipLine();
    return v;
  }
  double ReadRealLn() {
    auto v = ReadReal();
    SkipLine();
    return v;
  }
  int Line() const { return line_; }  // 1-based line of the read position
  const std::string& Name() const { return name_; }
  bool WasCp866() const { return cp866_; }

 private:
  std::string Token();  // skips blanks/line ends, then takes a run of non-blanks
  // The next number's text converted by `convert` (0 when it is a number);
  // FormatError naming `expected` otherwise, or the end of the file.
  template <class T, class Convert>
  T Number(const char* expected, Convert convert);
  std::string text_;
  size_t pos_ = 0;
  int line_ = 1;
  std::string name_;
  bool cp866_ = false;
};

// --- the temporary-file protocol --------------------------------------------------
// Data is written into a temporary file (prom.isx, prom) that takes the final name
// only when the directive ends normally. A TempFile that is neither committed nor
// discarded is removed when it goes out of scope; a signal or the end of input
// removes every temporary file still open.
class TempFile {
 public:
  // Creates it; FileError on failure, and when anything by that name already exists
  // (it belongs to the user and is left alone).
  explicit TempFile(std::string name);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  TextWriter& Out() { return out_; }
  // Closes the temporary file and renames it to `finalName`, replacing the old file
  // (removeOld says the caller expects one; the replacement is a single rename either
  // way, so a failure never loses the old file). On a failure the temporary file is
  // removed and FileError is thrown.
  // A final name that is a symbolic link is written through: the new contents land
  // on the file the chain of links leads to and the link stays. When that file (or
  // the final name itself) lies in another directory, the contents are first copied
  // into a temporary file of the same name beside it, which is then renamed onto it,
  // so the replacement is still one rename on that file's own disk. A dangling link
  // gets its file created, when the directory it names exists. A final name that
  // leads to anything but a regular file is refused.
  void Commit(std::string_view finalName, bool removeOld);
  void Discard();  // closes and removes it
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  std::string regPath_;
  TextWriter out_;
  bool done_ = false;
};

// The check TempFile's constructor makes, for a command to make before it writes
// anything: FileError when anything at all carries the temporary name.
void CheckTempFree(std::string_view name);

// Registers a path for removal on abnormal exit (signals, end of input); the
// registry is safe to use from a signal handler. TempFile uses these itself.
void RegisterTemp(std::string_view path);
void UnregisterTemp(std::string_view path);
void RemoveRegisteredTemps();  // async-signal-safe; the files of WorkLocks go last

// --- the working files' lock ---------------------------------------------------------
// A solve's working files (SIMPL.ISX, S.ISX, iterativ.txt, the game's duelplan
// files) carry fixed names in the current directory, so two solves there at once
// would write into each other's files. A WorkLock is held for the whole of one
// solve: its file is created exclusively (O_EXCL) and locked (flock) as long as it
// is held, and removed when it is let go (on a signal too, after the temporary
// files). A lock file that no process holds, left by a run that was killed, is taken
// over, and the working files that run noted in it (NoteLockedFile) are removed
// then. The file says what it is in its first line; a file of the lock's name that
// does not (the user's own), a link or a directory is never taken over or removed.
// A WorkLock made while this process holds the lock already shares it (a command
// that holds it around a solve that takes it too).
class WorkLock {
 public:
  // Takes the lock `name` (spelt as given, in the current directory unless it
  // carries a path). `workFiles`: the names of the working files it guards, spelt as
  // the solves spell them. FileError ("create") with `busyMessage` when another
  // process holds it, with a message of its own when its name is taken by something
  // else.
  WorkLock(std::string name, std::string busyMessage, std::vector<std::string> workFiles);
  ~WorkLock();
  WorkLock(const WorkLock&) = delete;
  WorkLock& operator=(const WorkLock&) = delete;

 private:
  std::string name_;
};

// Notes in the lock file `lockName` that this run is about to make the working file
// `file` (one of the lock's workFiles), so that a run that takes the lock over
// after this one was killed removes it. Nothing when this process does not hold the
// lock; FileError when the note cannot be written.
void NoteLockedFile(std::string_view lockName, std::string_view file);

// --- number formats ---------------------------------------------------------------
// The 17-character exponent form of data files: " 1.5000000000E+00".
std::string Exp17(double x);
// Pascal's x:w for reals (exponent form in w characters, at least 8).
std::string Exp(double x, int width);
// Pascal's x:w:d (fixed, d decimals, right-aligned in w).
std::string Fixed(double x, int width, int decimals);
// Pascal's n:w (right-aligned in w; no padding when w is 0).
std::string Int(long n, int width = 0);
// Text padded with blanks on the right (or left) to w characters (UTF-8 aware).
std::string PadRight(std::string_view s, int width);
std::string PadLeft(std::string_view s, int width);
// The first n characters of a UTF-8 string.
std::string Utf8Prefix(std::string_view s, size_t n);

// The range of the reals of the data files: a real that is not 0 has a magnitude
// from kRealSmallest to kRealLargest, both included, as the decimals are written.
// Every reader of a source value (typed or read from a file) refuses any other.
inline constexpr double kRealSmallest = 2.9e-39;
inline constexpr double kRealLargest = 1.7e38;
inline bool InFileRange(double v) {
  const double m = v < 0 ? -v : v;
  return v == 0 || (m >= kRealSmallest && m <= kRealLargest);
}

// Pascal's Val for what the user typed: 0 when the whole text is a number, else the
// 1-based position of the first character that is not part of one. Integers outside
// -32768..32767 are refused (the position of the digit that overflows), and so are
// reals outside the data files' range (the position of the last character), a
// number too small for any real (1E-400) among them: only a zero is read as 0.
int ValInt(std::string_view text, int16_t& out);
int ValReal(std::string_view text, double& out);
// Whether ValReal refuses the text for the size of its number alone (it is written
// as a number); then RangeRefusal is the reason to give for it, naming the range.
bool OutOfFileRange(std::string_view text);
std::string RangeRefusal(std::string_view text);

// --- files of single bytes -----------------------------------------------------------
// Executables read and written as they are, in large blocks (the patch tool). Every
// failure is a FileError carrying the system's error code, so the caller can say why.

// What a name leads to, without following a link by that name.
enum class EntryKind { None, Regular, Link, Directory, Other };
EntryKind KindOf(std::string_view name);

class ByteReader {
 public:
  ByteReader() = default;
  ~ByteReader();
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;
  // Opens the regular file the name leads to (through links), never waiting on it:
  // false when the name leads to nothing, to anything but a regular file, or when
  // the file cannot be opened. Looked at before the open and again on the open file.
  bool Open(std::string_view name);
  // Why the last Open failed: the system's error code, ENOENT when the name led to
  // nothing, EISDIR for a directory, EINVAL for anything else that is not a regular file.
  int OpenError() const { return openError_; }
  uint64_t Size() const { return size_; }
  size_t Read(uint8_t* buf, size_t n);  // as much as there is, up to n; 0 at the end
  // The open file is the one `name` leads to now.
  bool Is(std::string_view name) const;
  const std::string& Name() const { return name_; }

 private:
  friend class ByteWriter;
  int fd_ = -1;
  int openError_ = 0;
  uint64_t size_ = 0;
  std::string name_;
};

class ByteWriter {
 public:
  ByteWriter() = default;
  ~ByteWriter();
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;
  // A working file made afresh: an old regular file or link by that name is removed
  // first (so the file a link leads to is left as it is, not truncated); anything
  // else by that name stays and the create fails.
  void CreateFresh(std::string_view name);
  void Write(const uint8_t* p, size_t n);
  // Copies the rest of `from`; more than maxBytes is a read failure (EFBIG). The
  // kernel copies without passing the bytes through here where it can.
  void CopyFrom(ByteReader& from, uint64_t maxBytes);
  void Close();  // a delayed write failure shows here
  const std::string& Name() const { return name_; }

 private:
  int fd_ = -1;
  std::string name_;
};

// --- a test hook ----------------------------------------------------------------
// When set, called before every operation ("create", "open", "write", "close",
// "remove", "rename") with the file name; returning true makes it fail.
using FaultHook = std::function<bool(std::string_view op, std::string_view name)>;
void SetFaultHook(FaultHook hook);

}  // namespace files
