// The network program: its title screen, its menu of nine directives and the
// directives themselves, over one database that lives for one call; and the network
// tasks of directive 7 run from the command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/batch.h"

namespace network {

// The whole program; returns when the user leaves its menu.
void NetworkProgram();

// The answers of directives 1 and 7 given on the command line.
struct TaskRequest {
  std::string database;  // the database file, as the name typed at directive 1
  long source = 0, sink = 0;
  bool routes = false;  // task 2, the shortest routes; else task 1, the maximum flow
  long relays = 0;      // task 1: the relays allowed
  // Task 1: the channel kinds that count; nothing: every kind the database has.
  std::optional<std::vector<int16_t>> kinds;
  // Task 1: the exact maximum under the relay limit too, after the labelling result.
  bool exact = false;
};

// The channel kinds of a flow written "T1,T2,...": each a whole number 1..32767,
// none twice. Returns "" and the kinds in `kinds` in the order written, or the
// reason for refusing them (a kind given twice gets the dialogue's words).
std::string ParseFlowKinds(std::string_view text, std::vector<int16_t>& kinds);

// Directive 1 on request.database, then task 1 or 2 of directive 7 with the
// request's answers, checked as the dialogue checks them (the same words); no file
// is written. The outcome goes to batch's output as plain lines:
//
//   task 1: "Максимальный связной поток из узла I в узел J равен F", then one line
//     for every line of the database that carries flow, in list order:
//     "Линия A - B: поток N (в направлении от X к Y), емкость C"
//     (A - B the line's start and end nodes as directive 6 shows them, X to Y the
//     way the flow goes, C the channels of the chosen kinds in the line);
//     with request.exact, then the exact maximum over routes of at most K + 1 lines
//     (K the relays): "Точный максимум потока при допустимом количестве
//     переприемов K (линейное программирование): X" (channels may be split; X whole or with up to
//     four decimals), then "... (целочисленный): Y" in whole channels, or "...
//     (целочисленный) не найден за N с; лучший найденный: B, верхняя граница: U", or
//     "... (целочисленный) не вычислялся: сеть слишком велика"; in place of both, for
//     a model too large to build "... не вычислялся: сеть слишком велика", for a
//     simplex method out of time "... не найден за N с", should GLPK fail "...
//     не вычислялся: GLPK не решил задачу";
//   task 2: "Длина кратчайшего маршрута из узла I в узел J равна D" (D lines),
//     "Количество кратчайших маршрутов равно M", then one line for every line on a
//     shortest route, in list order: "Линия A - B: на маршруте от X к Y" (X the end
//     nearer the source); no route: "Маршрут из узла I в узел J отсутствует."
//
// Returns a kit::BatchStatus: kSolved, kNoSolution for task 2 with no route,
// kRefused (the message on batch's error stream) for a file that is not there or
// does not follow the format, an empty database or a refused answer. A file that
// cannot be read is left to the caller as a files::FileError.
int SolveNetworkBatch(kit::Batch& batch, const TaskRequest& request);

}  // namespace network
