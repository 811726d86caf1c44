#include "files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <type_traits>

#include "platform/console/cp866.h"

namespace files {
namespace {

FaultHook g_hook;

bool Fault(std::string_view op, std::string_view name) { return g_hook && g_hook(op, name); }

std::string Quote(std::string_view name) {
  std::string q;
  q.reserve(name.size() + 2);
  q += '"';
  q.append(name);
  q += '"';
  return q;
}

// The key under which two names are the same file: Latin and Cyrillic letters
// folded to lower case, every other character kept as it is, so a typed '?' never
// stands for a letter the code page lacks. A name that is not UTF-8 (a file made
// by another system) folds only its Latin letters.
std::string LowerKey(std::string_view utf8) {
  std::string key;
  if (!cp866::IsValidUtf8(utf8)) {
    for (char ch : utf8) key += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : ch;
    return key;
  }
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = cp866::DecodeUtf8(utf8, i);
    if (cp >= 'A' && cp <= 'Z')
      cp += 32;
    else if (cp >= 0x0410 && cp <= 0x042F)
      cp += 0x20;  // А..Я -> а..я
    else if (cp >= 0x0400 && cp <= 0x040F)
      cp += 0x50;  // Ё, Є, Ї, Ў -> ё, є, ї, ў
    cp866::AppendUtf8(key, cp);
  }
  return key;
}

bool PathExists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

FileError OpenError(std::string_view name) {
  return FileError("open", std::string(name), "Не удалось открыть файл " + Quote(name) + ".");
}

FileError CreateError(std::string_view name) {
  return FileError("create", std::string(name), "Не удалось создать файл " + Quote(name) + ".");
}

FileError RenameError(std::string_view from, std::string_view to) {
  return FileError("rename", std::string(from),
                   "Не удалось переименовать файл " + Quote(from) + " в " + Quote(to) + ".");
}

// A bound in the words of the message: whole megabytes (or kilobytes) rounded down,
// so that "more than" stays true of every refused file.
std::string SizeText(size_t bytes) {
  if (bytes >= 1024 * 1024) return std::to_string(bytes / (1024 * 1024)) + " Мбайт";
  if (bytes >= 1024) return std::to_string(bytes / 1024) + " Кбайт";
  return std::to_string(bytes) + " байт";
}

FileError TooLarge(std::string_view name, size_t maxBytes) {
  return FileError("open", std::string(name),
                   "Файл " + Quote(name) + " слишком велик: больше " + SizeText(maxBytes) + ".");
}

std::string DirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LeafOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path a name leads to through symbolic links, a relative link being read from
// the directory that holds it (as the system reads it). The path found may not
// exist: a dangling link leads to the file it would make. False on a loop (a chain
// longer than the system itself follows).
bool FollowLinks(std::string path, std::string& out) {
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      out = path;
      return true;
    }
    char buf[4096];
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    if (n <= 0 || static_cast<size_t>(n) == sizeof buf) return false;
    std::string target(buf, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (target[0] != '/' && slash != std::string::npos) target = path.substr(0, slash + 1) + target;
    path = std::move(target);
  }
  return false;
}

bool SameDirectory(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(DirOf(a).c_str(), &sa) == 0 && ::stat(DirOf(b).c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// "prom.isx" with n: "prom<n>.isx" ("prom" itself for 0).
std::string Numbered(const std::string& leaf, int n) {
  if (n == 0) return leaf;
  const size_t dot = leaf.find('.');
  return dot == std::string::npos ? leaf + std::to_string(n)
                                  : leaf.substr(0, dot) + std::to_string(n) + leaf.substr(dot);
}

// Copies the file `from` into a new temporary file of the same name beside
// `target` and renames that onto `target`; false on any failure, with nothing left
// behind and `target` as it was.
bool ReplaceFromCopy(const std::string& from, const std::string& target) {
  const std::string dir = DirOf(target);
  std::string beside;
  int out = -1;
  for (int n = 0; n < 100 && out < 0; ++n) {
    beside = dir + "/" + Numbered(LeafOf(from), n);
    out = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644);
    if (out < 0 && errno != EEXIST) return false;
  }
  if (out < 0) return false;
  RegisterTemp(beside);
  bool ok = true;
  const int in = ::open(from.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (in < 0) ok = false;
  char buf[65536];
  while (ok) {
    const ssize_t r = ::read(in, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      ok = r == 0;
      break;
    }
    for (ssize_t off = 0; ok && off < r;) {
      const ssize_t w = ::write(out, buf + off, static_cast<size_t>(r - off));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0)
        ok = false;
      else
        off += w;
    }
  }
  if (in >= 0) ::close(in);
  if (::close(out) != 0) ok = false;
  if (ok && ::rename(beside.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) ::unlink(beside.c_str());
  UnregisterTemp(beside);
  return ok;
}

// The registry of temporary files for signal-time removal: fixed storage, no allocation.
constexpr int kMaxTemps = 16;
constexpr int kMaxPath = 1024;
char g_temps[kMaxTemps][kMaxPath];
volatile int g_tempUsed[kMaxTemps];
// The lock files, apart: removed after every temporary file, so that no other run
// takes the lock while the working files it guards are still being removed.
constexpr int kMaxLocks = 2;
char g_locks[kMaxLocks][kMaxPath];
volatile int g_lockUsed[kMaxLocks];

bool Register(char (*slots)[kMaxPath], volatile int* used, int count, std::string_view path) {
  if (path.size() >= kMaxPath) return false;
  for (int i = 0; i < count; ++i) {
    if (!used[i]) {
      std::memcpy(slots[i], path.data(), path.size());
      slots[i][path.size()] = 0;
      used[i] = 1;
      return true;
    }
  }
  return false;
}

void Unregister(char (*slots)[kMaxPath], volatile int* used, int count, std::string_view path) {
  for (int i = 0; i < count; ++i)
    if (used[i] && path == slots[i]) used[i] = 0;
}

FileError TempNameTaken(std::string_view name) {
  return FileError("create", std::string(name),
                   "Файл " + Quote(name) + " уже есть; это имя временного файла программы - переименуйте файл.");
}

// The first line of a lock file: what it is, for a person who finds one.
constexpr std::string_view kLockMark = "SORVATA2: рабочие файлы решения заняты";

}  // namespace

FormatError::FormatError(std::string name, int line_, std::string detail)
    : FileError("read", name,
                "Файл " + Quote(name) + ": нарушен формат данных" +
                    (line_ > 0 ? " (строка " + std::to_string(line_) + ")" : std::string()) +
                    (detail.empty() ? std::string() : ": " + detail) + "."),
      line(line_) {}

bool SameName(std::string_view a, std::string_view b) { return LowerKey(a) == LowerKey(b); }

std::string Resolve(std::string_view name) {
  std::string n(name);
  struct stat st;
  if (n.empty() || ::lstat(n.c_str(), &st) == 0) return n;
  const size_t slash = n.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : n.substr(0, slash));
  const std::string leaf = slash == std::string::npos ? n : n.substr(slash + 1);
  const std::string key = LowerKey(leaf);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return n;
  std::vector<std::string> found;
  while (dirent* e = ::readdir(d))
    if (LowerKey(e->d_name) == key) found.emplace_back(e->d_name);
  ::closedir(d);
  if (found.empty()) return n;
  // The base name spelt exactly, the extension in any case (the matches all have the
  // name's length in letters, so only the spelling of the stem tells them apart).
  const std::string stem = leaf.substr(0, leaf.rfind('.'));
  std::vector<std::string> sameStem;
  for (const std::string& f : found)
    if (f.compare(0, stem.size(), stem) == 0 && f.rfind('.') == stem.size()) sameStem.push_back(f);
  if (stem.size() == leaf.size()) sameStem.clear();  // no extension: level 2 is level 1
  std::vector<std::string>& pick = sameStem.empty() ? found : sameStem;
  if (pick.size() > 1) {
    std::sort(pick.begin(), pick.end());
    std::string list;
    for (size_t k = 0; k < pick.size(); ++k)
      list += (k == 0 ? "" : k + 1 == pick.size() ? " и " : ", ") + Quote(pick[k]);
    throw FileError("open", n,
                    "Имени " + Quote(n) + " отвечают несколько файлов каталога: " + list +
                        "; укажите имя с точным написанием букв или переименуйте лишние файлы.");
  }
  return slash == std::string::npos ? pick[0] : n.substr(0, slash + 1) + pick[0];
}

bool NamesFile(std::string_view typed, std::string_view name) {
  return SameName(std::filesystem::path(typed).lexically_normal().generic_string(), name);
}

bool Exists(std::string_view name) { return !name.empty() && PathExists(Resolve(name)); }

bool IsDirectory(std::string_view name) {
  struct stat st;
  return ::stat(Resolve(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void Remove(std::string_view name) {
  const std::string p = Resolve(name);
  const bool failed = Fault("remove", name) || (::unlink(p.c_str()) != 0 && errno != ENOENT);
  const int err = errno;  // kept before the message is made
  if (failed) throw FileError("remove", std::string(name), "Не удалось удалить файл " + Quote(name) + ".", err);
}

void Rename(std::string_view from, std::string_view to) {
  const std::string src = Resolve(from);
  std::string dst = Resolve(to);
  const bool failed = Fault("rename", from) || ::rename(src.c_str(), dst.c_str()) != 0;
  const int err = errno;  // kept before the message is made
  if (failed)
    throw FileError("rename", std::string(from),
                    "Не удалось переименовать файл " + Quote(from) + " в " + Quote(to) + ".", err);
}

void CheckReadable(std::string_view name) {
  struct stat st;
  if (::stat(Resolve(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw OpenError(name);
}

void CheckWritable(std::string_view name) {
  std::string target;
  if (!FollowLinks(Resolve(name), target)) throw CreateError(name);
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) throw CreateError(name);
    return;
  }
  if (::stat(DirOf(target).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw CreateError(name);
}

void ReadWhole(std::string_view name, std::string& text, size_t maxBytes) {
  const std::string p = Resolve(name);
  if (Fault("open", name)) throw OpenError(name);
  // The kind is looked at before the open, so that a pipe is never waited on, and
  // again on the open file, which is opened without waiting in case the name
  // changed in between.
  struct stat st;
  if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw OpenError(name);
  if (static_cast<uint64_t>(st.st_size) > maxBytes) throw TooLarge(name, maxBytes);
  const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw OpenError(name);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw OpenError(name);
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    throw TooLarge(name, maxBytes);
  }
  // One byte beyond the size, to see the end at once; a file that grows while it is
  // read is read no further than one byte past its bound.
  text.resize(static_cast<size_t>(st.st_size) + 1);
  size_t got = 0;
  for (;;) {
    if (got == text.size()) {
      if (got > maxBytes) break;
      text.resize(std::min(text.size() + 65536, maxBytes + 1));
    }
    const ssize_t r = ::read(fd, text.data() + got, text.size() - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      throw FileError("read", std::string(name), "Ошибка чтения файла " + Quote(name) + ".");
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  ::close(fd);
  if (got > maxBytes) throw TooLarge(name, maxBytes);
  text.resize(got);
}

std::vector<uint8_t> ReadAllBytes(std::string_view name, size_t maxBytes) {
  std::string text;
  ReadWhole(name, text, maxBytes);
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string FindHelpFile(std::string_view name) {
  // Only a regular file is an instruction file: a pipe or a directory by its name
  // here, or several files that the name does not tell apart, are passed over for
  // the installed one.
  const auto regular = [](const std::string& n) -> std::string {
    struct stat st;
    try {
      const std::string p = Resolve(n);
      if (::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return p;
    } catch (const FileError&) {
    }
    return {};
  };
  if (std::string here = regular(std::string(name)); !here.empty()) return here;
  // An installed program finds the files installed beside it first, wherever the
  // prefix was; a program run from its build tree finds the source tree's.
  std::vector<std::string> dirs;
  char exe[4096];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::filesystem::path bin;
  if (n > 0) {
    exe[n] = 0;
    bin = std::filesystem::path(exe).parent_path();
    dirs.push_back((bin / "../share/sorvata2/help").string());
  }
  dirs.push_back(SORVATA_HELP_INSTALL_DIR);
  dirs.push_back(SORVATA_HELP_SOURCE_DIR);
  if (!bin.empty()) dirs.push_back((bin / "../../help").string());
  for (const auto& d : dirs)
    if (std::string p = regular(d + "/" + std::string(name)); !p.empty()) return p;
  return {};
}

// --- TextWriter ------------------------------------------------------------------

TextWriter::TextWriter(std::string_view name) { Open(name); }

TextWriter::~TextWriter() {
  if (fd_ >= 0) ::close(fd_);
}

std::string TextWriter::Start(std::string_view name) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  name_ = std::string(name);
  buf_.clear();
  std::string p = Resolve(name);
  if (Fault("create", name)) throw CreateError(name_);
  return p;
}

void TextWriter::Open(std::string_view name) {
  const std::string p = Start(name);
  // A device or a pipe is refused before the open (which would wait on a pipe) and
  // again on the open file; the file is emptied only once it is known to be a
  // regular one. The open follows links, so the file a link leads to is written.
  struct stat st;
  if (::stat(p.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) throw CreateError(name_);
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) throw CreateError(name_);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    throw CreateError(name_);
  }
  fd_ = fd;  // O_NONBLOCK means nothing to a regular file's writes
}

void TextWriter::Create(std::string_view name) {
  const std::string p = Start(name);
  // O_EXCL: a link by that name, even a dangling one, is not followed.
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) throw CreateError(name_);
  fd_ = fd;
}

void TextWriter::Write(std::string_view text) {
  buf_ += text;
  if (buf_.size() >= 65536) Flush();
}

void TextWriter::WriteLine(std::string_view text) {
  buf_ += text;
  buf_ += "\r\n";
  if (buf_.size() >= 65536) Flush();
}

void TextWriter::Flush() {
  if (fd_ < 0) return;
  if (Fault("write", name_)) {
    buf_.clear();
    throw FileError("write", name_, "Ошибка записи в файл " + Quote(name_) + ".");
  }
  size_t off = 0;
  while (off < buf_.size()) {
    const ssize_t w = ::write(fd_, buf_.data() + off, buf_.size() - off);
    if (w < 0) {
      if (errno == EINTR) continue;
      buf_.clear();
      throw FileError("write", name_, "Ошибка записи в файл " + Quote(name_) + ".");
    }
    off += static_cast<size_t>(w);
  }
  buf_.clear();
}

void TextWriter::Close() {
  if (fd_ < 0) return;
  try {
    Flush();
  } catch (...) {
    ::close(fd_);
    fd_ = -1;
    throw;
  }
  const int rc = ::close(fd_);
  fd_ = -1;
  if (rc != 0 || Fault("close", name_)) throw FileError("write", name_, "Ошибка записи в файл " + Quote(name_) + ".");
}

// --- TextReader ------------------------------------------------------------------

TextReader::TextReader(std::string_view name, size_t maxBytes) { Open(name, maxBytes); }

TextReader TextReader::FromString(std::string text, std::string name) {
  TextReader r;
  r.name_ = std::move(name);
  if (!cp866::IsValidUtf8(text)) {
    r.text_ = cp866::ToUtf8(text);
    r.cp866_ = true;
  } else {
    r.text_ = std::move(text);
  }
  return r;
}

void TextReader::Open(std::string_view name, size_t maxBytes) {
  std::string bytes;
  ReadWhole(name, bytes, maxBytes);
  *this = FromString(std::move(bytes), std::string(name));
}

bool TextReader::Eof() const { return pos_ >= text_.size() || text_[pos_] == 0x1A; }

bool TextReader::Eoln() const { return Eof() || text_[pos_] == '\n' || text_[pos_] == '\r'; }

std::string TextReader::ReadLine() {
  size_t end = pos_;
  while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r' && text_[end] != 0x1A) ++end;
  std::string line(text_, std::min(pos_, text_.size()), end - std::min(pos_, end));
  pos_ = std::max(pos_, end);
  if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  ++line_;
  return line;
}

void TextReader::SkipLine() { ReadLine(); }

std::string TextReader::Token() {
  while (!Eof()) {
    const char c = text_[pos_];
    if (c == ' ' || c == '\t') {
      ++pos_;
    } else if (c == '\r' || c == '\n') {
      if (c == '\n') ++line_;
      ++pos_;
    } else {
      break;
    }
  }
  std::string t;
  while (!Eof()) {
    const char c = text_[pos_];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') break;
    t += c;
    ++pos_;
  }
  return t;
}

template <class T, class Convert>
T TextReader::Number(const char* expected, Convert convert) {
  const std::string t = Token();
  if (t.empty()) throw FormatError(name_, line_, "файл кончился раньше времени");
  T v;
  if (convert(t, v) != 0) {
    if constexpr (std::is_same_v<T, double>)
      if (OutOfFileRange(t)) throw FormatError(name_, line_, RangeRefusal(t));
    throw FormatError(name_, line_, std::string(expected) + ", а не \"" + t + "\"");
  }
  return v;
}

int16_t TextReader::ReadInt() {
  return Number<int16_t>("ожидалось целое число", [](const std::string& t, int16_t& v) { return ValInt(t, v); });
}

long TextReader::ReadLong() {
  return Number<long>("ожидалось целое число", [](const std::string& t, long& v) {
    char* end = nullptr;
    errno = 0;
    v = std::strtol(t.c_str(), &end, 10);
    return errno != 0 || *end != 0 ? 1 : 0;
  });
}

double TextReader::ReadReal() {
  return Number<double>("ожидалось число", [](const std::string& t, double& v) { return ValReal(t, v); });
}

// --- temporary files -----------------------------------------------------------------

void RegisterTemp(std::string_view path) { Register(g_temps, g_tempUsed, kMaxTemps, path); }

void UnregisterTemp(std::string_view path) { Unregister(g_temps, g_tempUsed, kMaxTemps, path); }

void RemoveRegisteredTemps() {
  for (int i = 0; i < kMaxTemps; ++i) {
    if (g_tempUsed[i]) {
      ::unlink(g_temps[i]);
      g_tempUsed[i] = 0;
    }
  }
  for (int i = 0; i < kMaxLocks; ++i) {
    if (g_lockUsed[i]) {
      ::unlink(g_locks[i]);
      g_lockUsed[i] = 0;
    }
  }
}

void CheckTempFree(std::string_view name) {
  struct stat st;
  if (::lstat(Resolve(name).c_str(), &st) == 0) throw TempNameTaken(name);
}

TempFile::TempFile(std::string name) : name_(std::move(name)) {
  // A file of the user's that happens to carry the temporary name is never emptied,
  // nor a link by that name followed.
  CheckTempFree(name_);
  out_.Create(name_);
  regPath_ = Resolve(name_);
  RegisterTemp(regPath_);
}

TempFile::~TempFile() {
  if (!done_) {
    try {
      Discard();
    } catch (...) {
    }
  }
}

void TempFile::Discard() {
  done_ = true;
  try {
    out_.Close();
  } catch (...) {
  }
  ::unlink(regPath_.c_str());
  UnregisterTemp(regPath_);
}

void TempFile::Commit(std::string_view finalName, bool removeOld) {
  (void)removeOld;  // one rename replaces the old file, so a failure leaves it in place
  try {
    out_.Close();
    // The replaced file keeps the spelling it had on the disk; through a link the
    // file it leads to is replaced and the link stays.
    const std::string finalPath = Resolve(finalName);
    std::string target;
    struct stat st;
    if (Fault("rename", name_) || !FollowLinks(finalPath, target) ||
        (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)))
      throw RenameError(name_, finalPath);
    if (SameDirectory(regPath_, target)) {
      if (::rename(regPath_.c_str(), target.c_str()) != 0) throw RenameError(name_, finalPath);
    } else {
      if (!ReplaceFromCopy(regPath_, target)) throw RenameError(name_, finalPath);
      ::unlink(regPath_.c_str());
    }
  } catch (...) {
    Discard();
    throw;
  }
  done_ = true;
  UnregisterTemp(regPath_);
}

// --- WorkLock ----------------------------------------------------------------------

namespace {

// The locks this process holds, by name: a solve inside a command that holds the
// lock already (the batch's, around the solve and what follows it) shares it.
struct HeldLock {
  std::string name;
  int fd = -1;
  int depth = 0;
};
std::vector<HeldLock> g_held;

HeldLock* Held(std::string_view name) {
  for (HeldLock& h : g_held)
    if (h.name == name) return &h;
  return nullptr;
}

// The working files a run noted in its lock file before it made them ("file NAME"
// lines), those of `workFiles` only: a lock file's lines never name another file.
std::vector<std::string> NotedFiles(int fd, const std::vector<std::string>& workFiles) {
  std::vector<std::string> noted;
  char buf[4096];
  const ssize_t got = ::pread(fd, buf, sizeof buf, 0);
  if (got <= 0) return noted;
  std::string_view text(buf, static_cast<size_t>(got));
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.starts_with("file ")) continue;
    line.remove_prefix(5);
    if (std::find(workFiles.begin(), workFiles.end(), line) != workFiles.end()) noted.emplace_back(line);
  }
  return noted;
}

}  // namespace

WorkLock::WorkLock(std::string name, std::string busyMessage, std::vector<std::string> workFiles)
    : name_(std::move(name)) {
  if (HeldLock* h = Held(name_)) {
    ++h->depth;
    return;
  }
  const auto busy = [&] { return FileError("create", name_, busyMessage); };
  const auto notOurs = [&] {
    return FileError("create", name_,
                     "Файл " + Quote(name_) + " уже есть; это имя файла блокировки программы - переименуйте файл.");
  };
  if (Fault("create", name_)) throw CreateError(name_);
  // A lock file whose holder let it go (removed it) or that was replaced between its
  // open and its lock is not the lock: the steps are made again on what the name
  // holds then. Each round that fails so has seen another run finish.
  for (int round = 0; round < 1000; ++round) {
    bool made = true;
    int fd = ::open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno != EEXIST) throw CreateError(name_);
      made = false;
      // O_NOFOLLOW: a link by the lock's name is not followed; O_NONBLOCK: a pipe is
      // not waited on.
      fd = ::open(name_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) {
        if (errno == ENOENT) continue;
        throw notOurs();
      }
    }
    struct stat held, named;
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      throw notOurs();
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(fd);
      if (err == EWOULDBLOCK) throw busy();
      throw CreateError(name_);
    }
    if (::lstat(name_.c_str(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
      ::close(fd);
      continue;
    }
    if (!made) {
      // Left by a run that ended without letting it go (killed): taken over, when it
      // is one of ours (empty when the run was killed before it wrote its line),
      // with the working files that run made.
      char head[128];
      const ssize_t got = ::pread(fd, head, sizeof head, 0);
      const std::string_view text(head, got < 0 ? 0 : static_cast<size_t>(got));
      if (got < 0 || text.substr(0, kLockMark.size()) != kLockMark.substr(0, text.size())) {
        ::close(fd);
        throw notOurs();
      }
      for (const std::string& f : NotedFiles(fd, workFiles)) {
        struct stat st;
        if (::lstat(f.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(f.c_str());
      }
    }
    const std::string text = std::string(kLockMark) + "\r\npid " + std::to_string(::getpid()) + "\r\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
      // A lock file that cannot say what it is would not be taken over later.
      if (made) ::unlink(name_.c_str());
      ::close(fd);
      throw CreateError(name_);
    }
    Register(g_locks, g_lockUsed, kMaxLocks, name_);
    g_held.push_back({name_, fd, 1});
    return;
  }
  throw busy();
}

WorkLock::~WorkLock() {
  HeldLock* h = Held(name_);
  if (h == nullptr || --h->depth > 0) return;
  // Out of the signal-time registry first: once the file is gone another run may
  // make a new one by the name, which a signal here must not remove (a signal before
  // the removal leaves this one, to be taken over). Removed while still locked, so
  // that whoever opened it meanwhile sees it gone and makes a new one; and only when
  // the name still holds this file.
  Unregister(g_locks, g_lockUsed, kMaxLocks, name_);
  struct stat held, named;
  if (::fstat(h->fd, &held) == 0 && ::lstat(name_.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
      named.st_ino == held.st_ino)
    ::unlink(name_.c_str());
  ::close(h->fd);
  g_held.erase(g_held.begin() + (h - g_held.data()));
}

void NoteLockedFile(std::string_view lockName, std::string_view file) {
  HeldLock* h = Held(lockName);
  if (h == nullptr) return;
  const std::string line = "file " + std::string(file) + "\r\n";
  struct stat st;
  if (::fstat(h->fd, &st) != 0 ||
      ::pwrite(h->fd, line.data(), line.size(), st.st_size) != static_cast<ssize_t>(line.size()))
    throw CreateError(lockName);
}

void SetFaultHook(FaultHook hook) { g_hook = std::move(hook); }

}  // namespace files
