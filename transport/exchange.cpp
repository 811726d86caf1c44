/*
 * Converts a transport task between the solver's state, the source-data lines, a CSV table and a
 * GLPK problem, with TransportTask as the common form. TaskOf fills it from the state and
 * ParseTaskCsv from text; TaskFileLines, TaskCsv and TaskCostLp read it. The solver's tables count
 * from 1 while the vectors here count from 0, so indices shift at each crossing. The parser checks
 * the shape of the table before the values, because the later steps index fields by the header's
 * width.
 */
#include "transport/exchange.h"

#include "platform/files/exchange_text.h"
#include "platform/files/files.h"
#include "transport/element_reader.h"

namespace transport {

namespace {

// The header's field of the matrix and of the supplies, the demands' row label.
constexpr std::string_view kMatrixLabel = "CT[i,j]";
// TaskCsv writes these labels and ParseTaskCsv compares against them, so a changed label also
// makes tables saved earlier unreadable.
constexpr std::string_view kSupplyLabel = "A[i]";
constexpr std::string_view kDemandLabel = "B[j]";

// Text of only spaces and tabs becomes empty, which lets the unused corner field of the demands
// row pass when it holds blanks.
std::string Trim(std::string_view s) {
  const size_t from = s.find_first_not_of(" \t");
  if (from == std::string_view::npos) return {};
  const size_t to = s.find_last_not_of(" \t");
  return std::string(s.substr(from, to - from + 1));
}

// Takes a 0-based column and prints it 1-based: index 0 is reported as column 1.
std::string Place(const files::CsvRow& row, size_t column) {
  return "строка " + std::to_string(row.line) + ", столбец " + std::to_string(column + 1);
}

// An amount of A or B: an integer 1..32767.
bool Amount(const files::CsvRow& row, size_t column, std::string_view what, int16_t& out, std::string& error) {
  // Writes `out` only on success; on refusal `error` carries the place, the name of the amount and
  // the text found.
  const std::string text = Trim(row.fields[column]);
  int16_t v = 0;
  if (files::ValInt(text, v) != 0 || v < 1) {
    error =
        Place(row, column) + ": " + std::string(what) + " = \"" + text + "\" - должно быть целое число от 1 до 32767";
    return false;
  }
  out = v;
  return true;
}

}  // namespace

// Takes the amounts from SavedA and SavedB because NorthWestCorner reduces s.A and s.B while it
// builds the first plan.
TransportTask TaskOf(const SolveState& s) {
  TransportTask t;
  t.M = s.M;
  t.N = s.N;
  for (int i = 1; i <= s.M; ++i) t.A.push_back(s.SavedA[i]);
  for (int j = 1; j <= s.N; ++j) t.B.push_back(s.SavedB[j]);
  for (int i = 1; i <= s.M; ++i)
    for (int j = 1; j <= s.N; ++j) t.CT.push_back(s.CT[i][j]);
  return t;
}

// The order M, N, A, B, CT matters: the lines carry no labels, so a reader can tell the elements
// apart only by position.
std::vector<std::string> TaskFileLines(const TransportTask& t) {
  std::vector<std::string> lines = {IntegerElement(t.M), IntegerElement(t.N)};
  for (int16_t a : t.A) lines.push_back(IntegerElement(a));
  for (int16_t b : t.B) lines.push_back(IntegerElement(b));
  for (double c : t.CT) lines.push_back(RealElement(c));
  return lines;
}

std::string TaskCsv(const TransportTask& t) {
  std::vector<std::string> f = {std::string(kMatrixLabel)};
  for (int j = 1; j <= t.N; ++j) f.push_back(std::to_string(j));
  f.emplace_back(kSupplyLabel);
  std::string out = files::CsvRecord(f);
  for (int i = 1; i <= t.M; ++i) {
    f = {std::to_string(i)};
    for (int j = 1; j <= t.N; ++j) f.push_back(files::ShortestReal(t.Ct(i, j)));
    f.push_back(std::to_string(t.A[static_cast<size_t>(i - 1)]));
    out += files::CsvRecord(f);
  }
  f = {std::string(kDemandLabel)};
  for (int16_t b : t.B) f.push_back(std::to_string(b));
  // The empty last field brings the demands record to N + 2 fields, the width the parser requires
  // of each row.
  f.emplace_back();
  return out + files::CsvRecord(f);
}

bool ParseTaskCsv(std::string_view text, TransportTask& t, std::string& error) {
  std::vector<files::CsvRow> rows;
  if (!files::ParseCsv(text, rows, error)) return false;
  if (rows.empty()) {
    error = "файл пуст";
    return false;
  }
  // The header fixes N.
  const files::CsvRow& head = rows[0];
  const size_t width = head.fields.size();
  // The width is tested first, so the label checks index existing fields; 3 is the least width,
  // for a single consumer.
  if (width < 3 || Trim(head.fields[0]) != kMatrixLabel || Trim(head.fields[width - 1]) != kSupplyLabel) {
    error = "строка 1: заголовок должен иметь вид \"CT[i,j]\",1,2,...,N,A[i]";
    return false;
  }
  const int N = static_cast<int>(width) - 2;
  if (N > kMaxN) {
    error = "строка 1: потребителей " + std::to_string(N) + ", а программа решает задачи с N не больше " +
            std::to_string(kMaxN);
    return false;
  }
  for (int j = 1; j <= N; ++j)
    if (Trim(head.fields[static_cast<size_t>(j)]) != std::to_string(j)) {
      error = Place(head, static_cast<size_t>(j)) + ": в заголовке ожидался номер потребителя " + std::to_string(j) +
              ", а не \"" + Trim(head.fields[static_cast<size_t>(j)]) + "\"";
      return false;
    }
  // At least three rows are needed: header, one source, demands. When the header stands alone, the
  // message names the line after it, where the next row was expected.
  if (rows.size() < 3 || Trim(rows.back().fields[0]) != kDemandLabel) {
    error = "строка " + std::to_string(rows.back().line + (rows.size() < 2 ? 1 : 0)) +
            ": последней должна быть строка потребностей B[j] (в первом поле \"B[j]\") после строк источников";
    return false;
  }
  const int M = static_cast<int>(rows.size()) - 2;
  if (M > kMaxM) {
    // Row 0 is the header, so rows[kMaxM + 1] is the first source over the limit. The index is
    // valid because M > kMaxM means at least kMaxM + 3 rows.
    error = "строка " + std::to_string(rows[kMaxM + 1].line) + ": источников " + std::to_string(M) +
            ", а программа решает задачи с M не больше " + std::to_string(kMaxM);
    return false;
  }
  // The result is built aside and moved into `t` only at the end, so a refused table leaves the
  // caller's task unchanged.
  TransportTask out;
  out.M = M;
  out.N = N;
  for (size_t r = 1; r < rows.size(); ++r) {
    const files::CsvRow& row = rows[r];
    // This must precede the reads below, which index the row up to width - 1.
    if (row.fields.size() != width) {
      error = "строка " + std::to_string(row.line) + ": полей " + std::to_string(row.fields.size()) +
              ", а в заголовке " + std::to_string(width);
      return false;
    }
    const bool demands = r + 1 == rows.size();
    const std::string label = Trim(row.fields[0]);
    // With the header at index 0, r is also the source's number, so sources must stand in order
    // 1..M without gaps.
    if (!demands && label != std::to_string(r)) {
      error = Place(row, 0) + ": ожидался номер источника " + std::to_string(r) + ", а не \"" + label + "\"";
      return false;
    }
    for (int j = 1; j <= N; ++j) {
      const size_t column = static_cast<size_t>(j);
      if (demands) {
        int16_t b = 0;
        if (!Amount(row, column, "B[" + std::to_string(j) + "]", b, error)) return false;
        out.B.push_back(b);
        continue;
      }
      const std::string value = Trim(row.fields[column]);
      double c = 0;
      // The range test comes before the parse so that a number too large or too small for the data
      // file gets its own message instead of the general one.
      if (files::OutOfFileRange(value)) {
        error = Place(row, column) + ": CT[" + std::to_string(r) + "," + std::to_string(j) +
                "]: " + files::RangeRefusal(value);
        return false;
      }
      if (files::ValReal(value, c) != 0 || c < 0) {
        error = Place(row, column) + ": CT[" + std::to_string(r) + "," + std::to_string(j) + "] = \"" + value +
                "\" - должно быть число CT[i,j]>=0";
        return false;
      }
      out.CT.push_back(c == 0 ? 0.0 : c);  // a typed -0 is the zero the input would store
    }
    const size_t last = width - 1;
    if (demands) {
      if (!Trim(row.fields[last]).empty()) {
        error = Place(row, last) + ": под столбцом A[i] в строке потребностей должно быть пусто";
        return false;
      }
    } else {
      int16_t a = 0;
      if (!Amount(row, last, "A[" + std::to_string(r) + "]", a, error)) return false;
      out.A.push_back(a);
    }
  }
  t = std::move(out);
  return true;
}

// Builds one row per source and per demand and one integer column per cell. The amounts become
// equalities, so the problem has a plan only when total supply equals total demand; the balance is
// not checked here.
glpk::Problem TaskCostLp(const TransportTask& t, std::string_view name) {
  // GLPK refuses (by ending the process) a name longer than 255 bytes or one with
  // control characters; the problem's name is only a remark, so such a name is left out.
  bool plain = !name.empty() && name.size() <= 255;
  // Bytes are compared as unsigned, so non-ASCII letters pass. The star and backslash are barred
  // too: they delimit comments in the CPLEX LP text format, where GLPK writes the problem's name.
  for (unsigned char c : name) plain = plain && c >= 0x20 && c != 0x7f && c != '*' && c != '\\';
  // Everything GLPK is given is made first: the calls into it run guarded.
  const std::string problemName(plain ? name : std::string_view());
  std::vector<std::string> rowNames, colNames;
  for (int i = 1; i <= t.M; ++i) rowNames.push_back("A_" + std::to_string(i));
  for (int j = 1; j <= t.N; ++j) rowNames.push_back("B_" + std::to_string(j));
  for (int i = 1; i <= t.M; ++i)
    for (int j = 1; j <= t.N; ++j) colNames.push_back("X_" + std::to_string(i) + "_" + std::to_string(j));
  std::vector<double> rhs;
  for (int16_t a : t.A) rhs.push_back(a);
  for (int16_t b : t.B) rhs.push_back(b);
  glpk::Problem p = glpk::NewProblem();
  glp_prob* lp = p.get();
  glpk::Guarded([&] {
    if (plain) glp_set_prob_name(lp, problemName.c_str());
    glp_set_obj_name(lp, "C");
    glp_set_obj_dir(lp, GLP_MIN);
    glp_add_rows(lp, t.M + t.N);
    for (int r = 1; r <= t.M + t.N; ++r) {
      glp_set_row_name(lp, r, rowNames[static_cast<size_t>(r - 1)].c_str());
      // GLP_FX makes the row an equality, so each supply is shipped in full and each demand met
      // exactly.
      glp_set_row_bnds(lp, r, GLP_FX, rhs[static_cast<size_t>(r - 1)], rhs[static_cast<size_t>(r - 1)]);
    }
    glp_add_cols(lp, t.M * t.N);
    for (int i = 1; i <= t.M; ++i)
      for (int j = 1; j <= t.N; ++j) {
        // Columns follow the row order of CT but count from 1: with N = 3, cell (2,1) is column 4
        // and its cost is CT[3].
        const int col = (i - 1) * t.N + j;
        glp_set_col_name(lp, col, colNames[static_cast<size_t>(col - 1)].c_str());
        glp_set_col_kind(lp, col, GLP_IV);
        glp_set_col_bnds(lp, col, GLP_LO, 0, 0);
        glp_set_obj_coef(lp, col, t.Ct(i, j));
        // GLPK reads these arrays from element 1, so element 0 is filler. With M = 2, cell (2,1)
        // has coefficient 1 in row 2, its supply, and in row 3, its demand.
        const int rowIndex[3] = {0, i, t.M + j};
        const double one[3] = {0, 1, 1};
        glp_set_mat_col(lp, col, 2, rowIndex, one);
      }
  });
  return p;
}

}  // namespace transport
