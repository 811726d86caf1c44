// The suite's way to GLPK: a problem that frees itself, GLPK's messages kept off
// the terminal, GLPK's fatal errors turned into exceptions, and the standard
// formats read from and written to text, so that the files layer alone opens the
// user's files.
#pragma once
#include <glpk.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace glpk {

// The number of GLPK's environment: it grows when a fault resets the environment,
// which frees every problem made before.
unsigned long Environment();

// A problem is deleted only by the environment that made it: after a reset GLPK
// has freed it already.
struct ProblemDeleter {
  unsigned long environment = Environment();
  void operator()(glp_prob* p) const {
    if (environment == Environment()) glp_delete_prob(p);
  }
};
using Problem = std::unique_ptr<glp_prob, ProblemDeleter>;

// A fault inside GLPK (a failed assertion, a call it does not take) that would have
// ended the process. what(): GLPK's own words, without the scratch file's name.
class Fault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs `body(arg)` so that a GLPK fault ends the body, not the process: then GLPK's
// environment is reset (every Problem made before is dead: its pointer is not to
// be used again, its deleter leaves it) and Fault is thrown. What GLPK prints goes
// to the innermost Messages, or nowhere when none lives. Inside a guarded body a
// nested call runs under the outer guard.
void RunGuarded(void (*body)(void*), void* arg);

// The same for a callable. GLPK leaves `body` by a long jump: the body holds no
// object with a destructor of its own and throws nothing; what it works on lives
// outside it.
template <class Body>
void Guarded(Body&& body) {
  using B = std::remove_reference_t<Body>;
  // noexcept: an exception must never try to pass GLPK's frames.
  RunGuarded([](void* b) noexcept { (*static_cast<B*>(b))(); }, const_cast<void*>(static_cast<const void*>(&body)));
}

// An empty problem; Fault when GLPK cannot make one.
Problem NewProblem();

// While one lives, whatever GLPK prints is collected here instead of reaching the
// terminal (a batch run's standard output is the user's). Scopes nest.
class Messages {
 public:
  Messages();
  ~Messages();
  Messages(const Messages&) = delete;
  Messages& operator=(const Messages&) = delete;
  const std::string& Text() const { return text_; }

 private:
  friend void RunGuarded(void (*body)(void*), void* arg);
  static int Hook(void* info, const char* s);
  std::string text_;
  Messages* outer_;
};

enum class Format { FreeMps, FixedMps, CplexLp };

// A problem read from text in the given format. On failure: null, and `error` holds
// GLPK's reason, its "line N" part referring to `displayName`; a fault inside
// GLPK's reader is such a failure, "displayName:N: ..." naming the line it met.
Problem Read(std::string_view text, Format format, std::string_view displayName, std::string& error);

// The problem as GLPK writes it in the given format (LF line ends).
// files::FileError (a Russian message for the user) when the scratch file cannot be
// made, written or read, or GLPK cannot write the problem; Read throws the same for
// the scratch file.
std::string Write(glp_prob* p, Format format);

}  // namespace glpk
