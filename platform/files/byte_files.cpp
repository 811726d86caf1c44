// Files of single bytes: executables read and written as they are, in large blocks.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>
#include <vector>

#include "files.h"

namespace files {
namespace {

constexpr size_t kBlockBytes = 1 << 20;

// The message names the operation and the file, in the words of the other
// operations of this layer; FileError::err says why.
// Takes the operation as a plain string, so nothing is allocated (and errno kept)
// before the call.
[[noreturn]] void Fail(const char* op, const std::string& name, int err) {
  const std::string_view o = op;
  const char* what = o == "create"   ? "Не удалось создать файл"
                     : o == "remove" ? "Не удалось удалить файл"
                     : o == "read"   ? "Ошибка чтения файла"
                                     : "Ошибка записи файла";
  throw FileError(op, name, std::string(what) + " \"" + name + "\".", err);
}

}  // namespace

EntryKind KindOf(std::string_view name) {
  struct stat st;
  if (::lstat(Resolve(name).c_str(), &st) != 0) return EntryKind::None;
  if (S_ISREG(st.st_mode)) return EntryKind::Regular;
  if (S_ISLNK(st.st_mode)) return EntryKind::Link;
  if (S_ISDIR(st.st_mode)) return EntryKind::Directory;
  return EntryKind::Other;
}

// --- ByteReader ------------------------------------------------------------------

ByteReader::~ByteReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool ByteReader::Open(std::string_view name) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  name_ = std::string(name);
  const std::string p = Resolve(name);
  // The kind is looked at before the open, which would wait for ever on a pipe, and
  // again on the open file, opened without waiting in case the name changed between.
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) {
    openError_ = errno;
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    openError_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    openError_ = errno;
    return false;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    openError_ = EINVAL;
    ::close(fd);
    return false;
  }
  openError_ = 0;
  fd_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

size_t ByteReader::Read(uint8_t* buf, size_t n) {
  for (;;) {
    const ssize_t r = ::read(fd_, buf, n);
    if (r >= 0) return static_cast<size_t>(r);
    if (errno != EINTR) Fail("read", name_, errno);
  }
}

bool ByteReader::Is(std::string_view name) const {
  struct stat a, b;
  return fd_ >= 0 && ::fstat(fd_, &a) == 0 && ::stat(Resolve(name).c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// --- ByteWriter ------------------------------------------------------------------

ByteWriter::~ByteWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void ByteWriter::CreateFresh(std::string_view name) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  name_ = std::string(name);
  const std::string p = Resolve(name);
  const EntryKind old = KindOf(p);
  if (old == EntryKind::Other) Fail("create", name_, EEXIST);
  int inTheWay = 0;  // why an entry of that name could not be removed
  if (::unlink(p.c_str()) != 0 && errno != ENOENT) {
    if (errno != EISDIR && errno != EPERM) Fail("remove", name_, errno);
    inTheWay = errno;
  }
  // O_EXCL | O_NOFOLLOW: a link made by that name in between is not followed.
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    int err = errno;
    if (err == EEXIST && inTheWay != 0) err = KindOf(p) == EntryKind::Directory ? EISDIR : inTheWay;
    Fail("create", name_, err);
  }
  fd_ = fd;
}

void ByteWriter::Write(const uint8_t* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd_, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      Fail("write", name_, errno);
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

void ByteWriter::CopyFrom(ByteReader& from, uint64_t maxBytes) {
  uint64_t copied = 0;
  // On any refusal of the kernel's copy the plain loop below goes on from where it
  // stopped and reports a failure that persists.
  for (;;) {
    const ssize_t n = ::copy_file_range(from.fd_, nullptr, fd_, nullptr, static_cast<size_t>(maxBytes + 1 - copied), 0);
    if (n == 0) return;
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    copied += static_cast<uint64_t>(n);
    if (copied > maxBytes) Fail("read", from.name_, EFBIG);
  }
  std::vector<uint8_t> buf(kBlockBytes);
  for (;;) {
    const size_t n = from.Read(buf.data(), buf.size());
    if (n == 0) return;
    copied += n;
    if (copied > maxBytes) Fail("read", from.name_, EFBIG);
    Write(buf.data(), n);
  }
}

void ByteWriter::Close() {
  const int fd = std::exchange(fd_, -1);
  if (fd >= 0 && ::close(fd) != 0) Fail("write", name_, errno);
}

}  // namespace files
