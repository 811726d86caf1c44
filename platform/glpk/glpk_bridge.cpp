// GLPK reads and writes its formats by path only, so the text goes through a
// private scratch file in the system's temporary directory, registered for removal
// should a signal end the run.
#include "platform/glpk/glpk_bridge.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/files/files.h"

// glpk_guard.cpp: the long jump's landing place.
extern "C" int sorvata_glpk_guarded(void (*body)(void*), void* arg);

namespace glpk {
namespace {

Messages* current = nullptr;
unsigned long environment = 0;
int guardDepth = 0;

// GLPK's account of a fault: the message, then "Error detected in file F at line
// N", which names GLPK's source, not the user's. The message is what is kept.
std::string FaultText(const std::string& said) {
  std::string last, previous;
  size_t at = 0;
  while (at < said.size()) {
    size_t end = said.find('\n', at);
    if (end == std::string::npos) end = said.size();
    std::string line = said.substr(at, end - at);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) {
      previous = last;
      last = line;
    }
    at = end + 1;
  }
  const std::string detected = "Error detected in file";
  std::string why = last.rfind(detected, 0) == 0 ? previous : last;
  return why.empty() ? "внутренняя ошибка GLPK" : "внутренняя ошибка GLPK (" + why + ")";
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// A file of our own under $TMPDIR (or /tmp), removed when the object goes.
class Scratch {
 public:
  Scratch() {
    const char* dir = std::getenv("TMPDIR");
    dir_ = dir && *dir ? dir : "/tmp";
    path_ = dir_ + "/sorvata-glpk-XXXXXX";
    const int fd = mkstemp(path_.data());
    if (fd < 0)
      throw files::FileError("create", path_,
                             "Не удалось создать рабочий файл во временном каталоге " + Quote(dir_) + ".", errno);
    struct stat st {};
    fstat(fd, &st);
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    close(fd);
    files::RegisterTemp(path_);
  }
  ~Scratch() {
    ReleaseStreams();
    unlink(path_.c_str());
    files::UnregisterTemp(path_);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::string& Path() const { return path_; }

  void Put(std::string_view text) const {
    FILE* f = std::fopen(path_.c_str(), "wb");
    bool ok = f != nullptr && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f != nullptr && std::fclose(f) != 0) ok = false;
    if (!ok) throw files::FileError("write", path_, "Ошибка записи в рабочий файл " + Quote(path_) + ".", errno);
  }
  std::string Get() const {
    std::string text;
    FILE* f = std::fopen(path_.c_str(), "rb");
    if (f == nullptr)
      throw files::FileError("open", path_, "Не удалось открыть рабочий файл " + Quote(path_) + ".", errno);
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
  }

 private:
  // A fault inside GLPK leaves its stream on the file open: the reset frees GLPK's
  // memory but closes no file. The stream's descriptor is pointed at /dev/null, not
  // closed: the C library still holds the stream and at exit flushes or seeks it,
  // which must never reach a file that took the number later. Nor can the stream
  // itself be closed: GLPK's handle on it went with its environment, and the C
  // library has no way to find a stream by its descriptor. So each fault keeps one
  // descriptor on /dev/null to the end of the run, the line-finding bisection one
  // per probe that faults (at most one more than log2 of the file's lines, some 17
  // for the largest); a batch run is one command, far from the descriptor limit.
  void ReleaseStreams() const {
    DIR* fds = opendir("/proc/self/fd");
    if (fds == nullptr) return;
    std::vector<int> open;
    while (const dirent* e = readdir(fds)) {
      char* end = nullptr;
      const long fd = std::strtol(e->d_name, &end, 10);
      struct stat st {};
      if (end != e->d_name && *end == 0 && fd != dirfd(fds) && fstat(static_cast<int>(fd), &st) == 0 &&
          st.st_dev == dev_ && st.st_ino == ino_)
        open.push_back(static_cast<int>(fd));
    }
    closedir(fds);
    for (const int fd : open) {
      const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
      if (null < 0) return;
      dup2(null, fd);
      close(null);
    }
  }

  std::string dir_, path_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
};

// GLPK's messages name the file it read; the user knows it by another name.
std::string Renamed(std::string text, const std::string& from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

unsigned long Environment() { return environment; }

void RunGuarded(void (*body)(void*), void* arg) {
  if (guardDepth > 0) {
    body(arg);
    return;
  }
  std::optional<Messages> own;
  if (current == nullptr) own.emplace();
  Messages& said = *current;
  const size_t from = said.text_.size();
  ++guardDepth;
  const int faulted = sorvata_glpk_guarded(body, arg);
  --guardDepth;
  if (faulted == 0) return;
  ++environment;
  // The reset took the terminal hook with it: the collecting scope goes on.
  glp_term_hook(&Messages::Hook, current);
  throw Fault(FaultText(said.text_.substr(from)));
}

Problem NewProblem() {
  glp_prob* p = nullptr;
  Guarded([&] { p = glp_create_prob(); });  // out of memory is a fault too
  return Problem(p);
}

Messages::Messages() : outer_(current) {
  current = this;
  glp_term_hook(&Messages::Hook, this);
}

Messages::~Messages() {
  current = outer_;
  if (outer_ != nullptr)
    glp_term_hook(&Messages::Hook, outer_);
  else
    glp_term_hook(nullptr, nullptr);
}

int Messages::Hook(void* info, const char* s) {
  static_cast<Messages*>(info)->text_ += s;
  return 1;  // handled: nothing reaches the terminal
}

namespace {

// GLPK's reader on the file at `path`: its return code; Fault when it fails inside.
int ReadFile(glp_prob* p, Format format, const std::string& path) {
  int rc = 1;
  Guarded([&] {
    switch (format) {
      case Format::FreeMps:
        rc = glp_read_mps(p, GLP_MPS_FILE, nullptr, path.c_str());
        break;
      case Format::FixedMps:
        rc = glp_read_mps(p, GLP_MPS_DECK, nullptr, path.c_str());
        break;
      default:
        rc = glp_read_lp(p, nullptr, path.c_str());
        break;
    }
  });
  return rc;
}

// The first `lines` lines of `text` made a whole file of the format.
std::string Prefix(std::string_view text, size_t end, Format format) {
  std::string s(text.substr(0, end));
  if (!s.empty() && s.back() != '\n') s += '\n';
  return s + (format == Format::CplexLp ? "end\n" : "ENDATA\n");
}

bool Faults(const std::string& text, Format format) {
  Scratch scratch;
  scratch.Put(text);
  Problem p = NewProblem();
  Messages quiet;
  try {
    ReadFile(p.get(), format, scratch.Path());
  } catch (const Fault&) {
    return true;
  }
  return false;
}

// The line at which GLPK's reader fails inside on `text` (which it does): GLPK reads
// line after line, so the fewest leading lines that, closed by the format's end
// mark, make it fail are the lines up to that one.
int FaultLine(std::string_view text, Format format) {
  std::vector<size_t> ends;  // the end of each line (its line feed included)
  for (size_t at = 0; at < text.size();) {
    const size_t lf = text.find('\n', at);
    at = lf == std::string_view::npos ? text.size() : lf + 1;
    ends.push_back(at);
  }
  if (ends.empty()) return 1;
  size_t lo = 1, hi = ends.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (Faults(Prefix(text, ends[mid - 1], format), format))
      hi = mid;
    else
      lo = mid + 1;
  }
  return static_cast<int>(lo);
}

}  // namespace

Problem Read(std::string_view text, Format format, std::string_view displayName, std::string& error) {
  Scratch scratch;
  scratch.Put(text);
  Problem p = NewProblem();
  Messages said;
  int rc;
  try {
    rc = ReadFile(p.get(), format, scratch.Path());
  } catch (const Fault& fault) {
    // The problem went with GLPK's environment.
    error = std::string(displayName) + ":" + std::to_string(FaultLine(text, format)) + ": " +
            Renamed(fault.what(), scratch.Path(), displayName);
    return nullptr;
  }
  if (rc != 0) {
    // GLPK says what it read and, last, what stopped it.
    std::string why = Renamed(said.Text(), scratch.Path(), displayName);
    const size_t cut = why.rfind('\n');
    error = cut == std::string::npos ? why : why.substr(cut + 1);
    return nullptr;
  }
  error.clear();
  return p;
}

std::string Write(glp_prob* p, Format format) {
  Scratch scratch;
  Messages said;
  int rc = 1;
  try {
    Guarded([&] {
      switch (format) {
        case Format::FreeMps:
          rc = glp_write_mps(p, GLP_MPS_FILE, nullptr, scratch.Path().c_str());
          break;
        case Format::FixedMps:
          rc = glp_write_mps(p, GLP_MPS_DECK, nullptr, scratch.Path().c_str());
          break;
        default:
          rc = glp_write_lp(p, nullptr, scratch.Path().c_str());
          break;
      }
    });
  } catch (const Fault& fault) {
    throw files::FileError("write", scratch.Path(), Renamed(fault.what(), scratch.Path(), "рабочий файл"));
  }
  if (rc != 0)
    throw files::FileError("write", scratch.Path(),
                           "GLPK не записал задачу: " + Renamed(said.Text(), scratch.Path(), "рабочий файл"));
  return scratch.Get();
}

}  // namespace glpk
