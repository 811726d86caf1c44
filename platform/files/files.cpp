#include "files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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
    if (cp >= 'A' && cp <= 'Z') cp += 32;
    else if (cp >= 0x0410 && cp <= 0x042F) cp += 0x20;  // А..Я -> а..я
    else if (cp >= 0x0400 && cp <= 0x040F) cp += 0x50;  // Ё, Є, Ї, Ў -> ё, є, ї, ў
    cp866::AppendUtf8(key, cp);
  }
  return key;
}

bool PathExists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// The registry of temporary files for signal-time removal: fixed storage, no allocation.
constexpr int kMaxTemps = 16;
constexpr int kMaxPath = 1024;
char g_temps[kMaxTemps][kMaxPath];
volatile int g_tempUsed[kMaxTemps];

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
  if (n.empty() || PathExists(n)) return n;
  const size_t slash = n.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : n.substr(0, slash));
  const std::string leaf = slash == std::string::npos ? n : n.substr(slash + 1);
  const std::string key = LowerKey(leaf);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return n;
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (LowerKey(e->d_name) == key) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  if (found.empty()) return n;
  return slash == std::string::npos ? found : n.substr(0, slash + 1) + found;
}

bool Exists(std::string_view name) { return !name.empty() && PathExists(Resolve(name)); }

bool IsDirectory(std::string_view name) {
  struct stat st;
  return ::stat(Resolve(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void Remove(std::string_view name) {
  const std::string p = Resolve(name);
  if (Fault("remove", name) || (::unlink(p.c_str()) != 0 && errno != ENOENT))
    throw FileError("remove", std::string(name), "Не удалось удалить файл " + Quote(name) + ".");
}

void Rename(std::string_view from, std::string_view to) {
  const std::string src = Resolve(from);
  std::string dst = Resolve(to);
  if (Fault("rename", from) || ::rename(src.c_str(), dst.c_str()) != 0)
    throw FileError("rename", std::string(from),
                    "Не удалось переименовать файл " + Quote(from) + " в " + Quote(to) + ".");
}

std::vector<uint8_t> ReadAllBytes(std::string_view name) {
  const std::string p = Resolve(name);
  if (Fault("open", name)) throw FileError("open", std::string(name), "Не удалось открыть файл " + Quote(name) + ".");
  const int fd = ::open(p.c_str(), O_RDONLY);
  if (fd < 0) throw FileError("open", std::string(name), "Не удалось открыть файл " + Quote(name) + ".");
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw FileError("open", std::string(name), "Не удалось открыть файл " + Quote(name) + ".");
  }
  std::vector<uint8_t> data;
  uint8_t buf[65536];
  for (;;) {
    const ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      throw FileError("read", std::string(name), "Ошибка чтения файла " + Quote(name) + ".");
    }
    if (r == 0) break;
    data.insert(data.end(), buf, buf + r);
  }
  ::close(fd);
  return data;
}

std::string FindHelpFile(std::string_view name) {
  if (Exists(name) && !IsDirectory(name)) return Resolve(name);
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
  for (const auto& d : dirs) {
    const std::string p = Resolve(d + "/" + std::string(name));
    struct stat st;
    if (::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return p;
  }
  return {};
}

// --- TextWriter ------------------------------------------------------------------

TextWriter::TextWriter(std::string_view name) { Open(name); }

TextWriter::~TextWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void TextWriter::Open(std::string_view name) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  name_ = std::string(name);
  buf_.clear();
  const std::string p = Resolve(name);
  if (Fault("create", name) || (fd_ = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) < 0) {
    fd_ = -1;
    throw FileError("create", name_, "Не удалось создать файл " + Quote(name_) + ".");
  }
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
  if (rc != 0 || Fault("close", name_))
    throw FileError("write", name_, "Ошибка записи в файл " + Quote(name_) + ".");
}

// --- TextReader ------------------------------------------------------------------

TextReader::TextReader(std::string_view name) { Open(name); }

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

void TextReader::Open(std::string_view name) {
  const auto bytes = ReadAllBytes(name);
  *this = FromString(std::string(bytes.begin(), bytes.end()), std::string(name));
}

bool TextReader::Eof() const { return pos_ >= text_.size() || text_[pos_] == 0x1A; }

bool TextReader::Eoln() const { return Eof() || text_[pos_] == '\n' || text_[pos_] == '\r'; }

std::string TextReader::ReadLine() {
  std::string line;
  while (!Eof() && text_[pos_] != '\n' && text_[pos_] != '\r') line += text_[pos_++];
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

int16_t TextReader::ReadInt() {
  const std::string t = Token();
  if (t.empty()) throw FormatError(name_, line_, "файл кончился раньше времени");
  int16_t v;
  if (ValInt(t, v) != 0) throw FormatError(name_, line_, "ожидалось целое число, а не \"" + t + "\"");
  return v;
}

long TextReader::ReadLong() {
  const std::string t = Token();
  if (t.empty()) throw FormatError(name_, line_, "файл кончился раньше времени");
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(t.c_str(), &end, 10);
  if (errno != 0 || *end != 0) throw FormatError(name_, line_, "ожидалось целое число, а не \"" + t + "\"");
  return v;
}

double TextReader::ReadReal() {
  const std::string t = Token();
  if (t.empty()) throw FormatError(name_, line_, "файл кончился раньше времени");
  double v;
  if (ValReal(t, v) != 0) throw FormatError(name_, line_, "ожидалось число, а не \"" + t + "\"");
  return v;
}

// --- temporary files -----------------------------------------------------------------

void RegisterTemp(std::string_view path) {
  if (path.size() >= kMaxPath) return;
  for (int i = 0; i < kMaxTemps; ++i) {
    if (!g_tempUsed[i]) {
      std::memcpy(g_temps[i], path.data(), path.size());
      g_temps[i][path.size()] = 0;
      g_tempUsed[i] = 1;
      return;
    }
  }
}

void UnregisterTemp(std::string_view path) {
  for (int i = 0; i < kMaxTemps; ++i)
    if (g_tempUsed[i] && path == g_temps[i]) g_tempUsed[i] = 0;
}

void RemoveRegisteredTemps() {
  for (int i = 0; i < kMaxTemps; ++i) {
    if (g_tempUsed[i]) {
      ::unlink(g_temps[i]);
      g_tempUsed[i] = 0;
    }
  }
}

TempFile::TempFile(std::string name) : name_(std::move(name)) {
  // A file of the user's that happens to carry the temporary name is never emptied.
  if (Exists(name_)) {
    done_ = true;
    throw FileError("create", name_,
                    "Файл " + Quote(name_) + " уже есть; это имя временного файла программы - переименуйте файл.");
  }
  out_.Open(name_);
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
  try {
    out_.Close();
    // The replaced file keeps the spelling it had on the disk. One rename replaces
    // it, so a failure leaves the old file in place.
    (void)removeOld;
    Rename(name_, Resolve(finalName));
  } catch (...) {
    Discard();
    throw;
  }
  done_ = true;
  UnregisterTemp(regPath_);
}

void SetFaultHook(FaultHook hook) { g_hook = std::move(hook); }

}  // namespace files
