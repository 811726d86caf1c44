// The sensitivity table of a solve, as the command line writes it beside the
// results file.
#include <cmath>
#include <cstdio>

#include "lp/lp_solve.h"
#include "platform/files/exchange_text.h"

namespace lp {

namespace {

// Infinite limits become inf or -inf, and other values get up to 12 significant digits. Negative
// zero prints as "-0" and is turned into "0"; a tiny value such as -1e-20 keeps its sign.
std::string Number(double v) {
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char text[40];
  std::snprintf(text, sizeof text, "%.12g", v);
  const std::string s = text;
  return s == "-0" ? "0" : s;
}

std::string Record(const char* kind, int number, const simplex::RangeLine& r) {
  return files::CsvRecord({kind, std::to_string(number), Number(r.activity), Number(r.marginal), Number(r.coefficient),
                           Number(r.lower), Number(r.upper)});
}

}  // namespace

// Without ranges the result is the header line alone, not an empty string.
std::string RangesText(const SolveReport& rep) {
  std::string text = files::CsvRecord({"kind", "number", "activity", "marginal", "coefficient", "lower", "upper"});
  if (!rep.ranges) return text;
  if (rep.counts.NI > 0)
    text += "# целочисленная задача: диапазоны последней решенной непрерывной задачи; отсечений в ней: " +
            std::to_string(rep.rangeCuts) + "\n";
  // Columns and rows are numbered from 1, and element 0 of either list is not written.
  for (int j = 1; j <= rep.counts.N; ++j) text += Record("x", j, rep.ranges->columns[j]);
  for (int k = 1; k <= rep.counts.M(); ++k) text += Record("row", k, rep.ranges->rows[k]);
  return text;
}

}  // namespace lp
