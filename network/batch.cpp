// Directives 1 and 7 driven from the command line: the same file reading, the same
// checks of the answers with the dialogue's words, the same computations; the
// outcome as plain lines and no file written.
#include "kit/batch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "network/exact_flow.h"
#include "network/netalgo.h"
#include "network/network.h"
#include "network/task_checks.h"
#include "platform/files/files.h"

namespace network {

namespace {

// Solves one request on a network database, either the largest flow between two nodes or the
// shortest routes between them, and reports through the batch object. SolveNetworkBatch loads the
// database, checks the nodes and passes control to FlowTask or RoutesTask, whose return value
// becomes its own. Both tasks first call an algorithm that leaves its results in the database's
// nodes and lines, then walk those lines to print them, so that order must hold. ParseFlowKinds
// stands apart and turns text into a list of line kinds.
std::string Int(long n) { return std::to_string(n); }

// A line of the database as directive 6 names it: its start and its end node.
std::string LineName(const NetLine* l) { return "Линия " + Int(l->Start->Number) + " - " + Int(l->End->Number); }

// The first refusal of the source and the sink, as the dialogue asks them.
std::string_view NodesRefusal(const NetDatabase& db, const TaskRequest& rq) {
  if (db.Empty()) return kNodesEmptyText;
  if (const std::string_view why = SourceRefusal(db, rq.source); !why.empty()) return why;
  if (const std::string_view why = SinkRefusal(db, rq.sink); !why.empty()) return why;
  // Both numbers are looked up only after each has passed its own check above.
  return SameNodesRefusal(db.FindNumber(int(rq.source)), db.FindNumber(int(rq.sink)));
}

// A value of the exact flow: whole, or with up to four decimals (no trailing zeros).
std::string Channels(double v) {
  if (std::fabs(v - std::round(v)) < 1e-6) return std::to_string(std::llround(v));
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  // A point is left bare when the decimals round to zero: 3.00001 is too far from 3 for the test
  // above, prints as 3.0000 and is cut to "3.", then to "3".
  if (s.back() == '.') s.pop_back();
  return s;
}

// The exact maximum under the relay limit, after the labelling result.
void ExactLines(kit::Batch& batch, const NetDatabase& db, const NetNode* source, const NetNode* sink, long relays,
                const FlowKinds& kinds) {
  const ExactFlowResult x = ExactConnectedFlow(db, source, sink, relays, kinds);
  const std::string what = "Точный максимум потока при допустимом количестве переприемов " + Int(relays);
  if (!x.solved) {
    batch.Line(what + (x.TooLarge     ? " не вычислялся: сеть слишком велика"
                       : x.LpTimedOut ? " не найден за " + Int(kExactLpSeconds) + " с"
                       : x.GlpkFault  ? " не вычислялся: " + x.Failure
                                      : " не вычислялся: GLPK не решил задачу"));
    return;
  }
  batch.Line(what + " (линейное программирование): " + Channels(x.LpValue));
  // The whole-channel result cannot exceed the linear one rounded down: a linear 7.5 allows at
  // most 7. An unproven result is printed as the best flow found and an upper bound.
  switch (x.Integral) {
    case IntegralOutcome::kProven:
      batch.Line(what + " (целочисленный): " + std::to_string(x.IntegralValue));
      break;
    case IntegralOutcome::kNotProven:
      batch.Line(what + " (целочисленный) не найден за " + Int(kExactIntegralSeconds) + " с; лучший найденный: " +
                 std::to_string(x.BestFound) + ", верхняя граница: " + std::to_string(x.UpperBound));
      break;
    case IntegralOutcome::kNotAttempted:
      batch.Line(what + " (целочисленный) не вычислялся: сеть слишком велика");
      break;
  }
}

int FlowTask(kit::Batch& batch, NetDatabase& db, NetNode* source, NetNode* sink, const TaskRequest& rq) {
  if (const std::string_view why = RelaysRefusal(rq.relays); !why.empty()) return batch.Refuse(why);
  const FlowKinds kinds = rq.kinds ? FlowKinds(*rq.kinds) : KindsOf(db);
  // The limit is cut before it is narrowed to int, and to one below the int maximum, so that one
  // more than it still fits.
  const int64_t total = MaxConnectedFlow(db, source, sink, int(std::min<long>(rq.relays, INT32_MAX - 1)), kinds);
  batch.Line({{kFlowTotalFrom, 0},
              {Int(source->Number), 0},
              {kFlowTotalTo, 0},
              {Int(sink->Number), 0},
              {kFlowTotalIs, 0},
              {std::to_string(total), 0}});
  for (const NetLine* l = db.Lines; l; l = l->Next) {
    if (l->Flow == 0) continue;
    const NetNode* from = l->Flow > 0 ? l->Start : l->End;
    const NetNode* to = l->Flow > 0 ? l->End : l->Start;
    batch.Line(LineName(l) + ": поток " + Int(std::labs(l->Flow)) + " (в направлении от " + Int(from->Number) + " к " +
               Int(to->Number) + "), емкость " + std::to_string(LineCapacity(l, kinds)));
  }
  // The outcome stays kSolved even if the exact computation fails or runs out of time, since the
  // labelling result is already printed.
  if (rq.exact) ExactLines(batch, db, source, sink, rq.relays, kinds);
  return kit::kSolved;
}

// Routes counted past this are reported as more than it.
constexpr uint64_t kManyRoutes = 1'000'000'000'000'000'000ULL;

int RoutesTask(kit::Batch& batch, NetDatabase& db, const NetNode* source, const NetNode* sink) {
  const int hops = ShortestRoutes(db, source->Number, sink->Number);
  const std::string between = " из узла " + Int(source->Number) + " в узел " + Int(sink->Number);
  if (hops == 0) {
    batch.Line("Маршрут" + between + " отсутствует.");
    return kit::kNoSolution;
  }
  // The marked lines, each from its end nearer the source (the nodes on the routes
  // hold minus their distance from the source in Layer), by that distance.
  struct Step {
    const NetLine* line;
    const NetNode *from, *to;
  };
  std::vector<Step> steps;
  for (const NetLine* l = db.Lines; l; l = l->Next) {
    if (l->Display == 0) continue;
    const bool forward = std::abs(l->Start->Layer) < std::abs(l->End->Layer);
    steps.push_back({l, forward ? l->Start : l->End, forward ? l->End : l->Start});
  }
  // Counting needs the order of distance, while the printed list keeps the order of the database,
  // hence two vectors.
  std::vector<Step> byDistance = steps;
  std::stable_sort(byDistance.begin(), byDistance.end(),
                   [](const Step& a, const Step& b) { return std::abs(a.from->Layer) < std::abs(b.from->Layer); });
  // Counts routes by passing each node's count along its steps. Sorting by distance makes a node's
  // count complete before it is passed on: two middle nodes with 1 route each give the sink 2.
  std::map<const NetNode*, uint64_t> routesTo{{source, 1}};
  for (const Step& s : byDistance) {
    const auto it = routesTo.find(s.from);
    if (it == routesTo.end()) continue;
    // Inserting into a std::map leaves iterators valid, so the one found above can still be read
    // after a new entry is made here.
    uint64_t& n = routesTo[s.to];
    // Both terms are at most the limit plus one, so the sum fits in 64 bits. Stopping one above
    // the limit keeps "more than" distinct from exactly the limit.
    n = std::min(kManyRoutes + 1, n + it->second);
  }
  const uint64_t routes = routesTo[sink];

  batch.Line("Длина кратчайшего маршрута" + between + " равна " + Int(hops));
  batch.Line(routes > kManyRoutes ? "Количество кратчайших маршрутов больше " + std::to_string(kManyRoutes)
                                  : "Количество кратчайших маршрутов равно " + std::to_string(routes));
  for (const Step& s : steps)
    batch.Line(LineName(s.line) + ": на маршруте от " + Int(s.from->Number) + " к " + Int(s.to->Number));
  return kit::kSolved;
}

}  // namespace

// Returns an empty string on success, otherwise the refusal. After a refusal the vector still
// holds the kinds accepted before the bad item.
std::string ParseFlowKinds(std::string_view text, std::vector<int16_t>& kinds) {
  kinds.clear();
  if (kit::Trimmed(text).empty()) return "не указаны типы КС";
  size_t at = 0;
  for (;;) {
    const size_t comma = text.find(',', at);
    // With no comma left the length is npos, which takes the rest of the text. After a trailing
    // comma, as in "1,", the rest is empty and is refused below.
    const std::string_view item = kit::Trimmed(text.substr(at, comma == std::string_view::npos ? comma : comma - at));
    int16_t kind = 0;
    if (item.empty() || files::ValInt(item, kind) != 0)
      return "тип КС \"" + std::string(item) + "\" задан неверно: нужно целое число от 1 до 32767";
    if (kind < 1) return "тип КС \"" + std::string(item) + "\" должен быть положительным";
    // Each kind is checked against those already accepted, so it is added only afterwards.
    if (const std::string_view why = KindRefusal(kinds, kind); !why.empty()) return std::string(kit::Trimmed(why));
    kinds.push_back(kind);
    if (comma == std::string_view::npos) return {};
    at = comma + 1;
  }
}

int SolveNetworkBatch(kit::Batch& batch, const TaskRequest& rq) {
  if (const std::string why = kit::Batch::ReadableFileRefusal(rq.database); !why.empty()) return batch.Refuse(why);
  NetDatabase db;
  if (const std::string why = LoadRefusal(rq.database, ReadDatabaseText(rq.database), db); !why.empty())
    return batch.Refuse(why);
  if (const std::string_view why = NodesRefusal(db, rq); !why.empty()) return batch.Refuse(why);
  // These pointers lead into the local database, so they are used only by the task called before
  // it goes out of scope.
  NetNode* source = db.FindNumber(int(rq.source));
  NetNode* sink = db.FindNumber(int(rq.sink));
  return rq.routes ? RoutesTask(batch, db, source, sink) : FlowTask(batch, db, source, sink, rq);
}

}  // namespace network
