// The pieces that the exchange formats (CSV, the strategic-form game text) share:
// a real in the shortest decimal that reads back as the same value, and CSV
// records written and read by RFC 4180 (comma separated, fields quoted where they
// hold a comma, a quotation mark or a line end, quotation marks doubled inside).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace files {

// The shortest decimal text (a '.' point, an exponent where that is shorter) that a
// C or Python reader turns back into exactly x. A negative zero is written "0".
std::string ShortestReal(double x);

// One CSV field, quoted only where it must be.
std::string CsvField(std::string_view text);
// A record: the fields joined by commas, with the LF line end.
std::string CsvRecord(const std::vector<std::string>& fields);

struct CsvRow {
  int line = 0;  // 1-based line of the file where the record starts
  std::vector<std::string> fields;
};

// The records of a CSV text: LF or CR LF line ends, a UTF-8 byte-order mark at the
// start and empty lines at the very end passed over. False with `error` (a
// Russian reason naming the line) for a quotation mark out of place or a quoted
// field that does not end.
bool ParseCsv(std::string_view text, std::vector<CsvRow>& rows, std::string& error);

// The files an exchange writes. An export: `text` as it stands (UTF-8, LF) into
// `finalName` through the temporary file "prom" beside it, an older export
// replaced. An import: the program's data-file lines (CR LF) through "prom.isx"
// beside it. Nothing is left half-written: a failure throws FileError and leaves
// the older file as it was.
void WriteExport(std::string_view finalName, std::string_view text);
// What WriteExport looks at before it writes, for a command to look at before it
// writes any file: FileError when `finalName` cannot be written or the temporary
// name beside it is taken.
void CheckExportWritable(std::string_view finalName);
void WriteImport(std::string_view finalName, const std::vector<std::string>& lines);

// The refusal of an import whose target exists and was not to be replaced; "" when
// `name` does not exist or `replace` is set.
std::string ExistingTargetRefusal(std::string_view name, bool replace);

}  // namespace files
