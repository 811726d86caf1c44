// The judge of the LP program's answers: writers of the source file and of the
// CPLEX LP text, GLPK and a brute force for the truth, readers of the results file
// and of the iteration log, and the certificate of a reported point.
#include "judge.h"

#include <glpk.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/files/files.h"
#include "testing/file_helpers.h"

namespace judge {

// Linear search through SI, whose entries are 1-based variable numbers, so j is compared as it
// stands and not as an index into c or A.
bool Problem::Integer(int j) const { return std::find(SI.begin(), SI.end(), j) != SI.end(); }

const char* VerdictName(Verdict v) {
  switch (v) {
    case Verdict::Optimal:
      return "optimal";
    case Verdict::Infeasible:
      return "infeasible";
    case Verdict::Unbounded:
      return "unbounded";
  }
  // The switch has no default, so this line is reached only by a value outside the three
  // enumerators.
  return "?";
}

// --- writers ---------------------------------------------------------------------

std::string SourceText(const Problem& p) {
  std::string s;
  // Every line ends in CR LF, the last one included.
  auto line = [&s](const std::string& l) { s += l + "\r\n"; };
  line(std::to_string(p.Mm));
  line(std::to_string(p.Mb));
  line(std::to_string(p.N));
  line(std::to_string(p.SI.size()));
  for (int j : p.SI) line(std::to_string(j));
  // One "row column value" line per non-zero element; zeros are left out, so a reader has to take
  // an absent element as 0. The test also drops the -0.0 that negating a zero cost gives, since
  // -0.0 == 0.
  auto element = [&](int i, int j, double a) {
    if (a != 0) line(std::to_string(i) + " " + std::to_string(j) + " " + files::Exp17(a));
  };
  // Column 0 holds the right sides. After it the elements go column by column, each column closed
  // by its entry of the objective row.
  for (int i = 1; i <= p.M(); ++i) element(i, 0, p.b[i - 1]);
  for (int j = 1; j <= p.N; ++j) {
    for (int i = 1; i <= p.M(); ++i) element(i, j, p.A[i - 1][j - 1]);
    // The objective is row M+1 with its signs reversed: a cost of 3 for x2 in a problem of 2 rows
    // is written as element 3 2 with the value -3.
    element(p.M() + 1, j, -p.c[j - 1]);
  }
  return s;
}

namespace {

// 17 significant digits are enough for a double to be read back as exactly the same double, so
// GLPK solves the very numbers of the problem.
std::string Num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// " + 3 x1 - 2 x2 ...", lines broken every few terms; "0 x1" when all are zero.
std::string LinearForm(const std::vector<double>& a) {
  std::string s;
  int terms = 0;
  for (size_t j = 0; j < a.size(); ++j) {
    // Skipping zeros makes variables appear in the text in an order that need not be x1, x2, ...;
    // GlpkProblem looks its columns up by name for this reason.
    if (a[j] == 0) continue;
    if (terms > 0 && terms % 6 == 0) s += "\n   ";
    // The sign is written apart from the magnitude, hence fabs; a[0] belongs to x1.
    s += (a[j] < 0 ? " - " : " + ") + Num(std::fabs(a[j])) + " x" + std::to_string(j + 1);
    ++terms;
  }
  return terms ? s : " 0 x1";
}

}  // namespace

// N is taken from the length of c and nothing else is checked: each row of A needs as many entries
// as c, b needs one entry per row, and the Mm "<=" rows must come before the Mb ">=" rows, since
// everything here tells the two kinds apart by row index.
Problem Named(std::string name, int Mm, int Mb, std::vector<std::vector<double>> A, std::vector<double> b,
              std::vector<double> c, std::vector<int> SI) {
  Problem p;
  p.name = std::move(name);
  p.Mm = Mm;
  p.Mb = Mb;
  p.N = static_cast<int>(c.size());
  p.A = std::move(A);
  p.b = std::move(b);
  p.c = std::move(c);
  p.SI = std::move(SI);
  return p;
}

std::string CplexLpText(const Problem& p) {
  // The name stands in a comment line opened by a backslash, so it must not contain a line break.
  std::string s = "\\ " + p.name + "\nMaximize\n obj:" + LinearForm(p.c) + "\nSubject To\n";
  for (int i = 0; i < p.M(); ++i)
    s += " r" + std::to_string(i + 1) + ":" + LinearForm(p.A[i]) + (i < p.Mm ? " <= " : " >= ") + Num(p.b[i]) + "\n";
  // Every variable is named here, so that a column in no row still exists.
  s += "Bounds\n";
  for (int j = 1; j <= p.N; ++j) s += " x" + std::to_string(j) + " >= 0\n";
  if (!p.SI.empty()) {
    s += "General\n";
    for (int j : p.SI) s += " x" + std::to_string(j) + "\n";
  }
  return s + "End\n";
}

// --- GLPK --------------------------------------------------------------------------

namespace {

// Owns one GLPK problem, loaded by way of the LP text and not through the API, so each solve also
// tests that CplexLpText writes something GLPK can read. The basis and the solution stay inside
// the GLPK object between calls, which is why the order of the calls matters.
class GlpkProblem {
 public:
  explicit GlpkProblem(const Problem& p) : P_(glp_create_prob()) {
    // The process id keeps test processes running side by side apart, and the counter keeps
    // successive problems of one process apart.
    static int counter = 0;
    const auto path = std::filesystem::temp_directory_path() /
                      ("judge_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".lp");
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before GLPK opens it.
    std::ofstream(path) << CplexLpText(p);
    glp_term_out(GLP_OFF);
    const int rc = glp_read_lp(P_, nullptr, path.c_str());
    // Removed before rc is looked at, so that a failed read leaves no file behind.
    std::filesystem::remove(path);
    if (rc != 0) throw std::runtime_error("GLPK cannot read the LP text of " + p.name + ":\n" + CplexLpText(p));
    // glp_find_col works only with a name index, so the index has to exist before the loop.
    glp_create_index(P_);
    for (int j = 1; j <= p.N; ++j) {
      // GLPK numbers columns as it meets them: with c = {0, 5} the objective names x2 first, and
      // x2 becomes column 1. cols_[j - 1] keeps the real column of xj.
      const int col = glp_find_col(P_, ("x" + std::to_string(j)).c_str());
      if (col == 0) throw std::runtime_error("GLPK lost the column x" + std::to_string(j));
      cols_.push_back(col);
    }
  }
  ~GlpkProblem() { glp_delete_prob(P_); }
  // The destructor frees P_, so a copy would free the same problem twice.
  GlpkProblem(const GlpkProblem&) = delete;
  GlpkProblem& operator=(const GlpkProblem&) = delete;

  // Solves the problem with the integrality marks ignored, which is how the simplex routines treat
  // them. It can be called again after DropObjective and then starts from the basis left by the
  // previous call.
  Truth Relaxation() {
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    // Without the presolver an infeasible or unbounded problem still gives return code 0 and is
    // reported through glp_get_status, so a non-zero code below is a real failure.
    parm.presolve = GLP_OFF;
    if (glp_simplex(P_, &parm) != 0) throw std::runtime_error("glp_simplex failed");
    // Refined in rational arithmetic from the basis found: the verdict and the
    // optimum do not depend on floating-point tolerances.
    if (glp_exact(P_, &parm) != 0) throw std::runtime_error("glp_exact failed");
    Truth t;
    switch (glp_get_status(P_)) {
      case GLP_OPT:
        t.verdict = Verdict::Optimal;
        t.L = glp_get_obj_val(P_);
        // A dummy entry in front lets x[j] be the value of xj, with the same 1-based numbering as
        // SI.
        t.x.assign(1, 0.0);
        for (int col : cols_) t.x.push_back(glp_get_col_prim(P_, col));
        break;
      case GLP_NOFEAS:
        t.verdict = Verdict::Infeasible;
        break;
      case GLP_UNBND:
        t.verdict = Verdict::Unbounded;
        break;
      default:
        throw std::runtime_error("GLPK left the relaxation undecided");
    }
    return t;
  }

  // After an optimal relaxation.
  Truth BranchAndBound() {
    glp_iocp parm;
    glp_init_iocp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    parm.presolve = GLP_OFF;
    const int rc = glp_intopt(P_, &parm);
    // GLP_ENOPFS says that there is no feasible solution, which is an answer and not a failure, so
    // it is left to the status below.
    if (rc != 0 && rc != GLP_ENOPFS) throw std::runtime_error("glp_intopt failed");
    Truth t;
    switch (glp_mip_status(P_)) {
      case GLP_OPT:
        t.verdict = Verdict::Optimal;
        t.L = glp_mip_obj_val(P_);
        t.x.assign(1, 0.0);
        for (int col : cols_) t.x.push_back(glp_mip_col_val(P_, col));
        break;
      case GLP_NOFEAS:
        t.verdict = Verdict::Infeasible;
        break;
      // This also catches a feasible integer point whose optimality is not proven; it must not
      // pass for the truth.
      default:
        throw std::runtime_error("GLPK left the integer problem undecided");
    }
    return t;
  }

  // With all costs 0 every feasible point is optimal, so an optimal verdict then means no more
  // than "there is a point". The change is permanent: this object can no longer give the original
  // optimum.
  void DropObjective() {
    for (int col : cols_) glp_set_obj_coef(P_, col, 0.0);
  }

 private:
  glp_prob* P_;
  std::vector<int> cols_;
};

}  // namespace

Judgement SolveWithGlpk(const Problem& p) {
  Judgement j;
  GlpkProblem g(p);
  // The relaxation comes first in every case: it selects the branch below and leaves the optimal
  // basis that BranchAndBound starts from.
  j.continuous = g.Relaxation();
  if (p.SI.empty()) {
    j.integer = j.continuous;
  } else if (j.continuous.verdict == Verdict::Optimal) {
    j.integer = g.BranchAndBound();
  } else if (j.continuous.verdict == Verdict::Infeasible) {
    // Integer points are a subset of the relaxation's points, so where the latter has none the
    // former has none either.
    j.integer = j.continuous;
  } else {
    // With rational data an unbounded relaxation makes the integer problem
    // unbounded as soon as it has one integer point.
    g.DropObjective();
    // An unbounded relaxation has feasible points, so with a zero objective it must come out
    // optimal. This call also supplies the optimal basis for the branch and bound on the next
    // line.
    if (g.Relaxation().verdict != Verdict::Optimal) throw std::runtime_error("feasibility problem undecided");
    j.integer.verdict = g.BranchAndBound().verdict == Verdict::Optimal ? Verdict::Unbounded : Verdict::Infeasible;
  }
  return j;
}

// --- brute force -------------------------------------------------------------------

namespace {

// max c y over  A y + D s = r, y >= 0, s >= 0 (D the slack/surplus signs), by all
// basic solutions; the region is bounded (every y_j is), so an optimum, when
// there is a feasible point, is one of them.
struct BasicSolutions {
  int M, k;                                    // rows, continuous variables
  std::vector<std::vector<long double>> cols;  // k + M columns of M entries
  std::vector<long double> cost;               // k + M
  std::vector<std::vector<int>> bases;

  // The columns of the continuous variables come first, then one slack or surplus column per row;
  // an index below k therefore means a variable. The bases are listed once here, because fixing
  // the integer variables changes only the right side r.
  BasicSolutions(const Problem& p, const std::vector<int>& cont) : M(p.M()), k(static_cast<int>(cont.size())) {
    for (int j : cont) {
      std::vector<long double> col(M);
      for (int i = 0; i < M; ++i) col[i] = p.A[i][j - 1];
      cols.push_back(col);
      cost.push_back(p.c[j - 1]);
    }
    for (int i = 0; i < M; ++i) {
      std::vector<long double> col(M, 0.0L);
      // s is added in a "<=" row and subtracted in a ">=" row, so in both kinds a satisfied row
      // has s >= 0.
      col[i] = i < p.Mm ? 1 : -1;
      cols.push_back(col);
      cost.push_back(0);
    }
    std::vector<int> pick;
    Choose(0, pick);
  }
  // Collects every set of M columns out of k + M in increasing order, so no set comes twice: k = 2
  // and M = 2 give 6 bases. With k = 0 the single basis is all the slacks, and Best becomes a
  // plain feasibility test of r.
  void Choose(int from, std::vector<int>& pick) {
    if (static_cast<int>(pick.size()) == M) {
      bases.push_back(pick);
      return;
    }
    for (int c = from; c < k + M; ++c) {
      pick.push_back(c);
      Choose(c + 1, pick);
      pick.pop_back();
    }
  }
  // The best value and the y of it, or false when no basic solution is feasible.
  bool Best(const std::vector<long double>& r, long double& best, std::vector<long double>& y) const {
    bool found = false;
    for (const auto& basis : bases) {
      // The elimination destroys the matrix, so each basis gets a fresh copy, with r as the extra
      // column M.
      std::vector<std::vector<long double>> a(M, std::vector<long double>(M + 1));
      for (int i = 0; i < M; ++i) {
        for (int c = 0; c < M; ++c) a[i][c] = cols[basis[c]][i];
        a[i][M] = r[i];
      }
      bool singular = false;
      for (int c = 0; c < M && !singular; ++c) {
        // The largest entry on or below the diagonal is taken as pivot to limit rounding errors.
        int piv = c;
        for (int i = c + 1; i < M; ++i)
          if (std::fabs(a[i][c]) > std::fabs(a[piv][c])) piv = i;
        // No usable pivot means that the chosen columns are linearly dependent and determine no
        // basic solution; this basis is skipped.
        if (std::fabs(a[piv][c]) < 1e-12L) {
          singular = true;
          break;
        }
        std::swap(a[c], a[piv]);
        // Rows above the pivot are cleared as well as those below, so the matrix ends up diagonal
        // and no back substitution is needed. Starting at q = c is enough, as the pivot row is
        // already zero to the left.
        for (int i = 0; i < M; ++i) {
          if (i == c) continue;
          const long double f = a[i][c] / a[c][c];
          for (int q = c; q <= M; ++q) a[i][q] -= f * a[c][q];
        }
      }
      if (singular) continue;
      long double value = 0;
      bool feasible = true;
      std::vector<long double> z(M);
      for (int c = 0; c < M; ++c) {
        z[c] = a[c][M] / a[c][c];
        // A basic value that should be 0 may come out slightly negative from rounding; -1e-9 is
        // still taken as 0.
        if (z[c] < -1e-9L) feasible = false;
        value += cost[basis[c]] * z[c];
      }
      // best is compared only once something has been found, so the caller's initial value has no
      // influence. On a tie the earlier basis stays.
      if (!feasible || (found && value <= best)) continue;
      found = true;
      best = value;
      // Non-basic variables are 0; the values of basic slacks are not passed on.
      y.assign(k, 0.0L);
      for (int c = 0; c < M; ++c)
        if (basis[c] < k) y[basis[c]] = z[c];
    }
    return found;
  }
};

}  // namespace

// Tries every integer point and solves the continuous rest by BasicSolutions. An empty result
// means "not suitable for brute force" (a variable without a bound found, or more than maxPoints
// integer points), which is different from a Truth that says infeasible.
std::optional<Truth> BruteForce(const Problem& p, long maxPoints) {
  const int M = p.M();
  std::vector<double> ub(p.N + 1, std::numeric_limits<double>::infinity());
  for (int i = 0; i < p.Mm; ++i) {
    // Only a "<=" row without negative coefficients bounds its variables by itself: as x >= 0, no
    // term can exceed b. From 2 x1 + 3 x2 <= 7 follow x1 <= 3.5 and x2 <= 7/3. A negative
    // coefficient would let another variable make up for a large one.
    if (std::any_of(p.A[i].begin(), p.A[i].end(), [](double a) { return a < 0; })) continue;
    for (int j = 1; j <= p.N; ++j)
      if (p.A[i][j - 1] > 0) ub[j] = std::min(ub[j], p.b[i] / p.A[i][j - 1]);
  }
  long points = 1;
  for (int j = 1; j <= p.N; ++j) {
    // Continuous variables need a bound too, though they add no points: BasicSolutions finds the
    // optimum only in a bounded region.
    if (!std::isfinite(ub[j])) return std::nullopt;
    if (p.Integer(j)) {
      // The values 0 to floor(ub) are counted, so 3.5 gives 4. The 1e-9 saves a bound whose
      // quotient falls just under an integer: 0.3 / 0.1 is 2.9999999999999996 in doubles and must
      // count as 3. The loop that steps xi uses the same expression.
      points *= static_cast<long>(std::floor(ub[j] + 1e-9)) + 1;
      if (points > maxPoints) return std::nullopt;
    }
  }
  std::vector<int> cont;
  for (int j = 1; j <= p.N; ++j)
    if (!p.Integer(j)) cont.push_back(j);
  const BasicSolutions lp(p, cont);

  Truth t;
  t.verdict = Verdict::Infeasible;
  long double best = 0;
  std::vector<long> xi(p.SI.size(), 0);
  for (;;) {
    // What the rows leave to the continuous variables once the integer ones are fixed at xi.
    std::vector<long double> r(M);
    long double value = 0;
    for (int i = 0; i < M; ++i) {
      r[i] = p.b[i];
      for (size_t q = 0; q < p.SI.size(); ++q) r[i] -= static_cast<long double>(p.A[i][p.SI[q] - 1]) * xi[q];
    }
    for (size_t q = 0; q < p.SI.size(); ++q) value += static_cast<long double>(p.c[p.SI[q] - 1]) * xi[q];
    long double rest = 0;
    std::vector<long double> y;
    // Best has to run first, as it sets rest. The verdict test lets the first feasible point in
    // even when its value is below the initial 0 of best.
    if (lp.Best(r, rest, y) && (t.verdict != Verdict::Optimal || value + rest > best)) {
      best = value + rest;
      t.verdict = Verdict::Optimal;
      t.x.assign(p.N + 1, 0.0);
      for (size_t q = 0; q < p.SI.size(); ++q) t.x[p.SI[q]] = static_cast<double>(xi[q]);
      for (size_t q = 0; q < cont.size(); ++q) t.x[cont[q]] = static_cast<double>(y[q]);
    }
    // Steps xi like an odometer, the first variable fastest: bounds 1 and 2 give (0,0), (1,0),
    // (0,1), (1,1), (0,2), (1,2). When every digit has wrapped, q reaches the end and the search
    // is over; with no integer variables this happens after one pass.
    size_t q = 0;
    for (; q < p.SI.size(); ++q) {
      if (xi[q] + 1 <= static_cast<long>(std::floor(ub[p.SI[q]] + 1e-9))) {
        ++xi[q];
        break;
      }
      xi[q] = 0;
    }
    if (q == p.SI.size()) break;
  }
  t.L = static_cast<double>(best);
  return t;
}

// --- readers -------------------------------------------------------------------------

namespace {

using testsupport::SplitLines;

// Line numbers in the messages count from 1, while the readers index lines from 0. As it never
// returns, the callers go on as if their check had held.
[[noreturn]] void Malformed(const std::string& what, int line, const std::string& text) {
  throw std::runtime_error(what + " (line " + std::to_string(line) + ": \"" + text + "\")");
}

// A value in the 17-character exponent format: exactly 17 characters, the whole
// of them a number.
bool Exp17Value(const std::string& s, double& v) {
  // Requiring an E refuses a plain 17-digit number, which strtod would accept.
  if (s.size() != 17 || s.find('E') == std::string::npos) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it cannot use, so reaching the end proves that nothing
  // follows the number. v is overwritten even when the result is false.
  return end == s.c_str() + s.size();
}

bool IntegerValue(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  const long long n = std::strtoll(s.c_str(), &end, 10);
  // strtoll would skip a leading blank and accept a plus sign; both are refused here, while a
  // minus is allowed.
  if (end != s.c_str() + s.size() || s[0] == ' ' || s[0] == '+') return false;
  v = static_cast<double>(n);
  return true;
}

const std::string kPad(11, ' ');

}  // namespace

Results ReadResults(const std::string& text, const Problem& p) {
  // The file is compared with the expected layout character by character, and the first deviation
  // throws; a caller that gets a Results back knows that the whole layout held.
  const auto lines = SplitLines(text);
  if (lines.empty()) throw std::runtime_error("the results file is empty");
  Results r;
  const std::string head = files::Int(-1, 10) + "  ";
  const std::string& l1 = lines[0];
  if (l1 == head + "2  (условия противоречивы)") {
    r.status = 2;
  } else if (l1 == head + "3  (линейная форма не ограничена)") {
    r.status = 3;
  } else if (l1 == head + "4  (получено оптимальное решение)") {
    r.status = 4;
  } else if (l1 == head + "4  (получено приближенное решение)") {
    r.status = 4;
    r.approximate = true;
  } else {
    Malformed("line 1 is none of the program's verdicts", 1, l1);
  }
  if (r.status != 4) {
    if (lines.size() != 1)
      Malformed("a status-" + std::to_string(r.status) + " file has more than line 1", 2, lines[1]);
    return r;
  }
  const int N = p.N, M = p.M();
  // Four lines up to the heading of the variables, N + M values, the dual heading and M dual
  // values: N = 2 and M = 2 make 11. Checking the count first keeps every index used below in
  // range.
  const size_t expected = 4 + static_cast<size_t>(N + M) + 1 + static_cast<size_t>(M);
  if (lines.size() != expected)
    throw std::runtime_error("the results file has " + std::to_string(lines.size()) + " lines, not " +
                             std::to_string(expected));
  const std::string line2 = kPad + (r.approximate ? "Приближенное " : "Оптимальное ") + "значение линейной формы:";
  if (lines[1] != line2) Malformed("line 2", 2, lines[1]);
  const std::string lPrefix = files::Int(0, 10) + "  L=";
  if (lines[2].rfind(lPrefix, 0) != 0 || !Exp17Value(lines[2].substr(lPrefix.size()), r.L))
    Malformed("line 3 (L)", 3, lines[2]);
  // An integral L may have been snapped to that integer, so the checks grant it an extra 0.01.
  r.LInteger = r.L == std::round(r.L);
  const std::string line4 =
      kPad + (r.approximate ? "Приближенные " : "Оптимальные ") + "значения переменных прямой задачи:";
  if (lines[3] != line4) Malformed("line 4", 4, lines[3]);
  // Index 0 is unused. X[1..N] are the variables and X[N + i] is the slack or surplus of row i.
  r.X.assign(N + M + 1, 0.0);
  r.writtenInteger.assign(N + M + 1, false);
  for (int i = 1; i <= N + M; ++i) {
    const std::string& l = lines[3 + i];
    const std::string prefix = files::Int(i, 10) + "  X[" + std::to_string(i) + "]=";
    if (l.rfind(prefix, 0) != 0) Malformed("X line", 4 + i, l);
    const std::string v = l.substr(prefix.size());
    double x = 0;
    // An integer is set off by one extra blank. An exponent value that starts with a blank fails
    // IntegerValue at its point or E and falls through to the next branch.
    if (v.size() >= 2 && v[0] == ' ' && IntegerValue(v.substr(1), x)) {
      r.writtenInteger[i] = true;
      // Only integer variables are written rounded; any other variable written
      // without an exponent is non-basic, so 0.
      if (!(i <= N && p.Integer(i)) && x != 0) Malformed("a continuous variable written as an integer", 4 + i, l);
    } else if (Exp17Value(v, x)) {
      // An integer variable is written with its value only in an approximate
      // result, where it is not yet integral (within 0.01, or at all when the
      // point rounded within 0.01 would break a row).
      if (i <= N && p.Integer(i) && !r.approximate) Malformed("an integer variable written in exponent form", 4 + i, l);
    } else {
      Malformed("X value", 4 + i, l);
    }
    r.X[i] = x;
  }
  // The 0-based index of the dual heading, right after the X lines: 8 for N = 2 and M = 2, with
  // the Y values at 9 and 10.
  const int yHead = 4 + N + M;
  if (lines[yHead] != kPad + "Оптимальные значения переменных двойственной задачи:")
    Malformed("the dual heading", yHead + 1, lines[yHead]);
  r.Y.assign(M + 1, 0.0);
  for (int k = 1; k <= M; ++k) {
    const std::string& l = lines[yHead + k];
    // The numbering at the left runs on from the X lines, so Y[1] carries N + M + 1.
    const std::string prefix = files::Int(N + M + k, 10) + "  Y[" + std::to_string(k) + "]=";
    if (l.rfind(prefix, 0) != 0 || !Exp17Value(l.substr(prefix.size()), r.Y[k])) Malformed("Y line", yHead + k + 1, l);
  }
  return r;
}

std::vector<LogRecord> ReadIterationLog(const std::string& text) {
  const auto lines = SplitLines(text);
  std::vector<LogRecord> out;
  size_t at = 0;
  while (at < lines.size()) {
    LogRecord rec;
    const std::string& h = lines[at];
    // Receives any character after the third number; sscanf then returns 4 and not 3, and the
    // header is refused.
    char tail = 0;
    // The header is also rebuilt and compared, because %d accepts forms such as leading zeros or
    // extra blanks. The fields are read only after all three have been converted.
    if (std::sscanf(h.c_str(), "KI=%d   MT=%d   NT=%d%c", &rec.KI, &rec.MT, &rec.NT, &tail) != 3 ||
        h != "KI=" + std::to_string(rec.KI) + "   MT=" + std::to_string(rec.MT) + "   NT=" + std::to_string(rec.NT))
      Malformed("a record header", static_cast<int>(at) + 1, h);
    // Records must be numbered 1, 2, 3, ... without gaps or repeats.
    if (rec.KI != static_cast<int>(out.size()) + 1)
      Malformed("record " + std::to_string(out.size() + 1) + " expected", static_cast<int>(at) + 1, h);
    ++at;
    for (int k = 1; k <= rec.MT + 2; ++k, ++at) {
      if (at >= lines.size())
        throw std::runtime_error("record KI=" + std::to_string(rec.KI) + " ends after " + std::to_string(k - 1) +
                                 " of its " + std::to_string(rec.MT + 2) + " rows");
      const std::string& l = lines[at];
      double basis = 0, value = 0;
      // 2 blanks, 17 characters, 3 blanks and 17 characters make 39, so the numbers start at 2 and
      // 22. The length is tested first because the later compare and substr calls rely on it.
      if (l.size() != 39 || l.compare(0, 2, "  ") != 0 || l.compare(19, 3, "   ") != 0 ||
          !Exp17Value(l.substr(2, 17), basis) || !Exp17Value(l.substr(22, 17), value))
        Malformed("a row of record KI=" + std::to_string(rec.KI), static_cast<int>(at) + 1, l);
      rec.rows.emplace_back(basis, value);
    }
    if (at >= lines.size())
      throw std::runtime_error("record KI=" + std::to_string(rec.KI) + " has no closing empty line");
    if (!lines[at].empty())
      Malformed("the empty line closing record KI=" + std::to_string(rec.KI), static_cast<int>(at) + 1, lines[at]);
    ++at;
    out.push_back(std::move(rec));
  }
  return out;
}

// --- certificates ----------------------------------------------------------------------

namespace {

// How far a written value may be from the solver's own value, beyond the relative
// 1e-6 every check allows for the solver's tolerance and the file's 11 digits:
//  - an integer variable is written rounded when it is within 0.01 of an integer
//    (the loop takes that as integral), else (only in an approximate result) with
//    its value;
//  - any other basic value within 0.01 of an integer is written snapped to it;
//  - a continuous variable written "0" is non-basic: exactly 0.
double Uncertainty(const Problem& p, const Results& r, int i) {
  if (i <= p.N && p.Integer(i)) return r.writtenInteger[i] ? 0.01 : 0;
  if (r.writtenInteger[i]) return 0;
  // A value in exponent form that is exactly integral may have been snapped: 3 gets 0.01, 2.5 gets
  // 0.
  return r.X[i] == std::round(r.X[i]) ? 0.01 : 0;
}

std::string Fmt(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.12g", v);
  return buf;
}

}  // namespace

// Returns an empty string when the point holds, otherwise all the failures found and not just the
// first. It needs no knowledge of the true optimum.
std::string CheckCertificate(const Problem& p, const Results& r) {
  const int N = p.N, M = p.M();
  if (static_cast<int>(r.X.size()) != N + M + 1) return "the results file has no point";
  std::ostringstream why;
  std::vector<double> u(N + M + 1);
  for (int i = 1; i <= N + M; ++i) {
    u[i] = Uncertainty(p, r, i);
    // The relative part never falls below 1e-6, so a tiny negative value passes as zero.
    if (r.X[i] < -(u[i] + 1e-6 * std::max(1.0, std::fabs(r.X[i]))))
      why << "X[" << i << "] = " << Fmt(r.X[i]) << " < 0; ";
  }
  for (int i = 1; i <= M; ++i) {
    const double sign = i <= p.Mm ? 1 : -1;
    // scale sums the magnitudes in the row for the relative tolerance; slack sums how far the
    // written roundings can shift the row. For 2 x1 + 3 x2 <= 7 at x = (2, 1), both written as
    // integers, with its slack written "0", slack is 0.02 + 0.03 = 0.05 and scale is 7 + 4 + 3 =
    // 14.
    double lhs = 0, scale = std::fabs(p.b[i - 1]) + std::fabs(r.X[N + i]), slack = u[N + i];
    for (int j = 1; j <= N; ++j) {
      lhs += p.A[i - 1][j - 1] * r.X[j];
      scale += std::fabs(p.A[i - 1][j - 1] * r.X[j]);
      slack += std::fabs(p.A[i - 1][j - 1]) * u[j];
    }
    const double residual = lhs + sign * r.X[N + i] - p.b[i - 1];
    if (std::fabs(residual) > slack + 1e-6 * scale + 1e-9)
      why << "row " << i << (i <= p.Mm ? " (<=)" : " (>=)") << ": a x " << (sign > 0 ? "+" : "-")
          << " s - b = " << Fmt(residual) << " (allowed " << Fmt(slack + 1e-6 * scale) << "); ";
  }
  // The same two-part tolerance as for a row, now for L = c x.
  double cx = 0, scale = std::fabs(r.L), slack = r.LInteger ? 0.01 : 0;
  for (int j = 1; j <= N; ++j) {
    cx += p.c[j - 1] * r.X[j];
    scale += std::fabs(p.c[j - 1] * r.X[j]);
    slack += std::fabs(p.c[j - 1]) * u[j];
  }
  if (std::fabs(r.L - cx) > slack + 1e-6 * scale + 1e-9) why << "L = " << Fmt(r.L) << " but c x = " << Fmt(cx) << "; ";
  return why.str();
}

// Returns an empty string when the answer agrees with the truth. The status is compared first,
// then L, and only a status-4 answer that passed both goes on to the certificate of its point.
std::string CheckVerdict(const Problem& p, const Results& r, const Judgement& truth) {
  const Truth& ti = truth.integer;
  const Truth& tc = truth.continuous;
  const std::string said = "the program says " + std::to_string(r.status) +
                           (r.status == 4 ? (r.approximate ? " approximate" : " optimal") : "") +
                           (r.status == 4 ? " L=" + Fmt(r.L) : "") + ", the truth is " + VerdictName(ti.verdict) +
                           (ti.verdict == Verdict::Optimal ? " L*=" + Fmt(ti.L) : "") + " (relaxation " +
                           VerdictName(tc.verdict) + (tc.verdict == Verdict::Optimal ? " " + Fmt(tc.L) : "") + "): ";
  switch (r.status) {
    case 2:
      return ti.verdict == Verdict::Infeasible ? "" : said + "the conditions are not contradictory";
    case 3:
      return ti.verdict == Verdict::Unbounded ? "" : said + "the linear form is not unbounded";
    case 4:
      break;
    default:
      return said + "no such status";
  }
  if (!r.approximate) {
    if (ti.verdict != Verdict::Optimal) return said + "there is no optimum";
    // For an optimum of 250 this allows 0.00025, plus 0.01 when L is written integral.
    const double tol = 1e-6 * std::max(1.0, std::fabs(ti.L)) + (r.LInteger ? 0.01 : 0);
    if (std::fabs(r.L - ti.L) > tol) return said + "L is not the optimum";
  } else {
    if (tc.verdict != Verdict::Optimal) return said + "not even the relaxation has an optimum";
    const double tol = 1e-6 * std::max(1.0, std::fabs(tc.L)) + (r.LInteger ? 0.01 : 0);
    // The relaxation's optimum is an upper bound for any integer point of a maximisation, so an
    // approximate L is limited only from above; how far it lies below the integer optimum is not
    // judged.
    if (r.L > tc.L + tol) return said + "L is above the continuous optimum";
  }
  const std::string cert = CheckCertificate(p, r);
  return cert.empty() ? "" : said + "the point fails: " + cert;
}

// --- generators ------------------------------------------------------------------------

Problem PositiveIntegerProblem(unsigned seed, int m, int n) {
  std::mt19937 rng(seed);
  // The right sides grow with n: n = 4 gives 12 to 32. All coefficients are positive and so are
  // the right sides, so the origin is feasible, every variable is bounded and an optimum exists.
  std::uniform_int_distribution<int> coef(1, 9), rhs(3 * n, 8 * n);
  Problem p;
  p.name = "positive_" + std::to_string(m) + "x" + std::to_string(n) + "_seed" + std::to_string(seed);
  p.Mm = m;
  p.N = n;
  p.A.assign(m, std::vector<double>(n));
  for (auto& row : p.A)
    for (auto& a : row) a = coef(rng);
  // A, b and c draw from one generator in this order; reordering the draws would change the
  // problem that belongs to each seed.
  for (int i = 0; i < m; ++i) p.b.push_back(rhs(rng));
  for (int j = 0; j < n; ++j) p.c.push_back(coef(rng));
  for (int j = 1; j <= n; ++j) p.SI.push_back(j);
  return p;
}

Problem SmallMixedProblem(unsigned seed) {
  std::mt19937 rng(seed);
  auto U = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Problem p;
  const int M = U(2, 4);
  // At least one "<=" row is drawn, so the bounding row 0 below is of that kind.
  p.Mm = U(1, M);
  p.Mb = M - p.Mm;
  p.N = U(2, 4);
  const int kind = U(0, 5);  // 0 continuous, 1..3 pure integer, 4..5 mixed
  const bool bounded = U(0, 5) != 0;
  p.A.assign(M, std::vector<double>(p.N));
  for (int i = 0; i < M; ++i) {
    const bool first = i == 0;
    // When bounded, row 0 has only positive coefficients and so bounds every variable, which is
    // what BruteForce needs. In about one seed of six this is not forced, which leaves room for
    // unbounded problems.
    for (auto& a : p.A[i]) a = i >= p.Mm ? U(0, 6) : (first && bounded ? U(1, 6) : U(-3, 6));
    // Drawn for ">=" rows as well, which do not use it. A "<=" right side can thus end in .5, as
    // in 7.5.
    const double half = U(0, 1) ? 0.5 : 0.0;
    p.b.push_back(i >= p.Mm ? U(1, 20) : U(first ? 4 : 0, 25) + half);
  }
  for (int j = 0; j < p.N; ++j) p.c.push_back(U(-3, 9));
  if (kind >= 1 && kind <= 3) {
    for (int j = 1; j <= p.N; ++j) p.SI.push_back(j);
  } else if (kind >= 4) {
    for (int j = 1; j <= p.N; ++j)
      if (U(0, 1)) p.SI.push_back(j);
    // A mixed problem needs both kinds of variable: an empty choice gets x1, and a full one loses
    // its last entry. As N is at least 2, the two corrections cannot undo each other.
    if (p.SI.empty()) p.SI.push_back(1);
    if (static_cast<int>(p.SI.size()) == p.N) p.SI.pop_back();
  }
  p.name = "small_seed" + std::to_string(seed) + (kind == 0 ? "_continuous" : kind <= 3 ? "_integer" : "_mixed");
  return p;
}

}  // namespace judge
