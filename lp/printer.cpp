// The print command is looked up on PATH and run with no arguments; its output
// goes to /dev/null so that it does not disturb the screen.
#include "lp/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace lp {

namespace {

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "";
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    const std::string dir = p.substr(start, end - start);
    start = end + 1;
    // Only absolute directories: an empty or relative entry would name the data
    // directory, where a file called lp must not be run.
    if (dir.empty() || dir[0] != '/') continue;
    const std::string full = dir + "/" + name;
    struct stat st {};
    if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(full.c_str(), X_OK) == 0) return full;
  }
  return {};
}

}  // namespace

std::string PrintText(const std::string& text) {
  std::string name = "lp";
  std::string cmd = FindOnPath(name);
  if (cmd.empty()) {
    name = "lpr";
    cmd = FindOnPath(name);
  }
  if (cmd.empty()) return "Печать невозможна: команда печати (lp или lpr) не найдена.";

  int fds[2];
  if (::pipe(fds) != 0) return "Печать невозможна: не удалось запустить команду " + name + ".";
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return "Печать невозможна: не удалось запустить команду " + name + ".";
  }
  if (pid == 0) {
    ::dup2(fds[0], 0);
    ::close(fds[0]);
    ::close(fds[1]);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::close(null);
    }
    char* const argv[] = {const_cast<char*>(name.c_str()), nullptr};
    ::execv(cmd.c_str(), argv);
    ::_exit(127);
  }
  ::close(fds[0]);
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old);
  bool writeFailed = false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      writeFailed = true;
      break;
    }
    done += static_cast<size_t>(n);
  }
  ::close(fds[1]);
  ::sigaction(SIGPIPE, &old, nullptr);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || writeFailed)
    return "Печать не выполнена: команда " + name + " завершилась с ошибкой.";
  return {};
}

}  // namespace lp
