// The suite's way to GLPK: a problem that frees itself, GLPK's messages kept off
// the terminal, and the standard formats read from and written to text, so that
// the files layer alone opens the user's files.
#pragma once
#include <glpk.h>

#include <memory>
#include <string>
#include <string_view>

namespace glpk {

struct ProblemDeleter {
  void operator()(glp_prob* p) const { glp_delete_prob(p); }
};
using Problem = std::unique_ptr<glp_prob, ProblemDeleter>;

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
  static int Hook(void* info, const char* s);
  std::string text_;
  Messages* outer_;
};

enum class Format { FreeMps, FixedMps, CplexLp };

// A problem read from text in the given format. On failure: null, and `error` holds
// GLPK's reason, its "line N" part referring to `displayName`.
Problem Read(std::string_view text, Format format, std::string_view displayName, std::string& error);

// The problem as GLPK writes it in the given format (LF line ends).
// files::FileError (a Russian message for the user) when the scratch file cannot be
// made, written or read, or GLPK cannot write the problem; Read throws the same for
// the scratch file.
std::string Write(glp_prob* p, Format format);

}  // namespace glpk
