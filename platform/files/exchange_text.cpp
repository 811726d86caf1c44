/*
 * Turns values into exchange text, parses CSV back into rows, and puts finished text on disk.
 * CsvRecord builds on CsvField, and ParseCsv undoes that quoting while counting lines for its
 * messages. Both writers fill a TempFile beside the target and commit it last, so an exception
 * before the commit removes the temporary file and leaves the target untouched.
 */
#include "platform/files/exchange_text.h"

#include <charconv>
#include <cmath>

#include "platform/files/files.h"

namespace files {

std::string ShortestReal(double x) {
  // Negative zero compares equal to 0, so its sign is dropped here; to_chars would write "-0".
  if (x == 0) return "0";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    // Doubling marks inside the outer pair turns a"b into "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CsvRecord(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k) out += ',';
    out += CsvField(fields[k]);
  }
  return out + "\n";
}

bool ParseCsv(std::string_view text, std::vector<CsvRow>& rows, std::string& error) {
  rows.clear();
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // Empty lines at the end are no records.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  if (text.empty()) return true;
  int line = 1;
  size_t i = 0;
  CsvRow row{.line = 1, .fields = {}};
  std::string field;
  // A CR counts only when LF follows; a lone CR stays in an unquoted field as data.
  const auto lineEnd = [&](size_t at) {
    return text[at] == '\n' || (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
  };
  while (true) {
    // One field from i.
    field.clear();
    if (i < text.size() && text[i] == '"') {
      // Kept because line advances over breaks inside the quotes, while the message must name
      // where the field opened.
      const int startLine = line;
      ++i;
      while (true) {
        if (i >= text.size()) {
          error = "строка " + std::to_string(startLine) + ": поле в кавычках не закрыто";
          return false;
        }
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        if (text[i] == '\n') ++line;
        field += text[i++];
      }
      // After the closing mark only a comma, a line end or the end of the text may follow, so "a"b
      // is refused.
      if (i < text.size() && text[i] != ',' && !lineEnd(i)) {
        error = "строка " + std::to_string(line) + ": после закрывающей кавычки поля стоит \"" +
                std::string(1, text[i]) + "\"";
        return false;
      }
    } else {
      while (i < text.size() && text[i] != ',' && !lineEnd(i)) {
        if (text[i] == '"') {
          error = "строка " + std::to_string(line) + ": кавычка внутри поля без кавычек";
          return false;
        }
        field += text[i++];
      }
    }
    row.fields.push_back(field);
    // Trailing line ends were trimmed, so the last record ends here. After a final comma, as in
    // "a,", this pass has just added an empty second field.
    if (i >= text.size()) {
      rows.push_back(std::move(row));
      return true;
    }
    if (text[i] == ',') {
      ++i;
      continue;
    }
    // A line end: the record is complete.
    i += text[i] == '\r' ? 2 : 1;
    rows.push_back(std::move(row));
    ++line;
    row = CsvRow{.line = line, .fields = {}};
  }
}

namespace {

// A temporary name in the directory of `finalName`, so that the replacing rename
// stays on one disk.
std::string Beside(std::string_view finalName, std::string_view temp) {
  const size_t slash = finalName.rfind('/');
  if (slash == std::string_view::npos) return std::string(temp);
  // The slash is kept: "out/a.csv" gives "out/prom", and "/a.csv" gives "/prom".
  return std::string(finalName.substr(0, slash + 1)) + std::string(temp);
}

}  // namespace

void WriteExport(std::string_view finalName, std::string_view text) {
  TempFile temp(Beside(finalName, "prom"));
  temp.Out().Write(text);
  temp.Commit(finalName, true);
}

void CheckExportWritable(std::string_view finalName) {
  CheckWritable(finalName);
  CheckTempFree(Beside(finalName, "prom"));
}

void WriteImport(std::string_view finalName, const std::vector<std::string>& lines) {
  TempFile temp(Beside(finalName, "prom.isx"));
  for (const std::string& line : lines) temp.Out().WriteLine(line);
  // Commit replaces an existing target even with false; callers that must keep it ask
  // ExistingTargetRefusal first.
  temp.Commit(finalName, false);
}

std::string ExistingTargetRefusal(std::string_view name, bool replace) {
  if (replace || !Exists(name)) return {};
  return "Файл \"" + std::string(name) + "\" уже есть и не заменен: чтобы заменить его, укажите --replace.";
}

}  // namespace files
