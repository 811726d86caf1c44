// A named pipe for tests of code that must refuse one. Opening a pipe waits for its
// other end, so code that wrongly opened it would hang the test; here a helper
// thread keeps opening the other end without waiting while the pipe exists: an
// open for reading then gets a writer that leaves at once (and reads an empty
// pipe), an open for writing gets a reader that drains it. A regression thus fails
// the test instead of hanging it.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace filestest {

class FifoPartner {
 public:
  explicit FifoPartner(std::string path) : path_(std::move(path)) {
    ::signal(SIGPIPE, SIG_IGN);  // a write into a pipe whose reader left fails instead of killing the test
    made_ = ::mkfifo(path_.c_str(), 0644) == 0;
    if (made_) thread_ = std::thread([this] { Run(); });
  }
  ~FifoPartner() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  FifoPartner(const FifoPartner&) = delete;
  FifoPartner& operator=(const FifoPartner&) = delete;

  bool Made() const { return made_; }
  const std::string& Path() const { return path_; }

 private:
  void Run() {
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

  std::string path_;
  bool made_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace filestest
