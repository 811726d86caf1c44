// GLPK reads and writes its formats by path only, so the text goes through a
// private scratch file in the system's temporary directory, registered for removal
// should a signal end the run.
#include "platform/glpk/glpk_bridge.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/files/files.h"

namespace glpk {
namespace {

Messages* current = nullptr;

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
    close(fd);
    files::RegisterTemp(path_);
  }
  ~Scratch() {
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
  std::string dir_, path_;
};

// GLPK's messages name the file it read; the user knows it by another name.
std::string Renamed(std::string text, const std::string& from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

Problem NewProblem() { return Problem(glp_create_prob()); }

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

Problem Read(std::string_view text, Format format, std::string_view displayName, std::string& error) {
  Scratch scratch;
  scratch.Put(text);
  Problem p = NewProblem();
  Messages said;
  int rc;
  switch (format) {
    case Format::FreeMps:
      rc = glp_read_mps(p.get(), GLP_MPS_FILE, nullptr, scratch.Path().c_str());
      break;
    case Format::FixedMps:
      rc = glp_read_mps(p.get(), GLP_MPS_DECK, nullptr, scratch.Path().c_str());
      break;
    default:
      rc = glp_read_lp(p.get(), nullptr, scratch.Path().c_str());
      break;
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
  int rc;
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
  if (rc != 0)
    throw files::FileError("write", scratch.Path(),
                           "GLPK не записал задачу: " + Renamed(said.Text(), scratch.Path(), "рабочий файл"));
  return scratch.Get();
}

}  // namespace glpk
