// The results files of a catalogue of ordinary systems, line for line against the
// files the program has always written for them (data/ordinary_results.txt): a
// change to the arithmetic of the formulas or the laws must leave these digits
// alone. On a difference the lines written now go to ordinary_results.actual in
// the working directory, for a side-by-side look.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "queueing/source_file.h"
#include "queueing/tests/reference.h"

namespace queueing {
namespace {

using testref::Make;

// Every branch of every type, and systems large enough to need big intermediate
// numbers while still fitting the range of reals.
const testref::System kOrdinary[] = {
    {"t1_worked", Make(1, 2, 5, 1, -1)},
    {"t1_heavy", Make(1, 0.95, 1, 1, -1)},
    {"t1_near_limit", Make(1, 0.9998, 1, 1, -1)},
    {"t1_slow_service", Make(1, 3e-5, 7e-5, 1, -1)},
    {"t2_light", Make(2, 1, 4, 1, 6)},
    {"t2_very_light", Make(2, 0.005, 2, 1, 4)},
    {"t2_ro_one", Make(2, 2, 2, 1, 5)},
    {"t2_near_one", Make(2, 0.99999999, 1, 1, 10)},
    {"t2_heavy", Make(2, 7, 2, 1, 12)},
    {"t2_pure_loss", Make(2, 3, 1, 1, 1)},
    {"t2_many_places_light", Make(2, 0.5, 1, 1, 30000)},
    {"t2_many_places_heavy", Make(2, 2, 1, 1, 900)},
    {"t3_light", Make(3, 1, 1, 4, -1)},
    {"t3_worked", Make(3, 3, 2, 2, -1)},
    {"t3_ro_c_minus_one", Make(3, 2, 1, 3, -1)},
    {"t3_one_channel", Make(3, 0.5, 1, 1, -1)},
    {"t3_near_limit", Make(3, 4.9998, 1, 5, -1)},
    {"t3_hundred_channels", Make(3, 95, 1, 100, -1)},
    {"t3_four_hundred_channels", Make(3, 390, 1, 400, -1)},
    {"t3_many_channels_light", Make(3, 3, 1, 60, -1)},
    {"t4_worked_ro_c", Make(4, 6, 2, 3, 9)},
    {"t4_light", Make(4, 1, 2, 3, 8)},
    {"t4_heavy", Make(4, 12, 1, 10, 60)},
    {"t4_K_equals_c", Make(4, 5, 1, 4, 4)},
    {"t4_one_channel", Make(4, 1.5, 1, 1, 6)},
    {"t4_near_c", Make(4, 1.99999999, 1, 2, 10)},
    {"t4_fifty_channels", Make(4, 60, 1, 50, 500)},
    {"t4_many_places_light", Make(4, 20, 1, 30, 20000)},
    {"t4_overloaded", Make(4, 300, 1, 100, 400)},
    {"t5_one_channel", Make(5, 0.3, 1, 1, 6)},
    {"t5_multi", Make(5, 0.2, 1, 3, 12)},
    {"t5_N_equals_c", Make(5, 1, 1, 4, 4)},
    {"t5_busy", Make(5, 2, 1, 2, 9)},
    {"t5_two_sources", Make(5, 1, 1, 1, 2)},
    {"t5_many_sources", Make(5, 0.04, 1, 50, 1000)},
    {"t5_hundred_sources", Make(5, 0.5, 2, 5, 100)},
};

std::string Render(const testref::System& s) {
  std::string out = std::string("== ") + s.name + "\n";
  const Evaluation ev = EvaluateSystem(s.q);
  if (ev.outcome != Outcome::kOk) return out + "refused\n";
  for (const auto& l : ResultLines(s.q, ev)) out += l + "\n";
  return out;
}

// The stored file, one block per system, each opened by "== name".
std::map<std::string, std::string> StoredBlocks() {
  std::ifstream in(std::string(SORVATA_SOURCE_TREE) + "/queueing/tests/data/ordinary_results.txt");
  std::map<std::string, std::string> blocks;
  std::string line, name;
  while (std::getline(in, line)) {
    if (line.rfind("== ", 0) == 0) name = line.substr(3);
    blocks[name] += line + "\n";
  }
  return blocks;
}

TEST(ResultsFile, OrdinarySystemsKeepTheirDigits) {
  const auto stored = StoredBlocks();
  std::string actual;
  bool same = true;
  for (const auto& s : kOrdinary) {
    SCOPED_TRACE(s.name);
    const std::string now = Render(s);
    actual += now;
    const auto it = stored.find(s.name);
    const std::string before = it == stored.end() ? "(no stored results)\n" : it->second;
    EXPECT_EQ(now, before);
    same = same && now == before;
  }
  if (!same) std::ofstream("ordinary_results.actual") << actual;
}

}  // namespace
}  // namespace queueing
