// Keys piped on standard input: the same bytes a terminal sends, decoded into DOS
// key codes. Nothing is drawn, and a key in the pipe never counts as waiting.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/terminal/backends.h"

namespace term {
namespace {

constexpr int kTakeInReads = 16;

}  // namespace

int PipedBackend::ReadKey() {
  auto lastByte = std::chrono::steady_clock::now();
  for (;;) {
    if (decoder_.HasKeys()) return decoder_.Pop();
    if (eof_) {
      decoder_.Flush();  // a lone Esc at the very end of the input is a key
      if (decoder_.HasKeys()) continue;
      throw kbd::InputEnded();
    }
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, decoder_.Pending() ? kEscDelayMs / 5 : kIdleMs);
    if (ready > 0) {
      unsigned char buf[4096];
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n > 0) {
        for (ssize_t i = 0; i < n; ++i) decoder_.Feed(buf[i]);
        lastByte = std::chrono::steady_clock::now();
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        eof_ = true;
      }
    } else if (ready < 0 && errno != EINTR) {
      eof_ = true;
    } else if (decoder_.Pending() &&
               std::chrono::steady_clock::now() - lastByte >= std::chrono::milliseconds(kEscDelayMs)) {
      decoder_.Flush();
    }
    kbd::RunIdle();
    // Keys pushed by another input source (the graphics window) while we wait.
    if (!decoder_.HasKeys() && kbd::KeyPressed()) return kbd::ReadKey();
  }
}

void PipedBackend::Delay(int) { kbd::RunIdle(); }

bool PipedBackend::AtEnd() {
  TakeIn(false);
  return eof_ && !decoder_.HasKeys();
}

bool PipedBackend::SourceEnded() {
  TakeIn(true);
  return eof_;
}

void PipedBackend::TakeIn(bool all) {
  // What the pipe holds now, without waiting; the keys stay for ReadKey. Taking
  // in everything stops after a few buffers, so a pipe that is always full cannot
  // keep it reading.
  for (int reads = 0; !eof_ && (all ? reads < kTakeInReads : !decoder_.HasKeys()); ++reads) {
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, 0);
    if (ready == 0) return;
    if (ready < 0) {
      if (errno == EINTR) continue;
      eof_ = true;
      break;
    }
    unsigned char buf[4096];
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i) decoder_.Feed(buf[i]);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      eof_ = true;
    }
  }
  if (eof_ && !decoder_.HasKeys()) decoder_.Flush();  // a lone Esc at the very end is a key
}

}  // namespace term
