// A named pipe for tests of code that must refuse one. Opening a pipe waits for its
// other end, so code that wrongly opened it would hang the test; here a helper
// thread keeps opening the other end without waiting while the pipe exists: an
// open for reading then gets a writer that leaves at once (and reads an empty
// pipe), an open for writing gets a reader that drains it. A regression thus fails
// the test instead of hanging it.
#pragma once
#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

class FifoPartner {
 public:
  explicit FifoPartner(std::string path);
  ~FifoPartner();
  FifoPartner(const FifoPartner&) = delete;
  FifoPartner& operator=(const FifoPartner&) = delete;

  bool Made() const { return made_; }
  const std::string& Path() const { return path_; }

 private:
  void Run();

  std::string path_;
  bool made_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace testsupport
