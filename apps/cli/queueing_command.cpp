// sorvata2 solve queueing BASE and export queueing BASE --format csv.
#include "apps/cli/cli.h"
#include "queueing/queueing.h"

namespace cli {

int SolveQueueingCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  return queueing::EvaluateQueueingBatch(batch, OnlyBaseName(words));
}

int ExportQueueingCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  const Options o = ParseOrRefuse(words, {{"--format", true}});
  const std::string base = OnePositional(o, "базовое имя файла исходных данных");
  RequiredFormat(o, {"csv"});
  return queueing::ExportQueueingBatch(batch, base);
}

}  // namespace cli
