// Reading the simplex file on POSIX descriptors (no iostreams, the buffer reused).
#include "lp/simplex/simplex_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/files.h"

namespace simplex::io {

void ReadWholeFile(const std::string& name, std::string& text) {
  const std::string path = files::Resolve(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw files::FileError("open", name, "Не удалось открыть файл \"" + name + "\".");
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw files::FileError("open", name, "Не удалось открыть файл \"" + name + "\".");
  }
  text.resize(static_cast<size_t>(st.st_size) + 1);
  size_t got = 0;
  for (;;) {
    if (got == text.size()) text.resize(text.size() + 65536);
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      throw files::FileError("read", name, "Ошибка чтения файла \"" + name + "\".");
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  text.resize(got);
}

}  // namespace simplex::io
