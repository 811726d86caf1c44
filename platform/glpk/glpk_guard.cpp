// The one landing place for GLPK's fatal errors. GLPK reports a failed assertion or
// an invalid call through its error hook and ends the process should the hook
// return; its manual's way out is a long jump back to the caller followed by a
// reset of its environment (glp_free_env), which frees every object GLPK made.
// The jump passes only GLPK's own frames and those of a body that holds no object
// with a destructor (see glpk::Guarded); this function holds none either.
#include <glpk.h>

#include <csetjmp>

namespace {

struct Landing {
  std::jmp_buf at;
};

extern "C" void OnGlpkError(void* info) { std::longjmp(static_cast<Landing*>(info)->at, 1); }

}  // namespace

// 0 when `body(arg)` returned; 1 when GLPK failed inside it and its environment was
// reset (every problem made before is gone, the hooks are GLPK's defaults again).
extern "C" int sorvata_glpk_guarded(void (*body)(void*), void* arg) {
  Landing landing;
  if (setjmp(landing.at) != 0) {
    glp_free_env();
    return 1;
  }
  glp_error_hook(OnGlpkError, &landing);
  body(arg);
  glp_error_hook(nullptr, nullptr);
  return 0;
}
