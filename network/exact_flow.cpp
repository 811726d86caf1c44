// The exact relay-limited flow as a linear model handed to GLPK. Every arc is a
// column bounded by its line's capacity; a row per kept node of a layer (inflow
// less outflow is 0) and a row per line (its arcs together within its capacity).
// Before branch and bound the fractional flow is split into routes and their whole
// parts kept, then routes added greedily: that flow in whole channels is GLPK's
// first incumbent, and when it reaches the fractional value rounded down it is
// the answer without any search.
#include "network/exact_flow.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/glpk/glpk_bridge.h"

namespace network {

namespace {

// Values within this of a whole number are taken as that number.
constexpr double kWhole = 1e-6;

struct Line {
  int a, b;  // node indices
  int64_t cap;
};

struct Arc {
  int line;
  int from, to;     // node indices
  int layer;        // the tail's layer (-1 in the plain model)
  int tailRow = 0;  // conservation rows, 0 for the source and the sink
  int headRow = 0;
  bool intoSink = false;
};

struct Model {
  int source = 0, sink = 0, nodes = 0, layers = 0;  // layers: lines a route may have
  bool layered = true;
  bool tooLarge = false;  // building stopped at the limit of arcs
  std::vector<Line> lines;
  std::vector<Arc> arcs;
  int conservationRows = 0;
};

// Hop distances from `from` over the lines, -1 where unreachable.
std::vector<int> Hops(const Model& m, const std::vector<std::vector<int>>& around, int from) {
  std::vector<int> d(size_t(m.nodes), -1);
  std::deque<int> queue{from};
  d[size_t(from)] = 0;
  while (!queue.empty()) {
    const int y = queue.front();
    queue.pop_front();
    for (int li : around[size_t(y)]) {
      const Line& l = m.lines[size_t(li)];
      const int v = l.a == y ? l.b : l.a;
      if (d[size_t(v)] < 0) d[size_t(v)] = d[size_t(y)] + 1, queue.push_back(v);
    }
  }
  return d;
}

Model Build(const NetDatabase& db, const NetNode* source, const NetNode* sink, int64_t relays, const FlowKinds& kinds,
            size_t maxArcs) {
  Model m;
  std::map<const NetNode*, int> index;
  for (const NetNode* n = db.Nodes; n; n = n->Next) index.emplace(n, m.nodes++);
  m.source = index.at(source);
  m.sink = index.at(sink);
  std::vector<std::vector<int>> around(size_t(m.nodes));
  for (const NetLine* l = db.Lines; l; l = l->Next) {
    const int64_t cap = LineCapacity(l, kinds);
    if (cap <= 0 || l->Start == l->End) continue;  // carries nothing, or goes nowhere
    const int a = index.at(l->Start), b = index.at(l->End);
    around[size_t(a)].push_back(int(m.lines.size()));
    around[size_t(b)].push_back(int(m.lines.size()));
    m.lines.push_back({a, b, cap});
  }
  const std::vector<int> fromSource = Hops(m, around, m.source), toSink = Hops(m, around, m.sink);
  if (fromSource[size_t(m.sink)] < 0) return m;  // no route at all: no arcs

  // A route that repeats no node has fewer lines than the nodes it can reach; past
  // that the relays limit nothing.
  const int64_t reachable = std::count_if(fromSource.begin(), fromSource.end(), [](int d) { return d >= 0; });
  m.layered = relays + 1 < reachable - 1;
  m.layers = int(m.layered ? relays + 1 : reachable - 1);

  std::map<std::pair<int, int>, int> rows;  // (node, layer) -> conservation row
  auto rowOf = [&](int node, int layer) {
    if (node == m.source || node == m.sink) return 0;
    auto [it, fresh] = rows.emplace(std::pair{node, layer}, 0);
    if (fresh) it->second = ++m.conservationRows;
    return it->second;
  };
  for (size_t li = 0; li < m.lines.size(); ++li) {
    const Line& l = m.lines[li];
    for (const auto& [u, v] : {std::pair{l.a, l.b}, std::pair{l.b, l.a}}) {
      if (u == m.sink || v == m.source) continue;  // nothing leaves the sink or comes back to the source
      if (fromSource[size_t(u)] < 0 || toSink[size_t(v)] < 0) continue;
      if (!m.layered) {
        if (m.arcs.size() == maxArcs) {
          m.tooLarge = true;
          return m;
        }
        m.arcs.push_back({int(li), u, v, -1, rowOf(u, 0), rowOf(v, 0), v == m.sink});
        continue;
      }
      // The tail: the source at layer 0 only, another node at least its distance
      // away. The head: the sink at any layer, another node only with a route left
      // to the sink.
      const int first = u == m.source ? 0 : std::max(1, fromSource[size_t(u)]);
      int last = m.layers - 1 - (v == m.sink ? 0 : toSink[size_t(v)]);
      if (u == m.source) last = std::min(last, 0);
      for (int h = first; h <= last; ++h) {
        if (m.arcs.size() == maxArcs) {
          m.tooLarge = true;
          return m;
        }
        m.arcs.push_back({int(li), u, v, h, rowOf(u, h), rowOf(v, h + 1), v == m.sink});
      }
    }
  }
  return m;
}

// The flow of the arcs (one value per arc) in whole channels, made from `x`: the
// fractional flow split into routes from the source, the whole part of each kept,
// then routes of single channels added while a layered search finds one within
// what the lines have left. Layered model only (its arcs form no cycle).
std::vector<int64_t> WholeFlow(const Model& m, const std::vector<double>& x, int64_t enough) {
  // The nodes of the layers the arcs join, numbered in the order met (the layers
  // times the nodes would be far more on a long chain with many relays).
  std::unordered_map<int64_t, size_t> number;
  auto key = [&](int node, int layer) { return int64_t(layer) * m.nodes + node; };
  number.emplace(key(m.source, 0), 0);
  for (const Arc& a : m.arcs) {
    number.emplace(key(a.from, a.layer), number.size());
    number.emplace(key(a.to, a.layer + 1), number.size());
  }
  auto state = [&](int node, int layer) { return number.find(key(node, layer))->second; };
  const size_t states = number.size();
  std::vector<std::vector<int>> out(states);
  for (size_t i = 0; i < m.arcs.size(); ++i) out[state(m.arcs[i].from, m.arcs[i].layer)].push_back(int(i));

  std::vector<int64_t> whole(m.arcs.size(), 0);
  std::vector<int64_t> left(m.lines.size());
  for (size_t li = 0; li < m.lines.size(); ++li) left[li] = m.lines[li].cap;

  // The routes of the fractional flow: from the source follow arcs still carrying
  // some, to the sink (the flow is kept at every other node, so one is always found
  // up to rounding).
  std::vector<double> rest = x;
  for (;;) {
    std::vector<int> route;
    int node = m.source, layer = 0;
    while (node != m.sink) {
      int best = -1;
      for (int i : out[state(node, layer)])
        if (rest[size_t(i)] > kWhole && (best < 0 || rest[size_t(i)] > rest[size_t(best)])) best = i;
      if (best < 0) break;
      route.push_back(best);
      node = m.arcs[size_t(best)].to;
      layer = m.arcs[size_t(best)].layer + 1;
    }
    if (node != m.sink || route.empty()) break;
    double z = rest[size_t(route[0])];
    for (int i : route) z = std::min(z, rest[size_t(i)]);
    for (int i : route) rest[size_t(i)] -= z;
    // A line met twice on a route takes its channels twice.
    int64_t n = int64_t(std::floor(z + kWhole));
    std::map<int, int64_t> uses;
    for (int i : route) ++uses[m.arcs[size_t(i)].line];
    for (const auto& [li, k] : uses) n = std::min(n, left[size_t(li)] / k);
    if (n <= 0) continue;
    for (int i : route) whole[size_t(i)] += n;
    for (const auto& [li, k] : uses) left[size_t(li)] -= n * k;
  }

  // Greedy routes within what is left: a breadth-first search over the layers.
  // The first arc into the sink it meets ends a shortest route over the lines with
  // channels left, which therefore meets no node twice and so no line twice.
  int64_t total = 0;
  for (size_t i = 0; i < m.arcs.size(); ++i)
    if (m.arcs[i].intoSink) total += whole[i];
  while (total < enough) {
    std::vector<int> pred(states, -2);  // the arc a state was reached by; -1 the source
    pred[state(m.source, 0)] = -1;
    std::deque<std::pair<int, int>> queue{{m.source, 0}};
    int reached = -1;  // the arc into the sink
    while (!queue.empty() && reached < 0) {
      const auto [node, layer] = queue.front();
      queue.pop_front();
      for (int i : out[state(node, layer)]) {
        const Arc& a = m.arcs[size_t(i)];
        if (left[size_t(a.line)] <= 0) continue;
        if (a.to == m.sink) {
          reached = i;
          break;
        }
        const size_t s = state(a.to, layer + 1);
        if (pred[s] != -2) continue;
        pred[s] = i;
        queue.push_back({a.to, layer + 1});
      }
    }
    if (reached < 0) break;
    std::vector<int> route;
    std::map<int, int64_t> uses;
    for (int p = reached; p >= 0; p = pred[state(m.arcs[size_t(p)].from, m.arcs[size_t(p)].layer)]) {
      route.push_back(p);
      ++uses[m.arcs[size_t(p)].line];
    }
    int64_t z = enough - total;
    for (const auto& [li, k] : uses) z = std::min(z, left[size_t(li)] / k);
    if (z <= 0) break;  // cannot happen for a shortest route; kept against a loop
    for (int i : route) whole[size_t(i)] += z;
    for (const auto& [li, k] : uses) left[size_t(li)] -= z * k;
    total += z;
  }
  return whole;
}

int64_t IntoSink(const Model& m, const std::vector<int64_t>& flow) {
  int64_t total = 0;
  for (size_t i = 0; i < m.arcs.size(); ++i)
    if (m.arcs[i].intoSink) total += flow[i];
  return total;
}

struct Search {
  // The whole flow offered as GLPK's first incumbent: GLPK's numbering, x[1..arcs].
  const double* incumbent = nullptr;
  bool offered = false;
  double bound = HUGE_VAL;  // the least upper bound the search has shown
};

// Called by GLPK inside the guarded search: a fault in a call here leaves it by a
// long jump, so it makes nothing with a destructor (the incumbent was made before).
void Callback(glp_tree* tree, void* info) noexcept {
  Search& s = *static_cast<Search*>(info);
  switch (glp_ios_reason(tree)) {
    case GLP_IHEUR:
      if (!s.offered && s.incumbent) {
        s.offered = true;
        glp_ios_heur_sol(tree, s.incumbent);
      }
      break;
    case GLP_ISELECT:
    case GLP_IBINGO:
      if (const int p = glp_ios_best_node(tree); p != 0) s.bound = std::min(s.bound, glp_ios_node_bound(tree, p));
      break;
    default:
      break;
  }
}

// The model handed to GLPK and solved. Every GLPK call runs guarded, its bodies
// holding nothing with a destructor: what they fill was made before them. A fault
// inside GLPK leaves by glpk::Fault.
void Solve(const Model& m, const std::vector<int>& capacityRow, const ExactLimits& limits, const glpk::Messages& said,
           ExactFlowResult& r) {
  std::vector<int> ia{0}, ja{0};
  std::vector<double> ar{0};
  for (size_t i = 0; i < m.arcs.size(); ++i) {
    const Arc& a = m.arcs[i];
    const int col = int(i) + 1;
    // The tail and the head are different rows: different layers, or in the plain
    // model different nodes (a line from a node to itself is left out).
    if (a.tailRow) ia.push_back(a.tailRow), ja.push_back(col), ar.push_back(-1);
    if (a.headRow) ia.push_back(a.headRow), ja.push_back(col), ar.push_back(1);
    ia.push_back(capacityRow[size_t(a.line)]), ja.push_back(col), ar.push_back(1);
  }
  std::vector<double> x(m.arcs.size());  // the simplex method's flow, arc by arc
  const glpk::Problem p = glpk::NewProblem();
  glp_prob* lp = p.get();
  glpk::Guarded([&] {
    glp_set_obj_dir(lp, GLP_MAX);
    glp_add_rows(lp, r.Rows);
    for (int i = 1; i <= m.conservationRows; ++i) glp_set_row_bnds(lp, i, GLP_FX, 0, 0);
    for (size_t li = 0; li < m.lines.size(); ++li)
      if (capacityRow[li]) glp_set_row_bnds(lp, capacityRow[li], GLP_UP, 0, double(m.lines[li].cap));
    glp_add_cols(lp, r.Arcs);
    for (size_t i = 0; i < m.arcs.size(); ++i) {
      const int col = int(i) + 1;
      glp_set_col_bnds(lp, col, GLP_DB, 0, double(m.lines[size_t(m.arcs[i].line)].cap));
      glp_set_obj_coef(lp, col, m.arcs[i].intoSink ? 1 : 0);
    }
    glp_load_matrix(lp, int(ia.size()) - 1, ia.data(), ja.data(), ar.data());
  });

  int rc = 0;
  bool optimal = false;
  glpk::Guarded([&] {
    glp_smcp sm;
    glp_init_smcp(&sm);
    sm.msg_lev = GLP_MSG_OFF;
    sm.tm_lim = std::max(0, limits.lpSeconds) * 1000;
    // The layered models are very degenerate; GLPK's presolver takes out most of the
    // rows and columns that carry nothing and makes the primal simplex several
    // times faster. The basis it gives back is the original problem's.
    sm.presolve = GLP_ON;
    rc = glp_simplex(lp, &sm);
    if (rc == GLP_ETMLIM) return;
    if (rc == 0 && glp_get_status(lp) == GLP_OPT && r.Arcs <= limits.rationalArcs) {
      // From the basis found: the same optimum in rational arithmetic. Should that
      // fail (out of time), the simplex method again from where it stopped gives back
      // the floating-point optimum, which the search needs as its start.
      r.LpRational = glp_exact(lp, &sm) == 0 && glp_get_status(lp) == GLP_OPT;
      if (!r.LpRational) rc = glp_simplex(lp, &sm);
    }
    optimal = rc == 0 && glp_get_status(lp) == GLP_OPT;
    if (!optimal) return;
    r.LpValue = glp_get_obj_val(lp);
    for (size_t i = 0; i < m.arcs.size(); ++i) x[i] = glp_get_col_prim(lp, int(i) + 1);
  });
  if (rc == GLP_ETMLIM) {
    r.LpTimedOut = true;
    return;
  }
  if (!optimal) {
    r.Failure = said.Text();
    return;
  }
  r.solved = true;
  const int64_t lpWhole = int64_t(std::floor(r.LpValue + kWhole));

  if (!m.layered) {
    // The plain maximum flow with whole capacities has a whole value, reached by a
    // flow in whole channels (the maximum flow equals the minimum cut).
    r.Integral = IntegralOutcome::kProven;
    r.IntegralValue = lpWhole;
    return;
  }

  const std::vector<int64_t> whole = WholeFlow(m, x, lpWhole);
  const int64_t found = IntoSink(m, whole);
  if (found >= lpWhole) {  // no flow in whole channels exceeds the fractional one
    r.Integral = IntegralOutcome::kProven;
    r.IntegralValue = found;
    return;
  }
  if (r.Arcs > limits.integralArcs) {
    r.Integral = IntegralOutcome::kNotAttempted;
    return;
  }

  std::vector<double> incumbent(whole.size() + 1);
  for (size_t i = 0; i < whole.size(); ++i) incumbent[i + 1] = double(whole[i]);
  Search search;
  search.incumbent = incumbent.data();
  int status = 0;
  double glpkValue = 0;
  glpk::Guarded([&] {
    for (int col = 1; col <= r.Arcs; ++col) glp_set_col_kind(lp, col, GLP_IV);
    glp_iocp io;
    glp_init_iocp(&io);
    io.msg_lev = GLP_MSG_OFF;
    io.presolve = GLP_OFF;  // the optimal basis of the simplex method is there
    io.fp_heur = GLP_ON;
    io.cb_func = Callback;
    io.cb_info = &search;
    // GLPK counts the time from the start of the search; 1 ms stops it before the first subproblem.
    io.tm_lim = std::max(1, limits.integralSeconds * 1000);
    rc = glp_intopt(lp, &io);
    status = glp_mip_status(lp);
    glpkValue = glp_mip_obj_val(lp);
  });
  const bool have = status == GLP_OPT || status == GLP_FEAS;
  const int64_t glpkBest = have ? int64_t(std::llround(glpkValue)) : 0;
  const int64_t best = std::max(found, glpkBest);
  if (rc == 0 && status == GLP_OPT) {
    r.Integral = IntegralOutcome::kProven;
    r.IntegralValue = best;
    return;
  }
  r.Integral = IntegralOutcome::kNotProven;
  r.BestFound = best;
  int64_t bound = lpWhole;
  // Subproblems not yet solved carry no bound of their own (the largest double).
  if (search.bound < double(lpWhole)) bound = int64_t(std::floor(search.bound + kWhole));
  r.UpperBound = std::max(bound, best);
  if (best >= r.UpperBound) {  // the bound met by the flow found
    r.Integral = IntegralOutcome::kProven;
    r.IntegralValue = best;
  }
}

}  // namespace

ExactFlowResult ExactConnectedFlow(const NetDatabase& db, const NetNode* source, const NetNode* sink, int64_t relays,
                                   const FlowKinds& kinds, const ExactLimits& limits) {
  ExactFlowResult r;
  const Model m = Build(db, source, sink, relays, kinds, size_t(std::max(limits.arcs, 0)));
  r.Layered = m.layered;
  if (m.tooLarge) {
    r.TooLarge = true;
    return r;
  }
  r.Arcs = int(m.arcs.size());
  // A capacity row for every line some arc goes over.
  std::vector<int> capacityRow(m.lines.size(), 0);
  r.Rows = m.conservationRows;
  for (const Arc& a : m.arcs)
    if (capacityRow[size_t(a.line)] == 0) capacityRow[size_t(a.line)] = ++r.Rows;
  if (m.arcs.empty()) {  // no route from the source to the sink
    r.solved = true;
    r.LpRational = true;
    r.Integral = IntegralOutcome::kProven;
    return r;
  }

  const glpk::Messages quiet;
  try {
    Solve(m, capacityRow, limits, quiet, r);
  } catch (const glpk::Fault& fault) {
    // Nothing of what GLPK found so far is taken: the model's size and the reason.
    ExactFlowResult failed;
    failed.Layered = r.Layered;
    failed.Arcs = r.Arcs;
    failed.Rows = r.Rows;
    failed.GlpkFault = true;
    failed.Failure = fault.what();
    return failed;
  }
  return r;
}

}  // namespace network
