#include "testing/fifo_partner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

FifoPartner::FifoPartner(std::string path) : path_(std::move(path)) {
  ::signal(SIGPIPE, SIG_IGN);  // a write into a pipe whose reader left fails instead of killing the test
  made_ = ::mkfifo(path_.c_str(), 0644) == 0;
  if (made_) thread_ = std::thread([this] { Run(); });
}

FifoPartner::~FifoPartner() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void FifoPartner::Run() {
  while (!stop_) {
    const int w = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);  // succeeds only while someone reads
    if (w >= 0) ::close(w);
    const int r = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    if (r >= 0) {
      char buf[4096];
      while (::read(r, buf, sizeof buf) > 0) {
      }
      ::close(r);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace testsupport
