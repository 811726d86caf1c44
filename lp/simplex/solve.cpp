// The two-phase revised simplex on the problem of a simplex file: the phases, the
// pricing pass, the ratio test and the pivot. See simplex.h for the method.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <set>
#include <thread>

#include "lp/simplex/pricing.h"
#include "lp/simplex/simplex.h"

namespace simplex {

// ---------------------------------------------------------------------------------
// CapacityError and SimplexRun

CapacityError::CapacityError(int rows, int cap)
    : std::runtime_error("Количество ограничений (" + std::to_string(rows) + ") превышает допустимое (" +
                         std::to_string(MaxRows(cap)) + ")"),
      rows(rows),
      capacity(cap) {}

SimplexRun::SimplexRun(int cap)
    : capacity(cap),
      Basis(cap + 1, 0),
      value(cap + 1, 0.0),
      read(cap + 1, 0.0),
      entering(cap + 1, 0.0),
      alpha(cap + 1, 0.0) {}

int SimplexRun::BasicRow(int j) const {
  for (int h = 1; h <= M; ++h)
    if (Basis[h] == j) return h;
  return 0;
}

double SimplexRun::ColumnValue(int j) const {
  int h = BasicRow(j);
  return h ? value[h] : 0.0;
}

void SimplexRun::Release() {
  inverse.clear();
  inverse.shrink_to_fit();
}

// ---------------------------------------------------------------------------------
// SimplexSolve

namespace {

// Whether row h (1..M) limits the entering column, and at which ratio: a row with
// alpha > eps at value / alpha; in phase 2 a row whose artificial variable is left
// basic (at zero) with alpha < -eps at 0, so that the artificial cannot rise.
inline bool BlockingRatio(const SimplexRun& run, int h, int phase, double eps, double& ratio) {
  const double a = run.alpha[h];
  if (a > eps) {
    ratio = run.value[h] / a;
    return true;
  }
  if (phase == 2 && run.Basis[h] > run.NT && a < -eps) {
    ratio = 0;
    return true;
  }
  return false;
}

// One solve: the start from the all-artificial basis, then pricing passes, each
// with its ratio test and pivot, until one ends the solve.
struct Solve {
  Solve(SimplexRun& run, double eps) : run(run), eps(eps) {}

  void Start(const SimplexProblem& problem);
  void StartPool();
  void SetLimits();
  bool Pass(int16_t& status);
  bool ArtificialsZero() const;
  void NextPhase();
  void GuardCycling();
  int Price(int R);
  void Transform(int R);
  int RatioTest(double& theta) const;
  int BlandLeaving(int leaving, double theta);
  void Pivot(int enteringCol, int leaving, double theta, int R);
  bool Stop(double theta, int16_t& status);

  SimplexRun& run;
  const double eps;
  int M = 0, NT = 0;
  double* enter = nullptr;
  double* alpha = nullptr;
  int phase = 1;
  // The columns, parsed once: nothing writes the file while the solve runs.
  pricing::ColumnImage image;
  // Reduced costs of a pass, d[j - 1] for column j; big problems are priced by a
  // pool of threads, each over its own stretch of columns.
  std::vector<double> reduced;
  std::unique_ptr<pricing::Pool> pool;
  double priceTol1 = 0, priceTol2 = 0, phaseTol = 0;
  // With run.rowwisePhaseOne: rowTol[h], the level below which the artificial
  // variable of row h counts as zero.
  std::vector<double> rowTol;
  long pivotLimit = 0;
  std::chrono::steady_clock::time_point lastAsked;
  // Cycling guard: the bases met during the current run of degenerate pivots.
  std::set<std::vector<int>> seen;
  bool bland = false;
  std::vector<int> key;
};

// The run set to the all-artificial basis with the problem's right-hand sides,
// and its columns taken into the image.
void Solve::Start(const SimplexProblem& problem) {
  M = problem.M();
  NT = problem.NT();
  if (M + 2 > run.capacity) throw CapacityError(M, run.capacity);
  run.M = M;
  run.NT = NT;
  run.status = kNotStarted;
  run.iterations = run.pricingPasses = run.antiCyclingPivots = run.pooledPasses = 0;
  run.enteringColumn = 0;
  std::fill(run.Basis.begin(), run.Basis.end(), 0);
  std::fill(run.value.begin(), run.value.end(), 0.0);

  run.inverse.assign(static_cast<size_t>(M) + 3, {});
  for (int h = 1; h <= M + 2; ++h) {
    run.inverse[h].assign(static_cast<size_t>(run.capacity) + 1, 0.0);
    run.inverse[h][h] = 1.0;
    run.Basis[h] = NT + h;
  }
  enter = run.entering.data();
  alpha = run.alpha.data();
  key.assign(static_cast<size_t>(M), 0);

  problem.Column(0, run.value.data());
  image.Load(problem, run.pricingLayout, run.read);
  if (run.rowwisePhaseOne) rowTol.assign(run.value.begin(), run.value.begin() + M + 1);
}

void Solve::StartPool() {
  reduced.assign(static_cast<size_t>(NT) + 1, 0.0);
  if (run.parallelPricing && image.PassSize() >= run.poolFrom) {
    const unsigned hw = std::thread::hardware_concurrency();
    const unsigned threads = std::min(pricing::kMaxThreads, hw == 0 ? 1u : hw);
    if (threads > 1) pool = std::make_unique<pricing::Pool>(threads - 1);
    if (pool && pool->Shares() < 2) pool.reset();
  }
}

// The scale of the numbers: the tests against eps become relative when the
// objective, the phase-1 row or the right-hand sides hold huge numbers, whose
// rounding noise alone would be far above eps (1E+30 carries noise of 1E+14).
void Solve::SetLimits() {
  const auto& value = run.value;
  double bsum = 0;
  for (int h = 1; h <= M; ++h) bsum += std::fabs(value[h]);
  const double cmax = image.ObjectiveMax(), p1max = image.PhaseOneMax();
  priceTol2 = std::max(eps, kScaledTolerance * cmax);
  priceTol1 = std::max(eps, kScaledTolerance * p1max);
  phaseTol = std::max(eps, kScaledTolerance * bsum);
  for (size_t h = 1; h < rowTol.size(); ++h) rowTol[h] = std::max(eps, kScaledTolerance * std::fabs(rowTol[h]));
  // A test's own iteration limit stands in for the pivot limit.
  pivotLimit = run.pivotLimit > 0 ? run.pivotLimit : run.iterationLimit > 0 ? 0 : PivotLimit(M);
  run.interrupted = false;
  lastAsked = std::chrono::steady_clock::now();
}

// One pricing pass and its pivot. False when the solve ends, status then saying
// how (kIterating when a test's iteration limit or the interrupt stopped it).
bool Solve::Pass(int16_t& status) {
  ++run.pricingPasses;
  status = kIterating;
  NextPhase();
  const int R = phase == 2 ? M + 1 : M + 2;
  GuardCycling();
  const int enteringCol = Price(R);
  if (enteringCol == 0) {
    status = phase == 1 ? kInfeasible : kOptimal;
    return false;
  }
  Transform(R);
  double theta = 0;
  int leaving = RatioTest(theta);
  if (leaving == 0) {
    status = kUnbounded;
    return false;
  }
  if (bland) leaving = BlandLeaving(leaving, theta);
  Pivot(enteringCol, leaving, theta, R);
  if (Stop(theta, status)) return false;
  if (theta > eps) {  // the pivot moved: a new degenerate run may start here
    seen.clear();
    bland = false;
  }
  return true;
}

// Phase 2 starts once the phase-1 value has reached zero; with rowwisePhaseOne,
// once every artificial variable has reached zero as its own row measures it.
bool Solve::ArtificialsZero() const {
  if (rowTol.empty()) return run.value[M + 2] >= -phaseTol;
  for (int h = 1; h <= M; ++h) {
    const int b = run.Basis[h];
    if (b > NT && b <= NT + M && run.value[h] > rowTol[b - NT]) return false;
  }
  return true;
}

void Solve::NextPhase() {
  if (phase == 1 && ArtificialsZero()) {
    phase = 2;
    seen.clear();
    bland = false;
  }
}

void Solve::GuardCycling() {
  const auto& Basis = run.Basis;
  if (!bland && run.cyclingGuard) {
    std::copy(Basis.begin() + 1, Basis.begin() + M + 1, key.begin());
    if (!seen.insert(key).second) bland = true;  // back at a basis of this degenerate run
  }
}

// Pricing (Dantzig's rule, or Bland's: the lowest column that improves). The
// right-hand side column is not priced. The entering column (0: none) is read
// into the run's entering column.
int Solve::Price(int R) {
  int enteringCol = 0;
  double best = phase == 1 ? -priceTol1 : -priceTol2;
  const double* priceRow = run.inverse[R].data();
  if (pool) {
    const unsigned shares = pool->Shares();
    pool->Run([&](unsigned k) noexcept {
      // Stretches of whole cache lines of reduced costs.
      auto edge = [&](unsigned i) { return 1 + static_cast<int>((static_cast<long>(NT) * i / shares) & ~7L); };
      const int from = edge(k), to = k + 1 == shares ? NT + 1 : edge(k + 1);
      if (from < to) image.Price(priceRow, R, reduced.data(), from, to);
    });
    ++run.pooledPasses;
  } else {
    image.Price(priceRow, R, reduced.data(), 1, NT + 1);
  }
  for (int j = 1; j <= NT; ++j) {
    if (reduced[j - 1] < best) {
      enteringCol = j;
      best = reduced[j - 1];
      if (bland) break;
    }
  }
  if (enteringCol) image.Column(enteringCol, enter);
  run.enteringColumn = enteringCol;
  return enteringCol;
}

// The entering column in the current basis: alpha = inverse . column.
void Solve::Transform(int R) {
  const auto& inv = run.inverse;
  for (int h = 1; h <= R; ++h) {
    const double* row = inv[h].data();
    double s = 0;
    for (int k = 1; k <= R; ++k) s += row[k] * enter[k];
    alpha[h] = s;
  }
}

// Ratio test over the constraint rows; ties keep the lowest row. The leaving row,
// 0 when no row limits the entering column.
int Solve::RatioTest(double& theta) const {
  int leaving = 0;
  for (int h = 1; h <= M; ++h) {
    double ratio;
    if (!BlockingRatio(run, h, phase, eps, ratio)) continue;
    if (leaving == 0 || ratio < theta) {
      leaving = h;
      theta = ratio;
    }
  }
  return leaving;
}

// Among the rows tied at the smallest ratio, the lowest basic variable leaves.
int Solve::BlandLeaving(int leaving, double theta) {
  const auto& Basis = run.Basis;
  const double tol = kRatioTieTolerance * (1.0 + std::fabs(theta));
  for (int h = 1; h <= M; ++h) {
    double ratio;
    if (h == leaving || !BlockingRatio(run, h, phase, eps, ratio)) continue;
    if (ratio <= theta + tol && Basis[h] < Basis[leaving]) leaving = h;
  }
  ++run.antiCyclingPivots;
  return leaving;
}

void Solve::Pivot(int enteringCol, int leaving, double theta, int R) {
  auto& inv = run.inverse;
  auto& value = run.value;
  run.Basis[leaving] = enteringCol;
  const double al = alpha[leaving];
  double* lrow = inv[leaving].data();
  for (int h = 1; h <= R; ++h) {
    if (h == leaving) continue;
    value[h] = value[h] - alpha[h] * theta;
    double* row = inv[h].data();
    const double ah = alpha[h];
    for (int k = 1; k <= M; ++k) row[k] = row[k] - ah * lrow[k] / al;
  }
  value[leaving] = theta;
  for (int k = 1; k <= M; ++k) lrow[k] = lrow[k] / al;
  ++run.iterations;
}

// After a pivot: whether the solve ends here (a test's iteration limit, the pivot
// limit, a value no longer finite, the interrupt).
bool Solve::Stop(double theta, int16_t& status) {
  const auto& value = run.value;
  if (run.iterationLimit > 0 && run.iterations >= run.iterationLimit) return true;
  if ((pivotLimit > 0 && run.iterations >= pivotLimit) || !std::isfinite(value[M + 1]) ||
      !std::isfinite(value[M + 2]) || !std::isfinite(theta)) {
    status = kStalled;
    return true;
  }
  if (run.interrupt) {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastAsked >= std::chrono::milliseconds(run.interruptEveryMs)) {
      lastAsked = now;
      if (run.interrupt()) {
        run.interrupted = true;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

int16_t SimplexSolve(SimplexRun& run, const std::string& fileName, double eps) {
  return SimplexSolve(run, ReadSimplexProblem(fileName, run.capacity), eps);
}

SimplexProblem ReadSimplexProblem(const std::string& fileName, int capacity) {
  SimplexReader f(fileName);  // the file's text is not needed once it is parsed
  if (f.M() + 2 > capacity) throw CapacityError(f.M(), capacity);
  return SimplexProblem::Read(f);
}

int16_t SimplexSolve(SimplexRun& run, const SimplexProblem& problem, double eps) {
  Solve solve(run, eps);
  solve.Start(problem);
  solve.StartPool();
  solve.SetLimits();
  int16_t status = kNotStarted;
  while (solve.Pass(status)) {
  }
  run.status = status;
  return status;
}

}  // namespace simplex
