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

// sorvata2 export queueing: the system of <base>.isx evaluated as directive 3
// evaluates it, its means and quantile table written as <base>.csv
// (queueing/source_file.h); no results file is written or removed. A refused
// evaluation writes nothing: its reason on batch's errors, kit::kNoSolution.
// Prints "Записан файл <base>.csv". Returns a kit::BatchStatus (a
// files::FileError is left to the caller).
int ExportQueueingBatch(kit::Batch& batch, const std::string& base);

}  // namespace queueing
