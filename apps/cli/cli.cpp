// Parsing the command line and running a sub-command in batch mode.
#include "apps/cli/cli.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "platform/terminal/terminal.h"

namespace cli {

// Turns the words of a command line into positionals and options, then picks and runs the
// sub-command they name. Main answers help and version itself and passes the words after the
// sub-command to its function, which calls back into the parsing helpers here. ParseOptions
// reports a refusal as text; ParseOrRefuse and the stricter helpers throw it as ArgumentError,
// which Main turns into a message, the usage and kit::kRefused. Option values stay strings until a
// command converts them.
std::string_view Version() { return SORVATA_VERSION; }

// The pointer aims into `values`, so it holds only while this Options and its entry live. A flag
// that was given yields a pointer to an empty string, an absent option yields null.
const std::string* Options::Value(std::string_view name) const {
  const auto it = values.find(name);
  return it == values.end() ? nullptr : &it->second;
}

std::optional<Options> ParseOptions(const std::vector<std::string>& words, const std::vector<KnownOption>& known,
                                    std::string& error) {
  Options o;
  bool onlyPositional = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (onlyPositional || w.size() < 2 || w[0] != '-') {
      o.positional.push_back(w);
      continue;
    }
    if (w == "--") {
      onlyPositional = true;
      continue;
    }
    const size_t eq = w.find('=');
    // Without '=' eq is npos and substr keeps the whole word; "--criterion=3" gives "--criterion".
    const std::string name = w.substr(0, eq);
    const KnownOption* option = nullptr;
    for (const KnownOption& k : known)
      if (k.name == name) option = &k;
    if (!option) {
      error = "неизвестный параметр \"" + w + "\"";
      return std::nullopt;
    }
    // A repeat is refused before anything is stored, so a later value cannot silently replace an
    // earlier one.
    if (o.Has(name)) {
      error = "параметр " + name + " задан повторно";
      return std::nullopt;
    }
    if (!option->takesValue) {
      if (eq != std::string::npos) {
        error = "параметр " + name + " задается без значения";
        return std::nullopt;
      }
      o.values[name] = "";
    } else if (eq != std::string::npos) {
      // Only the first '=' splits: "--name=a=b" gives "a=b", and "--name=" gives an empty value
      // that is accepted here.
      o.values[name] = w.substr(eq + 1);
    } else if (i + 1 < words.size()) {
      // The next word is taken whatever it looks like, so "-1" or even "--" can be a value; the
      // increment keeps the loop from reading it again.
      o.values[name] = words[++i];
    } else {
      error = "у параметра " + name + " нет значения";
      return std::nullopt;
    }
  }
  return o;
}

Options ParseOrRefuse(const std::vector<std::string>& words, const std::vector<KnownOption>& known) {
  std::string error;
  auto o = ParseOptions(words, known, error);
  if (!o) throw ArgumentError{error};
  return std::move(*o);
}

std::string OnePositional(const Options& o, std::string_view what) {
  if (o.positional.empty()) throw ArgumentError{"не указано " + std::string(what)};
  if (o.positional.size() > 1) throw ArgumentError{"лишний аргумент \"" + o.positional[1] + "\""};
  return o.positional[0];
}

std::string OnlyBaseName(const std::vector<std::string>& words) {
  return OnePositional(ParseOrRefuse(words, {}), "базовое имя файла исходных данных");
}

std::string RequiredFormat(const Options& o, const std::vector<std::string_view>& allowed) {
  std::string names;
  // Testing k == 0 first leaves a single name without a separator; {"csv", "lp"} becomes "csv или
  // lp".
  for (size_t k = 0; k < allowed.size(); ++k)
    names += (k == 0 ? "" : k + 1 == allowed.size() ? " или " : ", ") + std::string(allowed[k]);
  const std::string* value = o.Value("--format");
  if (!value) throw ArgumentError{"не указан формат (--format " + names + ")"};
  for (std::string_view a : allowed)
    if (*value == a) return *value;
  throw ArgumentError{"формат \"" + *value + "\" не предусмотрен: допустим --format " + names};
}

ImportWords ParseImportWords(const std::vector<std::string>& words) {
  const Options o = ParseOrRefuse(words, {{"--replace", false}});
  if (o.positional.empty()) throw ArgumentError{"не указан файл для импорта"};
  if (o.positional.size() < 2) throw ArgumentError{"не указано базовое имя файла исходных данных"};
  if (o.positional.size() > 2) throw ArgumentError{"лишний аргумент \"" + o.positional[2] + "\""};
  return {.file = o.positional[0], .base = o.positional[1], .replace = o.Has("--replace")};
}

Command Choice(std::map<std::string, Command, std::less<>> table, std::string_view what) {
  return
      [table = std::move(table), what = std::string(what)](const std::vector<std::string>& words, kit::Batch& batch) {
        if (words.empty()) throw ArgumentError{"не указано " + what};
        const auto it = table.find(words[0]);
        if (it == table.end()) throw ArgumentError{"неизвестно " + what + " \"" + words[0] + "\""};
        return it->second(std::vector<std::string>(words.begin() + 1, words.end()), batch);
      };
}

std::optional<long> ParseInteger(std::string_view text, long lo, long hi) {
  // The limit of 12 characters counts the sign and leading zeros; INT_MIN in decimal takes 11.
  if (text.empty() || text.size() > 12) return std::nullopt;
  const std::string s(text);
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return std::nullopt;
  // strtol would skip leading blanks and stop quietly at a stray character; after this check it
  // has to consume the whole text, so no end pointer is needed.
  for (size_t j = i; j < s.size(); ++j)
    if (s[j] < '0' || s[j] > '9') return std::nullopt;
  // strtol sets errno on overflow but does not clear it on success, so an old value would look
  // like a failure.
  errno = 0;
  const long v = std::strtol(s.c_str(), nullptr, 10);
  if (errno != 0 || v < lo || v > hi) return std::nullopt;
  return v;
}

namespace {

bool IsHelp(std::string_view w) { return w == "--help" || w == "-h"; }

int UsageError(const Program& p, std::string_view message) {
  std::cout.flush();
  if (!message.empty()) std::cerr << p.name << ": " << message << '\n';
  std::cerr << p.usage;
  std::cerr.flush();
  return kit::kRefused;
}

// What was printed on standard output reached it: `status`; a failed write (a full
// disk, a closed pipe) is no success: it is said on standard error, status 2.
int Delivered(const Program& p, int status) {
  // The flush comes before the test because a failed write of buffered text may show only then.
  std::cout.flush();
  if (std::cout) return status;
  std::cerr << p.name << ": не удалось записать вывод в стандартный поток вывода\n";
  return kit::kRefused;
}

}  // namespace

int Main(const Program& p, int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty()) return p.dialogue();
  const std::string& first = words[0];
  if (IsHelp(first)) {
    std::cout << p.usage;
    return Delivered(p, 0);
  }
  if (first == "--version") {
    std::cout << p.name << ' ' << Version() << '\n';
    return Delivered(p, 0);
  }
  const auto command = p.commands.find(first);
  if (command == p.commands.end())
    return UsageError(
        p, first.starts_with("-") ? "неизвестный параметр \"" + first + "\"" : "неизвестная команда \"" + first + "\"");
  const std::vector<std::string> rest(words.begin() + 1, words.end());
  // Help is looked for before the command runs, so it wins over wrong arguments; after "--" the
  // same word is left to the command.
  for (const std::string& w : rest) {
    if (w == "--") break;
    if (IsHelp(w)) {
      std::cout << p.usage;
      return Delivered(p, 0);
    }
  }
  return term::RunBatch([&] {
    kit::Batch batch(p.name, std::cout, std::cerr);
    try {
      return Delivered(p, command->second(rest, batch));
    } catch (const ArgumentError& e) {
      return UsageError(p, e.message);
    }
  });
}

}  // namespace cli
