// What the dialogue of directives 1 and 7 and their command-line form share: the
// reading of the database file, the refusals of the answers of the network tasks
// (each the text the dialogue shows, "" when the answer is accepted) and the words
// of the task's outcome.
// Internal to the program's files.
#pragma once
#include <string>
#include <string_view>

#include "network/netalgo.h"
#include "network/netdb.h"

namespace network {

// The text of a database file, read line by line as directive 1 reads it (a
// files::FileError when it cannot be read or is too large).
std::string ReadDatabaseText(const std::string& name);
// The text of the file `name` into `out` (which must be empty): "" when it follows
// the format, else the refusal "Файл "name" не загружен: <reason>." (`out` is then
// to be thrown away).
std::string LoadRefusal(const std::string& name, std::string_view text, NetDatabase& out);

// A database with no nodes, where a task needs some.
inline constexpr std::string_view kNodesEmptyText = " Список узлов пуст! База данных не введена.";

// The number of the source node: not positive, or no such node.
std::string_view SourceRefusal(const NetDatabase& db, long number);
// The number of the sink node, likewise.
std::string_view SinkRefusal(const NetDatabase& db, long number);
// The source and the sink found: the same node.
std::string_view SameNodesRefusal(const NetNode* source, const NetNode* sink);
// A channel kind for the flow given when `chosen` holds it already. A kind below 1
// is no refusal here: the dialogue takes it as the end of the kinds.
std::string_view KindRefusal(const FlowKinds& chosen, long kind);
// The number of relays allowed: negative.
std::string_view RelaysRefusal(long relays);

// The outcome of task 1: kFlowTotalFrom, the source's number, kFlowTotalTo, the
// sink's number, kFlowTotalIs and the total without decimals.
inline constexpr std::string_view kFlowTotalFrom = " Максимальный связной поток из узла ";
inline constexpr std::string_view kFlowTotalTo = " в узел ";
inline constexpr std::string_view kFlowTotalIs = " равен ";

}  // namespace network
