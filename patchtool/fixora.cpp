// The tool's dialogue and its files. Both phases stream through large buffers;
// the copy phase lets the kernel copy when it can.
#include "patchtool/fixora.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "patchtool/patcher.h"

namespace patchtool {
namespace {

constexpr size_t kBufferBytes = 1 << 20;

// --- names ---------------------------------------------------------------------

// Decodes one UTF-8 character at s[i] (a stray byte stands for itself).
char32_t NextChar(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  const size_t extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
  if (extra == 0 || i + extra >= s.size()) {
    ++i;
    return b0;
  }
  char32_t cp = b0 & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += extra + 1;
  return cp;
}

char32_t Fold(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;  // А..Я
  if (c == 0x401) return 0x451;                 // Ё
  return c;
}

// Names compared as DOS compared them: without regard to letter case.
bool SameName(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (Fold(NextChar(a, i)) != Fold(NextChar(b, j))) return false;
  return i == a.size() && j == b.size();
}

// The path to use for a name: the name itself when it exists, else the entry of
// its directory that matches it without regard to case, else the name as given.
std::string Resolve(const std::string& name) {
  struct stat st;
  if (lstat(name.c_str(), &st) == 0) return name;
  const size_t slash = name.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : name.substr(0, slash == 0 ? 1 : slash);
  const std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
  std::string found = name;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (SameName(e->d_name, leaf)) {
        found = slash == std::string::npos ? std::string(e->d_name) : name.substr(0, slash + 1) + e->d_name;
        break;
      }
    }
    closedir(d);
  }
  return found;
}

// --- messages -------------------------------------------------------------------

std::string Reason(int err) {
  switch (err) {
    case ENOSPC:
      return "нет места на диске";
    case EDQUOT:
      return "превышена квота диска";
    case EACCES:
    case EPERM:
      return "нет доступа";
    case EISDIR:
      return "это каталог";
    case EROFS:
      return "диск доступен только для чтения";
    case ENOENT:
      return "файл не найден";
    case EFBIG:
      return "файл слишком велик";
    case EIO:
      return "ошибка ввода-вывода";
    case EMFILE:
    case ENFILE:
      return "слишком много открытых файлов";
    default:
      return "код ошибки " + std::to_string(err);
  }
}

void CommonEnding(std::istream& keyboard, std::ostream& out) {
  out << "\n";
  out << "Исполнение программы будет прервано.\n";
  out << "Нажмите кл. ENTER.\n";
  out.flush();
  std::string line;
  std::getline(keyboard, line);
}

void Instruction(std::ostream& out) {
  out << "   Программа FIXORA предназначена для замены "
      << "байта \"37\" на \"FF\" "
      << "\n";
  out << "в последовательностях \"F7 D0 F7 D2 B9 37 00 F7 F1\""
      << "и \"8B C2 B7 37 F6 F7\","
      << "\n";
  out << "образующихся после компиляции "
      << " в исполняемых файлах типа <*.EXE>."
      << "\n";
  out << "   Для запуска программы задать в качестве параметра "
      << "имя корректируемого файла."
      << "\n";
  out << "   Результатом исполнения программы будет образование "
      << "откорректированного файла"
      << "\n";
  out << "с именем <*.FXR>."
      << "\n";
}

// An input/output failure on a working file.
struct IoFailure {
  std::string message;
};

[[noreturn]] void Fail(const char* what, const std::string& name, int err) {
  throw IoFailure{std::string(what) + " \"" + name + "\": " + Reason(err) + "."};
}

// --- files ----------------------------------------------------------------------

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes, reporting a failure (a delayed write error shows up here).
  void Close(const std::string& name) {
    const int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0) Fail("Ошибка записи файла", name, errno);
  }

 private:
  int fd_ = -1;
};

// A working file is made afresh: an old file of that name is removed first, so a
// link by that name leads nowhere else (the file it points to is not truncated).
// Only an old regular file or link is removed: a pipe, a device or a socket by
// that name is the user's and is refused.
int CreateFile(const std::string& name) {
  struct stat old;
  if (::lstat(name.c_str(), &old) == 0 && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode) && !S_ISDIR(old.st_mode))
    throw IoFailure{"Не удалось создать файл \"" + name + "\": это не обычный файл."};
  int inTheWay = 0;  // why an entry of that name could not be removed
  if (::unlink(name.c_str()) != 0 && errno != ENOENT) {
    if (errno != EISDIR && errno != EPERM) Fail("Не удалось удалить файл", name, errno);
    inTheWay = errno;
  }
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    int err = errno;
    if (err == EEXIST && inTheWay != 0) {
      struct stat st;
      err = ::lstat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : inTheWay;
    }
    Fail("Не удалось создать файл", name, err);
  }
  return fd;
}

void WriteAll(int fd, const uint8_t* p, size_t n, const std::string& name) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      Fail("Ошибка записи файла", name, errno);
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// Fills buf as far as the file allows; 0 at its end.
size_t ReadSome(int fd, uint8_t* buf, size_t n, const std::string& name) {
  for (;;) {
    const ssize_t r = ::read(fd, buf, n);
    if (r >= 0) return static_cast<size_t>(r);
    if (errno != EINTR) Fail("Ошибка чтения файла", name, errno);
  }
}

// The copy phase: every byte of the input, in order, and no more than the bound of
// an input (a file that grows past it while it is copied is refused).
void CopyFile(int from, const std::string& fromName, int to, const std::string& toName) {
  long long copied = 0;
  // The kernel copies without passing the bytes through us when it can; on any
  // refusal the plain loop below goes on from where it stopped and reports a
  // failure that persists.
  for (;;) {
    const ssize_t n =
        ::copy_file_range(from, nullptr, to, nullptr, static_cast<size_t>(kMaxInputBytes + 1 - copied), 0);
    if (n == 0) return;
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    copied += n;
    if (copied > kMaxInputBytes) Fail("Ошибка чтения файла", fromName, EFBIG);
  }
  std::vector<uint8_t> buf(kBufferBytes);
  for (;;) {
    const size_t n = ReadSome(from, buf.data(), buf.size(), fromName);
    if (n == 0) return;
    copied += static_cast<long long>(n);
    if (copied > kMaxInputBytes) Fail("Ошибка чтения файла", fromName, EFBIG);
    WriteAll(to, buf.data(), n, toName);
  }
}

// The patch phase: the copy read back through the window into the working file.
Counts PatchFile(int from, const std::string& fromName, int to, const std::string& toName) {
  Counts counts;
  std::vector<uint8_t> buf(kBufferBytes);
  size_t held = 0;  // undecided bytes kept at the front of buf
  for (;;) {
    const size_t n = ReadSome(from, buf.data() + held, buf.size() - held, fromName);
    const bool atEnd = n == 0;
    const size_t have = held + n;
    const size_t done = PatchSpan(buf.data(), have, atEnd, counts);
    WriteAll(to, buf.data(), done, toName);
    held = have - done;
    if (atEnd) return counts;
    std::memmove(buf.data(), buf.data() + done, held);
  }
}

// The working files made so far, removed when the run fails.
class WorkingFiles {
 public:
  void Made(const std::string& name) { names_.push_back(name); }
  void Forget(const std::string& name) { std::erase(names_, name); }
  void RemoveAll() {
    for (const auto& n : names_) ::unlink(n.c_str());
    names_.clear();
  }

 private:
  std::vector<std::string> names_;
};

bool SameFile(const struct stat& a, const std::string& name) {
  struct stat b;
  return ::stat(name.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string BaseName(std::string_view parameter) {
  const size_t slash = parameter.rfind('/');
  const std::string_view leaf = slash == std::string_view::npos ? parameter : parameter.substr(slash + 1);
  const size_t dot = leaf.find('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view before = leaf.substr(0, dot);
  size_t end = 0;
  for (int chars = 0; end < before.size() && chars < 8; ++chars) NextChar(before, end);
  return std::string(before.substr(0, end));
}

int RunFixora(const std::vector<std::string>& parameters, std::istream& keyboard, std::ostream& out) {
  const size_t k = parameters.size();
  if (k == 0) {
    Instruction(out);
    CommonEnding(keyboard, out);
    return kExitUsage;
  }
  out << "Исполняется программа FIXORA.\n\n";
  if (k > 1) {
    out << "Количество параметров (K=" << k << ") задано неправильно.\n";
    out << "Для ознакомления с инструкцией исполните программу "
        << "без параметров.\n";
    CommonEnding(keyboard, out);
    return kExitUsage;
  }

  const std::string& parameter = parameters[0];
  const std::string inputName = Resolve(parameter);
  // Only a regular file (or a link to one) is an executable to correct. Its kind is
  // looked at before the open, which would wait for ever on a pipe, and again on
  // the open file, opened without waiting in case the name changed in between.
  struct stat inputStat;
  Fd input;
  if (::stat(inputName.c_str(), &inputStat) == 0 && S_ISREG(inputStat.st_mode)) {
    Fd opened(::open(inputName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (opened.get() >= 0 && ::fstat(opened.get(), &inputStat) == 0 && S_ISREG(inputStat.st_mode))
      input.reset(opened.release());
  }
  if (input.get() < 0) {
    out << "Указанный файл \"" << parameter << "\" не найден.";
    CommonEnding(keyboard, out);
    return kExitFailed;
  }
  if (inputStat.st_size > kMaxInputBytes) {
    out << "Указанный файл \"" << parameter << "\" слишком велик для исполняемого файла (больше "
        << kMaxInputBytes / (1024 * 1024) << " Мбайт).";
    CommonEnding(keyboard, out);
    return kExitFailed;
  }

  const std::string base = BaseName(parameter);
  if (base.empty()) {
    const size_t slash = parameter.rfind('/');
    const std::string leaf = slash == std::string::npos ? parameter : parameter.substr(slash + 1);
    if (leaf.find('.') == std::string::npos)
      out << "В имени файла \"" << parameter << "\" нет точки: имя результата <*.FXR> образовать нельзя.";
    else
      out << "В имени файла \"" << parameter << "\" нет имени до точки: имя результата <*.FXR> образовать нельзя.";
    CommonEnding(keyboard, out);
    return kExitFailed;
  }

  const std::string fxrName = Resolve(base + ".fxr");
  const std::string prmName = Resolve(base + ".prm");
  // The copy phase would write over the input itself.
  if (SameFile(inputStat, fxrName) || SameFile(inputStat, prmName)) {
    out << "Файл \"" << parameter << "\" совпадает с рабочим файлом программы <" << base << ".FXR> или <" << base
        << ".PRM>: задайте файл с другим именем.";
    CommonEnding(keyboard, out);
    return kExitFailed;
  }

  WorkingFiles made;
  Counts counts;
  try {
    {
      Fd fxr(CreateFile(fxrName));
      made.Made(fxrName);
      CopyFile(input.get(), inputName, fxr.get(), fxrName);
      fxr.Close(fxrName);
    }
    {
      Fd copy(::open(fxrName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));  // never waits
      if (copy.get() < 0) Fail("Не удалось открыть файл", fxrName, errno);
      Fd prm(CreateFile(prmName));
      made.Made(prmName);
      counts = PatchFile(copy.get(), fxrName, prm.get(), prmName);
      prm.Close(prmName);
    }
    if (::unlink(fxrName.c_str()) != 0) Fail("Не удалось удалить файл", fxrName, errno);
    made.Forget(fxrName);
    if (::rename(prmName.c_str(), fxrName.c_str()) != 0) {
      const int err = errno;
      throw IoFailure{"Не удалось переименовать файл \"" + prmName + "\" в \"" + fxrName + "\": " + Reason(err) + "."};
    }
  } catch (const IoFailure& f) {
    made.RemoveAll();
    out << f.message << "\n";
    out << "Исполнение программы будет прервано.\n";
    out.flush();
    return kExitFailed;
  }

  out << "Исполнение программы FIXORA завершено.\n";
  out << "Количества произведенных замен - KZ1=" << counts.kz1 << " и KZ2=" << counts.kz2 << ".\n";
  out.flush();
  return kExitOk;
}

}  // namespace patchtool
