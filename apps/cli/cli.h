// The command line of the executables: --help, --version and the sub-commands that
// run a directive without the dialogue. A plain call (no arguments) starts the
// dialogue as before.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/batch.h"

namespace cli {

// The project's version ("1.0.0").
std::string_view Version();

// The words after a sub-command: positional words and --options. An option takes a
// value (the next word, or "--name=value") or is a flag.
struct Options {
  std::vector<std::string> positional;
  std::map<std::string, std::string, std::less<>> values;  // flags map to ""

  bool Has(std::string_view name) const { return values.find(name) != values.end(); }
  const std::string* Value(std::string_view name) const;
};

struct KnownOption {
  std::string_view name;  // "--criterion"
  bool takesValue;
};

// Parses `words` against the options a sub-command knows; on a word that is no
// such option or an option without its value, returns nothing and says why in
// `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& words, const std::vector<KnownOption>& known,
                                    std::string& error);

// The same, a refusal thrown as an ArgumentError.
Options ParseOrRefuse(const std::vector<std::string>& words, const std::vector<KnownOption>& known);
// The one positional word of a command (a base name, a database): an
// ArgumentError naming `what` when there is none or more than one.
std::string OnePositional(const Options& o, std::string_view what);

// An integer in lo..hi written in decimal (a sign allowed, nothing else).
std::optional<long> ParseInteger(std::string_view text, long lo, long hi);

// The value of the --format option that an export requires, one of `allowed`; an
// ArgumentError naming the formats allowed when it is missing or another.
std::string RequiredFormat(const Options& o, const std::vector<std::string_view>& allowed);

// A command's refusal of its arguments: the reason on standard error, then a
// pointer to --help; the status kit::kRefused.
struct ArgumentError {
  std::string message;
};

// One sub-command: its words (after the sub-command's name) in, an exit status out.
using Command = std::function<int(const std::vector<std::string>& words, kit::Batch& batch)>;

// A command whose first word picks one of `table` ("solve lp ...", "solve
// transport ..."); an unknown or missing word is an ArgumentError naming `what`.
Command Choice(std::map<std::string, Command, std::less<>> table, std::string_view what);

struct Program {
  std::string_view name;   // the executable's name, "sorvata2"
  std::string_view usage;  // the text of --help
  std::function<int()> dialogue;
  std::map<std::string, Command, std::less<>> commands;  // "solve" -> ...
};

// The executable's main: no arguments start the dialogue; --help / -h prints the
// usage (status 0), --version the version; a sub-command runs in batch mode (no
// terminal, no keys). An unknown option or sub-command prints the usage on
// standard error and returns 2.
int Main(const Program& program, int argc, char** argv);

// The batch commands of the programs, shared by the executables that offer them.
int SolveLPCommand(const std::vector<std::string>& words, kit::Batch& batch);
int SolvePlanikaCommand(const std::vector<std::string>& words, kit::Batch& batch);
// export BASE --format mps|lp and import FILE BASE [--replace] of the LP program
// (sorvata2 export lp ..., sorvata2 import lp ...) and of the standalone edition.
int ExportLPCommand(const std::vector<std::string>& words, kit::Batch& batch);
int ExportPlanikaCommand(const std::vector<std::string>& words, kit::Batch& batch);
int ImportLPCommand(const std::vector<std::string>& words, kit::Batch& batch);
int ImportPlanikaCommand(const std::vector<std::string>& words, kit::Batch& batch);
int SolveTransportCommand(const std::vector<std::string>& words, kit::Batch& batch);
int SolveGamesCommand(const std::vector<std::string>& words, kit::Batch& batch);
int SolveQueueingCommand(const std::vector<std::string>& words, kit::Batch& batch);
// trasset solve DB ... and sorvata2 solve network DB ...: the network tasks.
int SolveNetworkCommand(const std::vector<std::string>& words, kit::Batch& batch);
// trasset export DB --format geojson|graphml and trasset import FILE.graphml DB
// [--replace] (sorvata2 export network ..., import network ...).
int ExportNetworkCommand(const std::vector<std::string>& words, kit::Batch& batch);
int ImportNetworkCommand(const std::vector<std::string>& words, kit::Batch& batch);

// The standard formats: export PROGRAM BASE --format F writes BASE.<F>; import
// PROGRAM FILE BASE [--replace] reads FILE into BASE.isx.
int ExportTransportCommand(const std::vector<std::string>& words, kit::Batch& batch);
int ImportTransportCommand(const std::vector<std::string>& words, kit::Batch& batch);
int ExportGamesCommand(const std::vector<std::string>& words, kit::Batch& batch);
int ImportGamesCommand(const std::vector<std::string>& words, kit::Batch& batch);
int ExportQueueingCommand(const std::vector<std::string>& words, kit::Batch& batch);

// An import's two positional words: the file to read and the base name to write.
struct ImportWords {
  std::string file, base;
  bool replace = false;
};
ImportWords ParseImportWords(const std::vector<std::string>& words);

// The base name of a command that takes nothing else.
std::string OnlyBaseName(const std::vector<std::string>& words);

}  // namespace cli
