// The LP problem in the standard formats through GLPK: out as GLPK writes it, in
// as GLPK reads it, turned into the program's form with every change said.
#include "lp/exchange.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "lp/simplex/reader.h"
#include "lp/source_data.h"
#include "platform/glpk/glpk_bridge.h"

namespace lp {

namespace {

// Every number of the source-data file is a real of the data files (files::InFileRange),
// in the 17-character exponent form.
bool Holdable(double v) { return files::InFileRange(v); }
const std::string kNotHoldable =
    " не может быть записано в файл исходных данных: числа в нем по модулю от 2.9E-39 до 1.7E+38.";

// A number for the user: as short as it is exact to 11 digits.
std::string Num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.11g", v == 0 ? 0.0 : v);
  return buf;
}

// The characters of a UTF-8 text.
size_t Chars(std::string_view s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

std::string Var(int j) { return "x" + std::to_string(j); }
std::string Row(int i) { return "r" + std::to_string(i); }

// A problem name GLPK may write in both formats.
bool PlainWord(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  return std::all_of(s.begin(), s.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == '-' || c == '.'; });
}

bool EndsWithLp(std::string_view name) {
  return name.size() >= 3 && name[name.size() - 3] == '.' &&
         std::tolower(static_cast<unsigned char>(name[name.size() - 2])) == 'l' &&
         std::tolower(static_cast<unsigned char>(name.back())) == 'p';
}

}  // namespace

SourceProblem ReadSourceProblem(files::TextReader& in, Edition ed) {
  SourceProblem p;
  p.counts = ReadCounts(in, ed);
  const int M = p.counts.M();
  int prevJ = 0;
  while (!in.Eof()) {
    const int line = in.Line();
    const std::string text = in.ReadLine();
    if (!ElementLineFits(text, M, p.counts.N, prevJ))
      throw files::FormatError(in.Name(), line, "неверный элемент <I,J,A>");
    const simplex::ElementText e = simplex::ReadElementText(text);
    if (e.kind == simplex::ElementText::Element) p.elements[{static_cast<int>(e.j), static_cast<int>(e.i)}] = e.a;
  }
  return p;
}

std::vector<std::string> SourceLines(const SourceProblem& p, Edition ed) {
  std::vector<std::string> lines;
  const SourceCounts& c = p.counts;
  lines.push_back(files::Int(c.Mm));
  if (ed == Edition::Suite) lines.push_back(files::Int(c.Mb));
  lines.push_back(files::Int(c.N));
  lines.push_back(files::Int(c.NI));
  for (int si : c.SI) lines.push_back(files::Int(si));
  for (const auto& [at, a] : p.elements) lines.push_back(ElementLine(at.second, at.first, a));
  return lines;
}

glpk::Problem BuildGlpkProblem(const SourceProblem& src, Edition ed, bool minimise) {
  const SourceCounts& c = src.counts;
  const int M = c.M();
  // GLPK ends the process on an invalid call: every index is checked first.
  if (M <= 0 || c.N <= 0) throw std::invalid_argument("в задаче нет ни одного ограничения или переменной");
  if (ed == Edition::Planika && c.Mb != 0)
    throw std::invalid_argument("в задаче без неравенств указаны ограничения \">=\"");
  for (int s : c.SI)
    if (s < 1 || s > c.N)
      throw std::invalid_argument("номер целочисленной переменной " + std::to_string(s) + " вне задачи");
  for (const auto& [at, a] : src.elements) {
    const auto [j, i] = at;
    if (j < 0 || j > c.N || i < 1 || i > M + 1 || !std::isfinite(a))
      throw std::invalid_argument("элемент <" + std::to_string(i) + "," + std::to_string(j) + "> вне задачи");
  }
  // Everything GLPK is given is made first: the calls into it run guarded.
  std::vector<std::string> rowNames, colNames;
  for (int i = 1; i <= M; ++i) rowNames.push_back(Row(i));
  for (int j = 1; j <= c.N; ++j) colNames.push_back(Var(j));
  const bool equations = ed == Edition::Planika;
  std::vector<double> rhs(static_cast<size_t>(M) + 1, 0.0), objective(static_cast<size_t>(c.N) + 1, 0.0);
  // The objective row holds -c (and c0 in column 0); minimised, the objective is -L.
  const double sign = minimise ? 1 : -1;
  std::vector<std::vector<int>> ind(static_cast<size_t>(c.N) + 1, std::vector<int>{0});
  std::vector<std::vector<double>> val(static_cast<size_t>(c.N) + 1, std::vector<double>{0});
  for (const auto& [at, a] : src.elements) {
    const auto [j, i] = at;
    if (a == 0) continue;
    if (i == M + 1) {
      objective[j] = j == 0 ? -sign * a : sign * a;
    } else if (j == 0) {
      rhs[i] = a;
    } else {
      ind[j].push_back(i);
      val[j].push_back(a);
    }
  }
  glpk::Messages quiet;
  glpk::Problem p = glpk::NewProblem();
  glpk::Guarded([&] {
    glp_set_obj_name(p.get(), minimise ? "minus_L" : "L");
    glp_set_obj_dir(p.get(), minimise ? GLP_MIN : GLP_MAX);
    glp_add_rows(p.get(), M);
    glp_add_cols(p.get(), c.N);
    for (int i = 1; i <= M; ++i) {
      glp_set_row_name(p.get(), i, rowNames[i - 1].c_str());
      glp_set_row_bnds(p.get(), i, equations ? GLP_FX : i <= c.Mm ? GLP_UP : GLP_LO, rhs[i], rhs[i]);
    }
    for (int j = 0; j <= c.N; ++j) glp_set_obj_coef(p.get(), j, objective[j]);
    for (int j = 1; j <= c.N; ++j) {
      glp_set_col_name(p.get(), j, colNames[j - 1].c_str());
      glp_set_col_bnds(p.get(), j, GLP_LO, 0, 0);
      glp_set_mat_col(p.get(), j, static_cast<int>(ind[j].size()) - 1, ind[j].data(), val[j].data());
    }
    for (const int s : c.SI) glp_set_col_kind(p.get(), s, GLP_IV);
  });
  return p;
}

ExportResult ExportText(const SourceProblem& src, Edition ed, ExchangeFormat format, const std::string& name) {
  const int M = src.counts.M();
  const bool mps = format == ExchangeFormat::Mps;
  glpk::Messages quiet;
  glpk::Problem p = BuildGlpkProblem(src, ed, mps);
  if (PlainWord(name)) glp_set_prob_name(p.get(), name.c_str());
  ExportResult out;
  out.text = glpk::Write(p.get(), mps ? glpk::Format::FreeMps : glpk::Format::CplexLp);
  const auto constant = src.elements.find({0, M + 1});
  out.constantAsComment = !mps && constant != src.elements.end() && constant->second != 0;
  // The file read back as an import reads it: every number (but the constant,
  // which a file cannot always carry back) is the one of the source data.
  const ImportResult back = ImportText(out.text, mps ? "export.mps" : "export.lp", ed);
  auto values = [M](const std::map<std::pair<int, int>, double>& e) {
    std::map<std::pair<int, int>, std::string> v;
    for (const auto& [at, a] : e)
      if (a != 0 && at != std::pair{0, M + 1}) v[at] = files::Exp17(a);
    return v;
  };
  out.rounded = !back.refusal.empty() || values(back.problem.elements) != values(src.elements);
  return out;
}

bool NamesLpFile(std::string_view fileName) { return EndsWithLp(fileName); }

namespace {

// When the columns are named x1..xn, each once (as the program's export names
// them), the columns in the order of those numbers.
std::optional<std::vector<int>> ProgramNumbering(glp_prob* p, int n) {
  std::vector<int> order(static_cast<size_t>(n), 0);
  for (int j = 1; j <= n; ++j) {
    const char* s = glp_get_col_name(p, j);
    if (!s || s[0] != 'x' || s[1] == '0' || s[1] == 0 || std::strlen(s) > 6) return std::nullopt;
    int k = 0;
    for (const char* c = s + 1; *c; ++c) {
      if (*c < '0' || *c > '9') return std::nullopt;
      k = k * 10 + (*c - '0');
    }
    if (k > n || order[k - 1] != 0) return std::nullopt;
    order[k - 1] = j;
  }
  return order;
}

// One row of the program's problem being made: its coefficients on the program's
// columns, its kind ('L' "<=", 'G' ">=", 'E' "="), its right-hand side.
struct Piece {
  std::vector<std::pair<int, double>> coefs;
  char sense = 'L';
  double rhs = 0;
  bool flipped = false;
  int number = 0;  // r<number> in the program's problem
  int slack = 0;   // the equation edition's slack (+1) or surplus (-1) column
};

// How a column of the file is put into the program's non-negative columns.
struct ColumnMap {
  enum Kind { Shift, Mirror, Split } kind = Shift;
  double shift = 0;     // x = x' + shift, or x = shift - x' (Mirror)
  int first = 0;        // the program's column x'; for Split x+ (and x- right after it)
  int boundPiece = -1;  // the row x' <= u - l of a column bounded on both sides
  int impliedBy = -1;   // or the piece of a file's row that implies it
  bool integer = false;
  std::string name;
};

// The numbers written in `text`, with their lines (1 on), until `seen` returns
// true: a number starts with a digit or a point after a blank, the start of a line
// or a sign or relation ("+-<>=:"); comments ("*" lines of MPS, what follows "\\"
// in CPLEX LP) and MPS's NAME line are passed over. The line `seen` stopped at, or 0.
template <class Seen>
int ScanNumbers(std::string_view text, bool lpFormat, Seen seen) {
  int line = 1;
  for (size_t start = 0; start < text.size(); ++line) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(start, end - start);
    start = end + 1;
    if (!lpFormat && (l.substr(0, 1) == "*" || l.substr(0, 4) == "NAME")) continue;
    if (lpFormat) l = l.substr(0, l.find('\\'));
    auto digit = [&](size_t k) { return k < l.size() && std::isdigit(static_cast<unsigned char>(l[k])) != 0; };
    for (size_t k = 0; k < l.size(); ++k) {
      const bool opens = k == 0 || std::strchr(" \t\r+-<>=:", l[k - 1]) != nullptr;
      if (!opens || !(digit(k) || (l[k] == '.' && digit(k + 1)))) continue;
      size_t e = k;
      while (digit(e)) ++e;
      if (e < l.size() && l[e] == '.') ++e;
      while (digit(e)) ++e;
      if (e < l.size() && (l[e] == 'e' || l[e] == 'E')) {
        size_t x = e + 1;
        if (x < l.size() && (l[x] == '+' || l[x] == '-')) ++x;
        if (digit(x)) {
          e = x;
          while (digit(e)) ++e;
        }
      }
      const std::string number(l.substr(k, e - k));
      // Written as not zero: some digit before the exponent is not 0.
      const bool nonZero = number.substr(0, number.find_first_of("eE")).find_first_of("123456789") != std::string::npos;
      if (seen(std::strtod(number.c_str(), nullptr), nonZero, number)) return line;
      k = e;
    }
  }
  return 0;
}

class Converter {
 public:
  Converter(glp_prob* p, Edition ed, std::string_view text, std::string_view fileName)
      : p_(p), ed_(ed), text_(text), fileName_(fileName) {}
  ImportResult Run();

 private:
  // Refuses `v` when the source-data file cannot hold it; false then. A value the
  // file holds (`read`) is named by its line where it can be found there.
  bool Check(double v, const std::string& where, bool read = false) {
    if (Holdable(v)) return true;
    if (out_.refusal.empty()) {
      const int line =
          read ? ScanNumbers(text_, NamesLpFile(fileName_),
                             [&](double number, bool, const std::string&) { return number == std::fabs(v); })
               : 0;
      out_.refusal = "Файл " + fileName_ + (line > 0 ? ", строка " + std::to_string(line) : std::string()) +
                     ": число " + Num(v) + (line > 0 ? std::string() : " (" + where + ")") + kNotHoldable;
    }
    return false;
  }
  // Every number written in the file, then every number GLPK read from it (the
  // objective's, the rows' and the bounds' that count for their kinds): GLPK takes
  // some numbers the source-data file cannot hold as zero.
  bool CheckRead();
  std::string RowName(int i) const {
    const char* s = glp_get_row_name(p_, i);
    return s ? s : "строка " + std::to_string(i);
  }
  std::string ColName(int j) const {
    const char* s = glp_get_col_name(p_, j);
    return s ? s : "столбец " + std::to_string(j);
  }
  // A row of the file (or a column's bound) of kind `sense` with right-hand side
  // `rhs`, turned round when its right-hand side is negative.
  int AddPiece(std::vector<std::pair<int, double>> coefs, char sense, double rhs) {
    Piece piece{std::move(coefs), sense, rhs};
    if (rhs < 0) {
      for (auto& [j, a] : piece.coefs) a = -a;
      piece.rhs = -rhs;
      piece.sense = sense == 'L' ? 'G' : sense == 'G' ? 'L' : 'E';
      piece.flipped = true;
    }
    pieces_.push_back(std::move(piece));
    return static_cast<int>(pieces_.size()) - 1;
  }
  std::string PieceText(const Piece& piece) const;
  // The first piece of a file's row that implies x_column <= room by itself: "<=" or
  // "=" with right-hand side b >= 0, no negative coefficient, a > 0 at the column,
  // b / a <= room (decided without rounding); -1 when none does.
  int ImpliedBound(const std::vector<std::vector<int>>& rowPieces, int column, double room) const {
    for (const std::vector<int>& row : rowPieces)
      for (const int k : row) {
        const Piece& piece = pieces_[k];
        if (piece.sense == 'G' || piece.rhs < 0) continue;
        double a = 0;
        bool nonNegative = true;
        for (const auto& [j, v] : piece.coefs) {
          nonNegative = nonNegative && v >= 0;
          if (j == column) a = v;
        }
        // a * room - b >= 0 with a single rounding, which keeps its sign.
        if (nonNegative && a > 0 && std::fma(a, room, -piece.rhs) >= 0) return k;
      }
    return -1;
  }

  glp_prob* p_;
  Edition ed_;
  std::string_view text_;
  std::string fileName_;
  ImportResult out_;
  std::vector<Piece> pieces_;
};

std::string Converter::PieceText(const Piece& piece) const {
  std::string s = Row(piece.number);
  if (ed_ == Edition::Suite) {
    s += piece.sense == 'L' ? " <=" : " >=";
    if (piece.flipped) s += " (умножено на -1)";
    return s;
  }
  s += " =";
  std::vector<std::string> notes;
  if (piece.slack != 0) notes.push_back((piece.sense == 'L' ? "+" : "-") + Var(piece.slack));
  if (piece.flipped) notes.push_back("умножено на -1");
  if (!notes.empty()) {
    s += " (" + notes[0];
    for (size_t k = 1; k < notes.size(); ++k) s += ", " + notes[k];
    s += ")";
  }
  return s;
}

bool Converter::CheckRead() {
  std::string written;
  const int at = ScanNumbers(text_, NamesLpFile(fileName_), [&](double v, bool nonZero, const std::string& number) {
    if (!nonZero || (v != 0 && files::InFileRange(v))) return false;
    written = number;
    return true;
  });
  if (at > 0) {
    out_.refusal = "Файл " + fileName_ + ", строка " + std::to_string(at) + ": число " + written + kNotHoldable;
    return false;
  }
  const int m = glp_get_num_rows(p_), n = glp_get_num_cols(p_);
  if (!Check(glp_get_obj_coef(p_, 0), "постоянная линейной формы", true)) return false;
  for (int j = 1; j <= n; ++j) {
    const std::string name = ColName(j);
    if (!Check(glp_get_obj_coef(p_, j), "линейная форма, переменная " + name, true)) return false;
    const int type = glp_get_col_type(p_, j);
    if ((type == GLP_LO || type == GLP_DB || type == GLP_FX) &&
        !Check(glp_get_col_lb(p_, j), "граница переменной " + name, true))
      return false;
    if ((type == GLP_UP || type == GLP_DB) && !Check(glp_get_col_ub(p_, j), "граница переменной " + name, true))
      return false;
  }
  std::vector<int> ind(static_cast<size_t>(n) + 1);
  std::vector<double> val(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= m; ++i) {
    const std::string name = RowName(i);
    const int type = glp_get_row_type(p_, i);
    if ((type == GLP_LO || type == GLP_DB || type == GLP_FX) &&
        !Check(glp_get_row_lb(p_, i), "правая часть ограничения " + name, true))
      return false;
    if ((type == GLP_UP || type == GLP_DB) && !Check(glp_get_row_ub(p_, i), "правая часть ограничения " + name, true))
      return false;
    const int len = glp_get_mat_row(p_, i, ind.data(), val.data());
    for (int k = 1; k <= len; ++k)
      if (!Check(val[k], "ограничение " + name + ", переменная " + ColName(ind[k]), true)) return false;
  }
  return true;
}

ImportResult Converter::Run() {
  const int m = glp_get_num_rows(p_), n = glp_get_num_cols(p_);
  if (n == 0) {
    out_.refusal = "В задаче нет ни одной переменной.";
    return out_;
  }
  // A linear form of zeros is a feasibility problem: the solve takes it as it is.
  if (!CheckRead()) return out_;

  // The columns: shifted, mirrored or split into non-negative ones, in the file's
  // order (CPLEX LP has none of its own: GLPK numbers the columns as they first
  // appear), or by their numbers when they are the program's x1..xN.
  std::vector<int> order(static_cast<size_t>(n));
  for (int j = 1; j <= n; ++j) order[j - 1] = j;
  if (const std::optional<std::vector<int>> numbered = ProgramNumbering(p_, n)) order = *numbered;
  std::vector<ColumnMap> cols(static_cast<size_t>(n) + 1);
  int next = 1;
  for (const int j : order) {
    ColumnMap& c = cols[j];
    c.name = ColName(j);
    c.integer = glp_get_col_kind(p_, j) != GLP_CV;
    const int type = glp_get_col_type(p_, j);
    const double lb = glp_get_col_lb(p_, j), ub = glp_get_col_ub(p_, j);
    if (c.integer) {
      // A shift keeps the variable integer only when it is a whole number.
      std::vector<double> bounds;
      if (type == GLP_LO || type == GLP_DB || type == GLP_FX) bounds.push_back(lb);
      if (type == GLP_UP || type == GLP_DB || type == GLP_FX) bounds.push_back(ub);
      for (const double bound : bounds)
        if (bound != std::floor(bound)) {
          out_.refusal = "Целочисленная переменная " + c.name + " имеет дробную границу " + Num(bound) +
                         ": у целочисленных переменных границы должны быть целыми.";
          return out_;
        }
    }
    c.first = next;
    switch (type) {
      case GLP_FR:
        c.kind = ColumnMap::Split;
        next += 2;
        break;
      case GLP_UP:
        c.kind = ColumnMap::Mirror;
        c.shift = ub;
        ++next;
        break;
      default:  // GLP_LO, GLP_DB, GLP_FX
        c.kind = ColumnMap::Shift;
        c.shift = lb;
        ++next;
        break;
    }
    if (!Check(c.shift, "граница переменной " + c.name)) return out_;
  }
  const int structural = next - 1;

  // The objective in the program's columns: min f becomes max -f.
  const bool minimised = glp_get_obj_dir(p_) == GLP_MIN;
  const double dir = minimised ? -1 : 1;
  std::vector<double> objective(static_cast<size_t>(structural) + 1, 0.0);
  long double constant = glp_get_obj_coef(p_, 0);
  for (int j = 1; j <= n; ++j) {
    const double cj = glp_get_obj_coef(p_, j);
    if (!Check(cj, "линейная форма, переменная " + cols[j].name)) return out_;
    const ColumnMap& c = cols[j];
    constant += static_cast<long double>(cj) * c.shift;
    objective[c.first] = c.kind == ColumnMap::Mirror ? -cj : cj;
    if (c.kind == ColumnMap::Split) objective[c.first + 1] = -cj;
  }

  // The rows of the file, then the upper bounds of shifted columns.
  std::vector<std::vector<int>> rowPieces(static_cast<size_t>(m) + 1);
  std::vector<int> ind(static_cast<size_t>(n) + 1);
  std::vector<double> val(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= m; ++i) {
    const int type = glp_get_row_type(p_, i);
    if (type == GLP_FR) continue;
    const std::string name = RowName(i);
    const int len = glp_get_mat_row(p_, i, ind.data(), val.data());
    std::vector<std::pair<int, double>> coefs;
    long double shifted = 0;
    for (int k = 1; k <= len; ++k) {
      const double a = val[k];
      const ColumnMap& c = cols[ind[k]];
      if (!Check(a, "ограничение " + name + ", переменная " + c.name)) return out_;
      if (a == 0) continue;
      shifted += static_cast<long double>(a) * c.shift;
      coefs.push_back({c.first, c.kind == ColumnMap::Mirror ? -a : a});
      if (c.kind == ColumnMap::Split) coefs.push_back({c.first + 1, -a});
    }
    std::sort(coefs.begin(), coefs.end());
    const double lb = static_cast<double>(glp_get_row_lb(p_, i) - shifted);
    const double ub = static_cast<double>(glp_get_row_ub(p_, i) - shifted);
    if (type != GLP_UP && !Check(lb, "правая часть ограничения " + name)) return out_;
    if (type != GLP_LO && !Check(ub, "правая часть ограничения " + name)) return out_;
    auto add = [&](char sense, double rhs) { rowPieces[i].push_back(AddPiece(coefs, sense, rhs)); };
    switch (type) {
      case GLP_UP:
        add('L', ub);
        break;
      case GLP_LO:
        add('G', lb);
        break;
      case GLP_DB:
        add('L', ub);
        add('G', lb);
        break;
      default:  // GLP_FX: an equation, a pair of rows where the program has no equations
        if (ed_ == Edition::Planika) {
          add('E', lb);
        } else {
          add('L', lb);
          add('G', lb);
        }
        break;
    }
  }
  for (const int j : order) {
    ColumnMap& c = cols[j];
    const int type = glp_get_col_type(p_, j);
    if (c.kind != ColumnMap::Shift || (type != GLP_DB && type != GLP_FX)) continue;
    const double room = glp_get_col_ub(p_, j) - c.shift;
    if (!Check(room, "граница переменной " + c.name)) return out_;
    c.impliedBy = ImpliedBound(rowPieces, c.first, room);
    if (c.impliedBy < 0) c.boundPiece = AddPiece({{c.first, 1.0}}, 'L', room);
  }

  // Row numbers: "<=" rows first, then ">=" rows (the equations in order); the
  // equation edition's slack and surplus columns after the file's columns.
  int Mm = 0, Mb = 0, slack = structural;
  if (ed_ == Edition::Suite) {
    for (Piece& piece : pieces_)
      if (piece.sense == 'L') piece.number = ++Mm;
    for (Piece& piece : pieces_)
      if (piece.sense == 'G') piece.number = Mm + ++Mb;
  } else {
    for (Piece& piece : pieces_) {
      piece.number = ++Mm;
      if (piece.sense != 'E') piece.slack = ++slack;
    }
  }
  const int M = Mm + Mb, N = slack;
  const int maxRows = MaxConstraintRows(ed_);
  if (M == 0) {
    out_.refusal = "В задаче нет ни одного ограничения.";
    return out_;
  }
  if (M > maxRows) {
    out_.refusal = "Ограничений в задаче после преобразования " + std::to_string(M) +
                   ", а решаться могут задачи не более чем с " + std::to_string(maxRows) + ".";
    return out_;
  }
  const int columns = ed_ == Edition::Suite ? N + M : N;
  if (columns > 32767) {
    out_.refusal = "Переменных в задаче после преобразования " + std::to_string(N) +
                   (ed_ == Edition::Suite ? ", а с дополнительными их может быть не более 32767."
                                          : ", а их может быть не более 32767.");
    return out_;
  }

  // The source data.
  SourceProblem& sp = out_.problem;
  sp.counts.Mm = static_cast<int16_t>(Mm);
  sp.counts.Mb = static_cast<int16_t>(Mb);
  sp.counts.N = static_cast<int16_t>(N);
  for (const int j : order) {
    const ColumnMap& c = cols[j];
    if (!c.integer) continue;
    sp.counts.SI.push_back(c.first);
    if (c.kind == ColumnMap::Split) sp.counts.SI.push_back(c.first + 1);
  }
  sp.counts.NI = static_cast<int16_t>(sp.counts.SI.size());
  for (const Piece& piece : pieces_) {
    if (piece.rhs != 0) sp.elements[{0, piece.number}] = piece.rhs;
    for (const auto& [j, a] : piece.coefs) sp.elements[{j, piece.number}] = a;
    if (piece.slack != 0) sp.elements[{piece.slack, piece.number}] = piece.sense == 'L' ? 1 : -1;
  }
  const double c0 = static_cast<double>(dir * constant);
  if (!Check(c0, "постоянная линейной формы")) return out_;
  // The objective row holds -c; a constant that is negative cannot be stored
  // (right-hand sides of the file are not negative).
  out_.minimised = minimised;
  out_.constant = c0;
  out_.constantStored = c0 > 0;
  if (c0 > 0) sp.elements[{0, M + 1}] = c0;
  for (int j = 1; j <= structural; ++j)
    if (objective[j] != 0) sp.elements[{j, M + 1}] = -dir * objective[j];

  // The table of changes.
  std::vector<std::string>& r = out_.report;
  const char* objName = glp_get_obj_name(p_);
  const std::string f = objName ? objName : "f";
  if (minimised)
    r.push_back("Линейная форма: L = -" + f + " (минимизация " + f + " заменена максимизацией L).");
  else
    r.push_back("Линейная форма: " + (f == "L" ? std::string("L") : "L = " + f) + " (максимизация).");
  r.push_back("Постоянная линейной формы: " + Num(c0) +
              (c0 == 0  ? ""
               : c0 > 0 ? " (записана в файл)."
                        : " (в файл не записана: прибавьте ее к L решения)."));
  size_t width = Chars("Ограничение");
  for (int j = 1; j <= n; ++j) width = std::max(width, Chars(cols[j].name));
  for (int i = 1; i <= m; ++i) width = std::max(width, Chars(RowName(i)));
  width += 2;
  auto cell = [&](const std::string& s) { return files::PadRight(s, static_cast<int>(width)); };
  r.push_back(cell("Переменная") + "В задаче");
  for (const int j : order) {
    const ColumnMap& c = cols[j];
    const std::string x = Var(c.first);
    std::string e;
    if (c.kind == ColumnMap::Split) {
      e = x + " - " + Var(c.first + 1);
    } else if (c.kind == ColumnMap::Mirror) {
      e = Num(c.shift) + " - " + x;
    } else {
      e = x;
      if (c.shift > 0) e += " + " + Num(c.shift);
      if (c.shift < 0) e += " - " + Num(-c.shift);
    }
    if (c.boundPiece >= 0) {
      const Piece& b = pieces_[c.boundPiece];
      e += ", граница " + x + " <= " + Num(glp_get_col_ub(p_, j) - c.shift) + ": " + PieceText(b);
    } else if (c.impliedBy >= 0) {
      e += ", граница " + x + " <= " + Num(glp_get_col_ub(p_, j) - c.shift) + " следует из " +
           Row(pieces_[c.impliedBy].number);
    }
    if (c.integer) e += ", целая";
    r.push_back(cell(c.name) + e);
  }
  r.push_back(cell("Ограничение") + "В задаче");
  for (int i = 1; i <= m; ++i) {
    std::string e;
    if (rowPieces[i].empty()) {
      e = "опущено (свободная строка)";
    } else {
      for (size_t k = 0; k < rowPieces[i].size(); ++k) e += (k ? ", " : "") + PieceText(pieces_[rowPieces[i][k]]);
    }
    r.push_back(cell(RowName(i)) + e);
  }
  return out_;
}

}  // namespace

ImportResult ImportText(std::string_view text, std::string_view fileName, Edition ed) {
  std::string error;
  glpk::Problem p;
  if (NamesLpFile(fileName)) {
    p = glpk::Read(text, glpk::Format::CplexLp, fileName, error);
  } else {
    p = glpk::Read(text, glpk::Format::FreeMps, fileName, error);
    if (!p) {
      std::string fixedError;
      p = glpk::Read(text, glpk::Format::FixedMps, fileName, fixedError);
      if (!p) error += "; в фиксированном формате MPS: " + fixedError;
    }
  }
  ImportResult result;
  if (!p) {
    result.refusal = "Файл " + std::string(fileName) + " не прочитан: " + error;
    return result;
  }
  return Converter(p.get(), ed, text, fileName).Run();
}

}  // namespace lp
