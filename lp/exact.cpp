// The exact optimum through GLPK. The problem is the one the exchange builds (L
// made largest); its relaxation is solved by the simplex method and then in
// rational arithmetic from the basis found, and for an integer problem branch and
// bound goes on from there. GLPK's integer point is taken only after a check: the
// integer part against the rows in exact arithmetic, a continuous part by the
// rational simplex method with the integer variables fixed. The time bound covers
// every step of one solve. Every call into GLPK is guarded: a fault GLPK would end
// the process on is a failure of the solve.
#include "lp/exact.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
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

// A sum of products of doubles, kept exactly. A double is m * 2^e with a whole m
// below 2^53 and e from -1126 (frexp's form of the smallest) to 971, so a product
// is a whole number below 2^106 times 2^(e1 + e2), e1 + e2 >= -2252: the sum is
// a whole number of units 2^-2252, its positive and negative parts kept apart in
// 32-bit limbs, with room above the largest product for the carries of 2^64 terms.
class ExactSum {
 public:
  void Add(double a, double x) {
    if (a == 0 || x == 0) return;
    int ea, ex;
    const double fa = std::frexp(a, &ea), fx = std::frexp(x, &ex);
    const auto ma = static_cast<uint64_t>(std::fabs(std::ldexp(fa, 53)));
    const auto mx = static_cast<uint64_t>(std::fabs(std::ldexp(fx, 53)));
    const unsigned __int128 product = static_cast<unsigned __int128>(ma) * mx;
    const int shift = (ea - 53) + (ex - 53) + kOffset;
    std::vector<uint32_t>& to = (a < 0) != (x < 0) ? neg_ : pos_;
    for (int k = 0; k < 4; ++k) {
      const auto chunk = static_cast<uint64_t>(static_cast<uint32_t>(product >> (32 * k)));
      if (chunk != 0) AddAt(to, shift + 32 * k, chunk);
    }
  }
  // -1, 0 or 1: the sign of the sum.
  int Sign() const {
    for (size_t k = kLimbs; k-- > 0;)
      if (pos_[k] != neg_[k]) return pos_[k] > neg_[k] ? 1 : -1;
    return 0;
  }
  // The sum rounded to a double (within 2^-60 of its size: the rounding the lines show).
  double Value() const {
    const int sign = Sign();
    if (sign == 0) return 0;
    const std::vector<uint32_t>& big = sign > 0 ? pos_ : neg_;
    const std::vector<uint32_t>& small = sign > 0 ? neg_ : pos_;
    std::vector<uint32_t> d(kLimbs);
    int64_t borrow = 0;
    for (size_t k = 0; k < kLimbs; ++k) {
      int64_t v = static_cast<int64_t>(big[k]) - small[k] - borrow;
      borrow = v < 0 ? 1 : 0;
      if (v < 0) v += int64_t{1} << 32;
      d[k] = static_cast<uint32_t>(v);
    }
    size_t top = kLimbs - 1;
    while (top > 0 && d[top] == 0) --top;
    long double v = 0;
    for (size_t k = top + 1; k-- > 0 && top - k < 3;)
      v += std::ldexp(static_cast<long double>(d[k]), 32 * static_cast<int>(k) - kOffset);
    return sign * static_cast<double>(v);
  }

 private:
  static constexpr int kOffset = 2252;
  static constexpr size_t kLimbs = (kOffset + 2048 + 64) / 32 + 2;
  static void AddAt(std::vector<uint32_t>& to, int bit, uint64_t chunk) {
    size_t k = static_cast<size_t>(bit / 32);
    uint64_t carry = chunk << (bit % 32);  // a chunk is below 2^32: this is below 2^63
    while (carry != 0) {
      const uint64_t v = static_cast<uint64_t>(to[k]) + static_cast<uint32_t>(carry);
      to[k] = static_cast<uint32_t>(v);
      carry = (carry >> 32) + (v >> 32);
      ++k;
    }
  }
  std::vector<uint32_t> pos_ = std::vector<uint32_t>(kLimbs), neg_ = std::vector<uint32_t>(kLimbs);
};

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
  int rc = 0;
  glpk::Guarded([&] {
    // Scaled as GLPK's own solver scales (the values reported are the problem's).
    glp_scale_prob(p, GLP_SF_AUTO);
    rc = glp_simplex(p, &sm);
    if (rc == GLP_ETMLIM) return;
    if (rc != 0) glp_std_basis(p);
    sm.tm_lim = clock.LeftMs();
    rc = glp_exact(p, &sm);
  });
  return rc;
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
  io.mip_gap = 0;  // an optimum is one no open subproblem can beat
  io.tm_lim = ms;
  if (search != nullptr) {
    io.cb_func = Callback;
    io.cb_info = search;
  }
  return io;
}

std::string Num(double v);

// What is wrong with the values of x (x[0..N-1]) alone: a value that is not a
// finite non-negative number, or not whole where p says so; "" when none.
std::string ValuesRefusal(const SourceProblem& p, const std::vector<double>& x) {
  const int N = p.counts.N;
  if (static_cast<int>(x.size()) != N)
    return "значений в решении " + std::to_string(x.size()) + ", а переменных " + std::to_string(N);
  for (int j = 0; j < N; ++j)
    if (!std::isfinite(x[j]) || x[j] < 0) return "X[" + std::to_string(j + 1) + "]=" + Num(x[j]) + " меньше нуля";
  for (const int s : p.counts.SI)
    if (x[s - 1] != std::floor(x[s - 1])) return "X[" + std::to_string(s) + "]=" + Num(x[s - 1]) + " не целое";
  return "";
}

int IntegerSearch(glp_prob* p, glp_iocp* io) {
  int rc = 0;
  glpk::Guarded([&] { rc = glp_intopt(p, io); });
  return rc;
}

// GLPK's integer point taken as `verdict` says (Optimal, or Unbounded for a point of
// the problem without its objective) only after its check: the integer values
// (those within GLPK's integrality tolerance of a whole number taken as it) against
// the rows in exact arithmetic when every variable is integer; else the integer
// values fixed and the continuous rest solved by the rational simplex method, which
// must find it feasible. Unverified otherwise.
ExactOutcome Checked(glp_prob* p, const SourceProblem& src, Edition ed, const Clock& clock, ExactStatus verdict) {
  const int N = src.counts.N;
  ExactOutcome e = Verdict(true, verdict);
  bool mixed = false;
  for (int j = 1; j <= N; ++j) {
    double v = glp_mip_col_val(p, j);
    if (glp_get_col_kind(p, j) == GLP_IV) {
      if (std::fabs(v - std::round(v)) <= 1e-5) v = std::round(v);
    } else {
      mixed = true;
    }
    e.x.push_back(v);
  }
  const double claimed = glp_mip_obj_val(p);
  auto unverified = [&](const std::string& why) {
    ExactOutcome u = Verdict(true, ExactStatus::Unverified);
    if (verdict == ExactStatus::Optimal) u.claimed = claimed;
    u.failure = why;
    return u;
  };
  if (!mixed) {
    const PointCheck c = CheckPoint(src, ed, e.x);
    if (!c.failure.empty()) return unverified(c.failure);
    e.L = c.L;
    return e;
  }
  // The integer values alone, then the continuous rest in rational arithmetic.
  if (const std::string why = ValuesRefusal(src, e.x); !why.empty()) return unverified(why);
  glpk::Guarded([&] {
    for (int j = 1; j <= N; ++j)
      if (glp_get_col_kind(p, j) == GLP_IV) glp_set_col_bnds(p, j, GLP_FX, e.x[j - 1], e.x[j - 1]);
  });
  const int rc = Relaxation(p, clock);
  if (rc == GLP_ETMLIM) return unverified("проверка не закончена за отведенное время");
  if (rc != 0) return unverified("GLPK прервал проверку с кодом " + CodeName(rc));
  if (glp_get_prim_stat(p) != GLP_FEAS)
    return unverified("при целых значениях решения ограничения с непрерывными переменными невыполнимы");
  if (glp_get_status(p) != GLP_OPT) return unverified("при целых значениях решения линейная форма не ограничена");
  for (int j = 1; j <= N; ++j)
    if (glp_get_col_kind(p, j) != GLP_IV) e.x[j - 1] = glp_get_col_prim(p, j);
  e.L = glp_get_obj_val(p);
  return e;
}

ExactOutcome Integer(glp_prob* p, const SourceProblem& src, Edition ed, const Clock& clock) {
  const int N = src.counts.N;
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
      glpk::Guarded([&] {
        for (int j = 0; j <= N; ++j) glp_set_obj_coef(p, j, 0);
      });
      const int again = Relaxation(p, clock);
      if (again == GLP_ETMLIM) return Verdict(true, ExactStatus::NotProven);
      if (again != 0 || glp_get_status(p) != GLP_OPT) return Stopped(true, again);
      glp_iocp any = SearchParameters(clock.LeftMs(), nullptr);
      const int found = IntegerSearch(p, &any);
      const int status = glp_mip_status(p);
      if ((found == 0 || found == GLP_ETMLIM) && (status == GLP_OPT || status == GLP_FEAS))
        return Checked(p, src, ed, clock, ExactStatus::Unbounded);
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
  const int rc = IntegerSearch(p, &io);
  const int status = glp_mip_status(p);
  if (rc == 0 && status == GLP_OPT) return Checked(p, src, ed, clock, ExactStatus::Optimal);
  if (rc == 0 && status == GLP_NOFEAS) return Verdict(true, ExactStatus::Infeasible);
  if (rc == GLP_ETMLIM) {
    ExactOutcome e = Verdict(true, ExactStatus::NotProven);
    if (status == GLP_FEAS || status == GLP_OPT) e.best = glp_mip_obj_val(p);
    // A point of integer variables alone is checked as an optimum would be; one
    // with continuous variables keeps GLPK's value (its check needs another solve).
    if (e.best) {
      bool mixed = false;
      std::vector<double> x;
      for (int j = 1; j <= N; ++j) {
        mixed = mixed || glp_get_col_kind(p, j) != GLP_IV;
        x.push_back(std::round(glp_mip_col_val(p, j)));
      }
      if (!mixed) {
        const PointCheck c = CheckPoint(src, ed, x);
        if (c.failure.empty())
          e.best = c.L;
        else
          e.best.reset();
      }
    }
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
    case ExactStatus::Unverified:
      return "Совпадение с точным оптимумом не проверено: ответ GLPK не прошел проверку.";
    case ExactStatus::Failed:
      break;
  }
  return "Совпадение с точным оптимумом не проверено.";
}

}  // namespace

PointCheck CheckPoint(const SourceProblem& p, Edition ed, const std::vector<double>& x) {
  PointCheck out;
  out.failure = ValuesRefusal(p, x);
  if (!out.failure.empty()) return out;
  const int M = p.counts.M(), N = p.counts.N;
  // Row i holds sum a_ij x_j - b_i; the linear form's row -c x - c0 = -L.
  std::vector<ExactSum> rows(static_cast<size_t>(M) + 2);
  for (const auto& [at, a] : p.elements) {
    const auto [j, i] = at;
    if (i < 1 || i > M + 1 || j < 0 || j > N) continue;
    rows[static_cast<size_t>(i)].Add(a, j == 0 ? -1.0 : x[static_cast<size_t>(j) - 1]);
  }
  for (int i = 1; i <= M; ++i) {
    const ExactSum& r = rows[static_cast<size_t>(i)];
    const int sign = r.Sign();
    const bool holds = ed == Edition::Planika ? sign == 0 : i <= p.counts.Mm ? sign <= 0 : sign >= 0;
    if (!holds) {
      out.failure = "ограничение " + std::to_string(i) + " нарушено на " + Num(std::fabs(r.Value()));
      return out;
    }
  }
  out.L = -rows[static_cast<size_t>(M) + 1].Value();
  return out;
}

ExactOutcome SolveExact(const SourceProblem& p, Edition ed, int seconds) {
  const bool integer = !p.counts.SI.empty();
  const Clock clock(seconds);
  glpk::Messages quiet;
  glpk::Problem problem;
  try {
    problem = BuildGlpkProblem(p, ed, false);
    return integer ? Integer(problem.get(), p, ed, clock) : Continuous(problem.get(), p.counts.N, clock);
  } catch (const std::invalid_argument& bad) {
    return Failure(integer, bad.what());
  } catch (const glpk::Fault& fault) {
    // GLPK's environment went with the fault, and the problem with it.
    return Failure(integer, fault.what());
  }
}

std::vector<std::string> ExactLines(const ExactOutcome& e, const SuiteAnswer& s, int seconds) {
  const std::string T = std::to_string(seconds);
  std::string first = e.integer ? "Точный оптимум (метод ветвей и границ GLPK, не более " + T + " с): "
                                : "Точный оптимум (симплекс-метод GLPK в точной арифметике, не более " + T + " с): ";
  switch (e.status) {
    case ExactStatus::Optimal:
      // The rational simplex method proves a continuous optimum; of an integer one
      // the point is proven, its optimality rests on GLPK's search.
      first += "L=" + Num(e.L) +
               (e.integer ? " (допустимость проверена в точной арифметике, оптимальность - поиском GLPK с нулевым "
                            "зазором)."
                          : " (оптимальное решение).");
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
    case ExactStatus::Unverified:
      first += "не найден: ответ GLPK" + (e.claimed ? " (L=" + Num(*e.claimed) + ")" : std::string()) +
               " не прошел проверку в точной арифметике: " + e.failure + ".";
      break;
    case ExactStatus::Failed:
      first += "не найден: " + e.failure + ".";
      break;
  }
  return {first, Agreement(e, s, seconds)};
}

}  // namespace lp
