// sorvata2 export lp BASE --format mps|lp, sorvata2 import lp FILE BASE [--replace],
// and the same for planika (export BASE ..., import FILE BASE ...): the LP problem
// in the standard formats.
#include "apps/cli/cli.h"
#include "lp/lp.h"

namespace cli {

namespace {

// Exports and imports LP problems by turning command words into arguments for the lp batch
// functions. Each pair of commands shares one parser, so the LP and planika forms accept the same
// words and refuse them with the same messages. All checks on the words happen before the lp
// function is called, and a refusal leaves as an ArgumentError.
lp::ExchangeFormat FormatOf(const Options& o) {
  const std::string* f = o.Value("--format");
  if (!f) throw ArgumentError{"не указан параметр --format (mps или lp)"};
  if (*f == "mps") return lp::ExchangeFormat::Mps;
  if (*f == "lp") return lp::ExchangeFormat::Lp;
  throw ArgumentError{"неизвестный формат \"" + *f + "\": допустимы mps и lp"};
}

struct ExportArgs {
  std::string base;
  lp::ExchangeFormat format;
};

ExportArgs ParseExport(const std::vector<std::string>& words) {
  const Options o = ParseOrRefuse(words, {{"--format", true}});
  // Braced initialisers are evaluated left to right, so a missing base name is reported before a
  // missing or unknown format.
  ExportArgs a{OnePositional(o, "базовое имя файла исходных данных"), FormatOf(o)};
  return a;
}

struct ImportArgs {
  std::string file, base;
  bool replace;
};

ImportArgs ParseImport(const std::vector<std::string>& words) {
  const Options o = ParseOrRefuse(words, {{"--replace", false}});
  // One message serves both too few and too many words; past this check both indexes below are
  // valid, file first and base name second.
  if (o.positional.size() != 2)
    throw ArgumentError{"нужны имя файла задачи (MPS или LP) и базовое имя файла исходных данных"};
  return {o.positional[0], o.positional[1], o.Has("--replace")};
}

}  // namespace

int ExportLPCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  const ExportArgs a = ParseExport(words);
  return lp::ExportLPBatch(batch, a.base, a.format);
}

int ExportPlanikaCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  const ExportArgs a = ParseExport(words);
  return lp::ExportPlanikaBatch(batch, a.base, a.format);
}

int ImportLPCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  const ImportArgs a = ParseImport(words);
  return lp::ImportLPBatch(batch, a.file, a.base, a.replace);
}

int ImportPlanikaCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  const ImportArgs a = ParseImport(words);
  return lp::ImportPlanikaBatch(batch, a.file, a.base, a.replace);
}

}  // namespace cli
