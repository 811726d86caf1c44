// The queueing program KVEMORA: its title screen and directive menu.
#pragma once
#include <string>

#include "kit/batch.h"

namespace queueing {

// The program's top routine, started from the suite's menu; returns when the user
// leaves the program.
void RunQueueing();

// The evaluation of directive 3 from the command line, on <base>.isx in the
// current directory: the files the directive writes (a refused evaluation removes
// <base>.rez), its outcome lines on batch's output, a refusal's reason on batch's
// errors. Returns a kit::BatchStatus (a files::FileError is left to the caller).
int EvaluateQueueingBatch(kit::Batch& batch, const std::string& base);

}  // namespace queueing
