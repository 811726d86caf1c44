// The exact optimum through GLPK. The problem is the one the exchange builds (L
// made largest); its relaxation is solved by the simplex method and then in
// rational arithmetic from the basis found, and for an integer problem branch and
// bound goes on from there. The time bound covers every step of one solve.
#include "lp/exact.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "platform/glpk/glpk_bridge.h"

namespace lp {

namespace {

// GLPK's return codes by name, for a failure the user reads.
std::string CodeName(int rc) {
  switch (rc) {
    case GLP_EBADB:
      return "GLP_EBADB";
    case GLP_ESING:
      return "GLP_ESING";
    case GLP_ECOND:
      return "GLP_ECOND";
    case GLP_EBOUND:
      return "GLP_EBOUND";
    case GLP_EFAIL:
      return "GLP_EFAIL";
    case GLP_EOBJLL:
      return "GLP_EOBJLL";
    case GLP_EOBJUL:
      return "GLP_EOBJUL";
    case GLP_EITLIM:
      return "GLP_EITLIM";
    case GLP_ETMLIM:
      return "GLP_ETMLIM";
    case GLP_ENOPFS:
      return "GLP_ENOPFS";
    case GLP_ENODFS:
      return "GLP_ENODFS";
    case GLP_EROOT:
      return "GLP_EROOT";
    case GLP_ESTOP:
      return "GLP_ESTOP";
    case GLP_EMIPGAP:
      return "GLP_EMIPGAP";
    default:
      return std::to_string(rc);
  }
}

ExactOutcome Failure(bool integer, const std::string& why) {
  ExactOutcome e;
  e.integer = integer;
  e.status = ExactStatus::Failed;
  e.failure = why;
  return e;
}

ExactOutcome Stopped(bool integer, int rc) { return Failure(integer, "GLPK прервал решение с кодом " + CodeName(rc)); }

ExactOutcome Verdict(bool integer, ExactStatus status) {
  ExactOutcome e;
  e.integer = integer;
  e.status = status;
  return e;
}

// What is left of the time bound, in GLPK's milliseconds (never 0: GLPK takes no
// limit for none).
class Clock {
 public:
  explicit Clock(int seconds) : end_(std::chrono::steady_clock::now() + std::chrono::seconds(Clamp(seconds))) {}
  int LeftMs() const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 1, INT_MAX));
  }

 private:
  static long long Clamp(int seconds) { return std::clamp(seconds, 0, INT_MAX / 1000); }
  std::chrono::steady_clock::time_point end_;
};

// The least upper bound on L the search has shown: the best bound of the open
// subproblems, read whenever GLPK chooses the next one.
struct Search {
  std::optional<double> bound;
};

void Callback(glp_tree* tree, void* info) {
  Search& s = *static_cast<Search*>(info);
  const int reason = glp_ios_reason(tree);
  if (reason != GLP_ISELECT && reason != GLP_IBINGO) return;
  const int node = glp_ios_best_node(tree);
  if (node == 0) return;
  const double b = glp_ios_node_bound(tree, node);
  // A subproblem not yet solved carries no bound of its own (the largest double).
  if (!std::isfinite(b) || std::fabs(b) >= DBL_MAX / 2) return;
  s.bound = s.bound ? std::min(*s.bound, b) : b;
}

// The relaxation solved: the simplex method, then its rational-arithmetic form from
// the basis found (or from the basis of the slacks when the floating point gave
// none), whose verdict is the one taken. Returns GLPK's code (0 when solved).
int Relaxation(glp_prob* p, const Clock& clock) {
  glp_smcp sm;
  glp_init_smcp(&sm);
  sm.msg_lev = GLP_MSG_OFF;
  sm.tm_lim = clock.LeftMs();
  // Scaled as GLPK's own solver scales (the values reported are the problem's).
  glp_scale_prob(p, GLP_SF_AUTO);
  const int rc = glp_simplex(p, &sm);
  if (rc == GLP_ETMLIM) return rc;
  if (rc != 0) glp_std_basis(p);
  sm.tm_lim = clock.LeftMs();
  return glp_exact(p, &sm);
}

// The relaxation's verdict after Relaxation returned 0.
ExactStatus RelaxationStatus(glp_prob* p) {
  if (glp_get_status(p) == GLP_OPT) return ExactStatus::Optimal;
  if (glp_get_prim_stat(p) == GLP_NOFEAS) return ExactStatus::Infeasible;
  if (glp_get_prim_stat(p) == GLP_FEAS && glp_get_dual_stat(p) == GLP_NOFEAS) return ExactStatus::Unbounded;
  return ExactStatus::Failed;
}

glp_iocp SearchParameters(int ms, Search* search) {
  glp_iocp io;
  glp_init_iocp(&io);
  io.msg_lev = GLP_MSG_OFF;
  // GLPK's integer presolver and its cut generators stay off: both end the process
  // on some small problems (an assertion in the presolver, glp_cov_init adding no
  // columns). The search starts from the optimal basis of the relaxation.
  io.presolve = GLP_OFF;
  io.tm_lim = ms;
  if (search != nullptr) {
    io.cb_func = Callback;
    io.cb_info = search;
  }
  return io;
}

ExactOutcome Integer(glp_prob* p, int N, const Clock& clock) {
  const int solved = Relaxation(p, clock);
  if (solved == GLP_ETMLIM) return Verdict(true, ExactStatus::NotProven);
  if (solved != 0) return Stopped(true, solved);
  switch (RelaxationStatus(p)) {
    case ExactStatus::Optimal:
      break;
    case ExactStatus::Infeasible:
      return Verdict(true, ExactStatus::Infeasible);
    case ExactStatus::Unbounded: {
      // Any integer point at all makes the problem unbounded (rational data), none
      // makes it infeasible. With no objective the relaxation's point is optimal.
      for (int j = 0; j <= N; ++j) glp_set_obj_coef(p, j, 0);
      const int again = Relaxation(p, clock);
      if (again == GLP_ETMLIM) return Verdict(true, ExactStatus::NotProven);
      if (again != 0 || glp_get_status(p) != GLP_OPT) return Stopped(true, again);
      glp_iocp any = SearchParameters(clock.LeftMs(), nullptr);
      const int found = glp_intopt(p, &any);
      const int status = glp_mip_status(p);
      if ((found == 0 || found == GLP_ETMLIM) && (status == GLP_OPT || status == GLP_FEAS))
        return Verdict(true, ExactStatus::Unbounded);
      if (found == 0 && status == GLP_NOFEAS) return Verdict(true, ExactStatus::Infeasible);
      if (found == GLP_ETMLIM) return Verdict(true, ExactStatus::NotProven);
      return Stopped(true, found);
    }
    default:
      return Failure(true, "GLPK не определил исход решения");
  }

  const double relaxed = glp_get_obj_val(p);  // the relaxation's optimum bounds every integer point
  Search search;
  glp_iocp io = SearchParameters(clock.LeftMs(), &search);
  const int rc = glp_intopt(p, &io);
  const int status = glp_mip_status(p);
  if (rc == 0 && status == GLP_OPT) {
    ExactOutcome e = Verdict(true, ExactStatus::Optimal);
    e.L = glp_mip_obj_val(p);
    for (int j = 1; j <= N; ++j) {
      const double v = glp_mip_col_val(p, j);
      e.x.push_back(glp_get_col_kind(p, j) == GLP_IV ? std::round(v) : v);
    }
    return e;
  }
  if (rc == 0 && status == GLP_NOFEAS) return Verdict(true, ExactStatus::Infeasible);
  if (rc == GLP_ETMLIM) {
    ExactOutcome e = Verdict(true, ExactStatus::NotProven);
    if (status == GLP_FEAS || status == GLP_OPT) e.best = glp_mip_obj_val(p);
    const double bound = search.bound ? std::min(*search.bound, relaxed) : relaxed;
    e.bound = e.best ? std::max(bound, *e.best) : bound;
    return e;
  }
  return Stopped(true, rc);
}

ExactOutcome Continuous(glp_prob* p, int N, const Clock& clock) {
  const int rc = Relaxation(p, clock);
  if (rc == GLP_ETMLIM) return Verdict(false, ExactStatus::NotProven);
  if (rc != 0) return Stopped(false, rc);
  const ExactStatus status = RelaxationStatus(p);
  if (status == ExactStatus::Failed) return Failure(false, "GLPK не определил исход решения");
  ExactOutcome e = Verdict(false, status);
  if (status == ExactStatus::Optimal) {
    e.L = glp_get_obj_val(p);
    for (int j = 1; j <= N; ++j) e.x.push_back(glp_get_col_prim(p, j));
  }
  return e;
}

// A number of the lines: at most 10 significant digits, no trailing zeros, in
// the C locale whatever the program's.
std::string Num(double v) {
  if (v == 0) v = 0;  // no "-0"
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
  if (ec != std::errc()) return "?";
  std::string s(buf, end);
  return s == "-0" ? "0" : s;
}

bool Close(double a, double b) { return std::fabs(a - b) <= kAgreement + 1e-9 * std::max(std::fabs(a), std::fabs(b)); }

// `a` exceeds `b` by more than the agreement allows.
bool Above(double a, double b) { return a - b > kAgreement + 1e-9 * std::max(std::fabs(a), std::fabs(b)); }

std::string SuiteSide(const SuiteAnswer& s) {
  switch (s.status) {
    case simplex::kOptimal:
      return "L=" + Num(s.L);
    case simplex::kInfeasible:
      return "условия противоречивы";
    case simplex::kUnbounded:
      return "линейная форма не ограничена";
    default:
      return "решение не найдено";
  }
}

std::string ExactSide(const ExactOutcome& e) {
  switch (e.status) {
    case ExactStatus::Optimal:
      return "L=" + Num(e.L);
    case ExactStatus::Infeasible:
      return "условия противоречивы";
    default:
      return "линейная форма не ограничена";
  }
}

// A disagreement names both answers: "W (<the suite's>) не совпадает с точным
// (<the exact>)." or, when the optimum is not proven, what the search has shown
// against the suite's answer.
std::string Agreement(const ExactOutcome& e, const SuiteAnswer& s, int seconds) {
  const std::string W = std::string(s.approximate ? "Приближенный ответ " : "Ответ ") +
                        (s.edition == Edition::Suite ? "комплекса" : "программы");
  const std::string differs = W + " (" + SuiteSide(s) + ") не совпадает с точным";
  const bool optimal = s.status == simplex::kOptimal;
  switch (e.status) {
    case ExactStatus::Optimal:
    case ExactStatus::Infeasible:
    case ExactStatus::Unbounded:
      if (optimal && e.status == ExactStatus::Optimal && Close(s.L, e.L))
        return W + " совпадает с точным (с точностью 0.01).";
      if ((s.status == simplex::kInfeasible && e.status == ExactStatus::Infeasible) ||
          (s.status == simplex::kUnbounded && e.status == ExactStatus::Unbounded))
        return W + " совпадает с точным.";
      return differs + " (" + ExactSide(e) + ").";
    case ExactStatus::NotProven:
      // What the search has shown already disproves some answers: an L above the
      // bound, an L below an integer point found, no solution or no bound where
      // there is one.
      if (optimal && e.bound && Above(s.L, *e.bound)) return differs + ": доказано L<=" + Num(*e.bound) + ".";
      if (optimal && e.best && Above(*e.best, s.L)) return differs + ": найдено решение с L=" + Num(*e.best) + ".";
      if (s.status == simplex::kInfeasible && e.best) return differs + ": найдено решение с L=" + Num(*e.best) + ".";
      if (s.status == simplex::kUnbounded && e.bound) return differs + ": доказано L<=" + Num(*e.bound) + ".";
      return "Совпадение с точным оптимумом не проверено: оптимум не доказан за " + std::to_string(seconds) + " с.";
    case ExactStatus::Failed:
      break;
  }
  return "Совпадение с точным оптимумом не проверено.";
}

}  // namespace

ExactOutcome SolveExact(const SourceProblem& p, Edition ed, int seconds) {
  const bool integer = !p.counts.SI.empty();
  const Clock clock(seconds);
  glpk::Messages quiet;
  glpk::Problem problem;
  try {
    problem = BuildGlpkProblem(p, ed, false);
  } catch (const std::invalid_argument& bad) {
    return Failure(integer, bad.what());
  }
  return integer ? Integer(problem.get(), p.counts.N, clock) : Continuous(problem.get(), p.counts.N, clock);
}

std::vector<std::string> ExactLines(const ExactOutcome& e, const SuiteAnswer& s, int seconds) {
  const std::string T = std::to_string(seconds);
  std::string first = e.integer ? "Точный оптимум (метод ветвей и границ GLPK, не более " + T + " с): "
                                : "Точный оптимум (симплекс-метод GLPK в точной арифметике, не более " + T + " с): ";
  switch (e.status) {
    case ExactStatus::Optimal:
      first += "L=" + Num(e.L) + " (оптимальное решение).";
      break;
    case ExactStatus::Infeasible:
      first += "решения нет - условия противоречивы.";
      break;
    case ExactStatus::Unbounded:
      first += "решения нет - линейная форма не ограничена.";
      break;
    case ExactStatus::NotProven:
      first += "оптимум не доказан за " + T + " с; ";
      first += e.best ? "лучшее найденное L=" + Num(*e.best) : std::string("допустимое решение не найдено");
      if (e.bound) first += ", верхняя граница L<=" + Num(*e.bound);
      first += ".";
      break;
    case ExactStatus::Failed:
      first += "не найден: " + e.failure + ".";
      break;
  }
  return {first, Agreement(e, s, seconds)};
}

}  // namespace lp
