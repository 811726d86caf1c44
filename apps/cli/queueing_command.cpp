// sorvata2 solve queueing BASE.
#include "apps/cli/cli.h"
#include "queueing/queueing.h"

namespace cli {

int SolveQueueingCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  return queueing::EvaluateQueueingBatch(batch, OnlyBaseName(words));
}

}  // namespace cli
