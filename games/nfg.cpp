/*
 * Converts a payoff matrix to the strategic-form game text and back. In reading, Lexer cuts the
 * text into tokens with one token of lookahead, and Parser walks them in a fixed order: header,
 * players, strategies, optional comment, payoffs. Only side A's payoffs are kept, because the
 * parser insists that B's are their exact negatives. The text runs through A's strategies fastest
 * while the matrix is stored row by row, so both directions transpose the index. The first failure
 * ends the parse with a message that carries a line number.
 */
#include "games/nfg.h"

#include <cmath>
#include <optional>

#include "games/game_lp.h"
#include "platform/files/exchange_text.h"
#include "platform/files/files.h"

namespace games {

namespace {

// Labels are written in quotation marks; a quotation mark or a backslash inside
// one is preceded by a backslash.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// End also stands for an unclosed label, so whatever the parser expected at that point fails and
// the lexer's own error can be reported.
enum class Kind { End, Open, Close, Comma, Label, Word };

struct Token {
  Kind kind = Kind::End;
  std::string text;
  // The line where the token starts, even for a label that spans several lines.
  int line = 1;
};

// The tokens of the text one at a time: braces, commas, labels in quotation marks
// and words (anything else between blanks).
class Lexer {
 public:
  // Reads the first token at once, so Peek is valid from the start. Only a view of the text is
  // held, so the text must outlive the lexer.
  explicit Lexer(std::string_view text) : text_(text) { Advance(); }

  const Token& Peek() const { return next_; }
  Token Next() {
    // Advance overwrites next_, so a reference obtained from Peek shows the following token after
    // this call. Callers that still need the old token for a message copy it first.
    Token t = std::move(next_);
    Advance();
    return t;
  }
  // An unclosed label, found while looking ahead.
  const std::string& Error() const { return error_; }

 private:
  static bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

  void Advance() {
    next_ = Token{};
    while (pos_ < text_.size() && Blank(text_[pos_])) {
      if (text_[pos_] == '\n') ++line_;
      ++pos_;
    }
    // The end of the text is placed on the line of the last token, where a reader
    // looks for what is missing.
    next_.line = pos_ >= text_.size() ? lastLine_ : line_;
    if (pos_ >= text_.size()) return;
    lastLine_ = line_;
    const char c = text_[pos_];
    if (c == '{' || c == '}' || c == ',') {
      next_.kind = c == '{' ? Kind::Open : c == '}' ? Kind::Close : Kind::Comma;
      next_.text = std::string(1, c);
      ++pos_;
      return;
    }
    if (c == '"') {
      ++pos_;
      while (pos_ < text_.size() && text_[pos_] != '"') {
        // A backslash is dropped and the character after it taken literally, which undoes Quoted:
        // a\"b inside the marks is read as a"b and does not end the label there.
        if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) ++pos_;
        if (text_[pos_] == '\n') ++line_;
        next_.text += text_[pos_++];
      }
      if (pos_ >= text_.size()) {
        error_ = "строка " + std::to_string(next_.line) + ": метка в кавычках не закрыта";
        next_.kind = Kind::End;
        return;
      }
      ++pos_;
      next_.kind = Kind::Label;
      return;
    }
    // The branches above have taken the delimiters, so a word has at least one character and the
    // position moves on. A quotation mark ends a word even without a blank before it.
    while (pos_ < text_.size() && !Blank(text_[pos_]) && text_[pos_] != '{' && text_[pos_] != '}' &&
           text_[pos_] != ',' && text_[pos_] != '"')
      next_.text += text_[pos_++];
    next_.kind = Kind::Word;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  int lastLine_ = 1;
  Token next_;
  std::string error_;
};

// A whole number of the digits 0-9 (a sign allowed).
bool WholeText(std::string_view s) {
  // One sign at most is removed, so a lone "-" or "+-1" is refused.
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A payoff: a decimal of the data files' range, or a fraction p/q of whole numbers
// whose quotient lies in that range. Nothing when the word is neither; `outside`
// then says whether it is a number of a size the data files cannot hold.
std::optional<double> Payoff(const std::string& word, bool& outside) {
  double v = 0;
  outside = false;
  const size_t slash = word.find('/');
  if (slash == std::string::npos) {
    if (files::ValReal(word, v) != 0) {
      outside = files::OutOfFileRange(word);
      return std::nullopt;
    }
    return v;
  }
  const std::string p = word.substr(0, slash), q = word.substr(slash + 1);
  // Only the numerator may carry a sign: "-3/4" gives -0.75, "3/-4" is refused. WholeText has
  // already refused an empty q, so q[0] exists. In "1/2/3" q is "2/3", which is not a whole
  // number.
  if (!WholeText(p) || !WholeText(q) || q[0] == '-' || q[0] == '+') return std::nullopt;
  double num = 0, den = 0;
  if (files::ValReal(p, num) != 0 || files::ValReal(q, den) != 0 || den == 0) {
    // A whole number beyond the range (more than 38 digits) is refused for its size.
    outside = files::OutOfFileRange(p) || files::OutOfFileRange(q);
    return std::nullopt;
  }
  v = num / den;
  // A zero quotient is accepted only from a zero numerator; otherwise a real payoff would silently
  // turn into 0.
  if (!files::InFileRange(v) || (v == 0 && num != 0)) {
    outside = true;
    return std::nullopt;
  }
  return v;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : lex_(text) {}

  bool Run(MatrixGame& g, std::string& error) {
    const bool ok = Game(g);
    // The lexer's error goes first: an unclosed label reaches the parser as the end of the text,
    // and its own message would only say that the file ended.
    if (!ok) error = lex_.Error().empty() ? error_ : lex_.Error();
    return ok;
  }

 private:
  bool Fail(const Token& at, const std::string& why) {
    error_ = "строка " + std::to_string(at.line) + ": " + why;
    return false;
  }
  static std::string Shown(const Token& t) {
    return t.kind == Kind::End ? std::string("конец файла") : "\"" + t.text + "\"";
  }
  bool Expect(Kind kind, const char* what) {
    // The token is consumed only when it matches, so on a mismatch it is still there to be named
    // in the message.
    if (lex_.Peek().kind != kind)
      return Fail(lex_.Peek(), std::string("ожидалось ") + what + ", а не " + Shown(lex_.Peek()));
    lex_.Next();
    return true;
  }
  bool Number(const char* what, double& out) {
    const Token& t = lex_.Peek();
    bool outside = false;
    const std::optional<double> v = t.kind == Kind::Word ? Payoff(t.text, outside) : std::nullopt;
    if (outside) return Fail(t, files::RangeRefusal(t.text));
    if (!v) return Fail(t, std::string("ожидалось ") + what + " (число), а не " + Shown(t));
    // Negative zero also compares equal to 0, so "-0" is stored as plain 0.
    out = *v == 0 ? 0.0 : *v;
    lex_.Next();
    return true;
  }
  bool Count(long lo, long hi, const std::string& what, long& out) {
    const Token& t = lex_.Peek();
    // The order of the tests matters: std::stol runs only on a word known to be whole and at most
    // 9 characters long, so it can neither throw nor overflow.
    if (t.kind != Kind::Word || !WholeText(t.text) || t.text.size() > 9 || std::stol(t.text) < lo ||
        std::stol(t.text) > hi)
      return Fail(t, "ожидалось " + what + ", а не " + Shown(t));
    out = std::stol(t.text);
    lex_.Next();
    return true;
  }

  bool Game(MatrixGame& g) {
    const Token head = lex_.Peek();
    if (head.kind != Kind::Word || head.text != "NFG") return Fail(head, "файл должен начинаться словом NFG");
    lex_.Next();
    if (lex_.Peek().kind != Kind::Word || lex_.Peek().text != "1")
      return Fail(lex_.Peek(), "после NFG ожидался номер версии формата 1, а не " + Shown(lex_.Peek()));
    lex_.Next();
    if (lex_.Peek().kind != Kind::Word || (lex_.Peek().text != "R" && lex_.Peek().text != "D"))
      return Fail(lex_.Peek(), "после версии ожидалась буква R, а не " + Shown(lex_.Peek()));
    lex_.Next();
    if (!Expect(Kind::Label, "название игры в кавычках")) return false;

    // The players.
    const Token playersAt = lex_.Peek();
    if (!Expect(Kind::Open, "\"{\" перед списком игроков")) return false;
    int players = 0;
    // The names are only counted; none of them is kept.
    while (lex_.Peek().kind == Kind::Label) {
      lex_.Next();
      ++players;
    }
    if (!Expect(Kind::Close, "\"}\" после списка игроков (имена игроков - в кавычках)")) return false;
    if (players != 2)
      return Fail(playersAt, "игроков " + std::to_string(players) +
                                 ", а программа решает только антагонистические игры двух сторон");

    // The strategies: counts or lists of names.
    long count[2] = {0, 0};
    // Copied because the sizes are checked after the closing brace, while the messages should
    // point to where the strategies begin.
    const Token strategiesAt = lex_.Peek();
    if (!Expect(Kind::Open, "\"{\" перед стратегиями игроков")) return false;
    // The next token decides the form: { {"a" "b"} {"x"} } and { 2 1 } both give M = 2, N = 1.
    if (lex_.Peek().kind == Kind::Open) {
      for (long& n : count) {
        if (!Expect(Kind::Open, "\"{\" перед стратегиями игрока")) return false;
        while (lex_.Peek().kind == Kind::Label) {
          lex_.Next();
          ++n;
        }
        if (!Expect(Kind::Close, "\"}\" после стратегий игрока (названия стратегий - в кавычках)")) return false;
      }
    } else {
      for (long& n : count)
        if (!Count(1, 1000000, "количество стратегий игрока", n)) return false;
    }
    if (!Expect(Kind::Close, "\"}\" после стратегий двух игроков")) return false;
    const long M = count[0], N = count[1];
    // Only the lists of names can get here with a zero, as in { {} {"x"} }; Count already requires
    // at least 1.
    if (M < 1 || N < 1) return Fail(strategiesAt, "у каждого игрока должна быть хотя бы одна стратегия");
    if (N > kMaxStrategiesB)
      return Fail(strategiesAt, "стратегий стороны В " + std::to_string(N) +
                                    ", а программа решает игры не более чем с " + std::to_string(kMaxStrategiesB) +
                                    " стратегиями стороны В");
    // M + N is the number of columns in the linear program that GameLpLines writes. Both limits
    // are checked before the matrix is allocated, which also keeps M * N small.
    if (M + N > 32767)
      return Fail(strategiesAt,
                  "стратегий " + std::to_string(M) + " + " + std::to_string(N) + ", а M+N должно быть не больше 32767");
    if (lex_.Peek().kind == Kind::Label) lex_.Next();  // the comment

    // Filled apart from g, so a failure further on leaves the caller's matrix as it was.
    MatrixGame out;
    out.M = static_cast<int>(M);
    out.N = static_cast<int>(N);
    out.C.assign(static_cast<size_t>(M * N), 0.0);
    const auto place = [&](long k) {
      const long i = k % M + 1, j = k / M + 1;
      return "исход (A" + std::to_string(i) + ", B" + std::to_string(j) + ")";
    };
    const auto zeroSum = [&](const Token& at, long k, double a, double b) {
      // The comparison is exact: 1/3 with -1/3 passes, 1/3 with -0.333 does not.
      if (b == -a) return true;
      return Fail(at, "игра не антагонистическая: " + place(k) + " дает стороне A " + files::ShortestReal(a) +
                          ", а стороне B " + files::ShortestReal(b) + ", не " + files::ShortestReal(-a));
    };
    // Turns the text's order into row order. With M = 2, N = 3 and k = 3 the place is A2, B2, and
    // the index is 1 * 3 + 1 = 4.
    const auto store = [&](long k, double a) { out.C[static_cast<size_t>((k % M) * N + k / M)] = a; };

    if (lex_.Peek().kind == Kind::Open) {
      // The outcome version.
      lex_.Next();
      std::vector<std::pair<double, double>> outcomes;
      while (lex_.Peek().kind == Kind::Open) {
        lex_.Next();
        if (!Expect(Kind::Label, "название исхода в кавычках")) return false;
        std::vector<double> pay;
        while (lex_.Peek().kind != Kind::Close) {
          // A comma is passed over only after a payoff, so a leading, doubled or trailing one
          // fails in Number. The end of the text fails there too, which ends the loop.
          if (!pay.empty() && lex_.Peek().kind == Kind::Comma) lex_.Next();
          double v = 0;
          if (!Number("выигрыш игрока в исходе", v)) return false;
          pay.push_back(v);
        }
        if (pay.size() != 2)
          return Fail(lex_.Peek(), "в исходе " + std::to_string(outcomes.size() + 1) + " выигрышей " +
                                       std::to_string(pay.size()) + ", а игроков 2");
        lex_.Next();
        outcomes.emplace_back(pay[0], pay[1]);
      }
      if (!Expect(Kind::Close, "\"}\" после списка исходов")) return false;
      for (long k = 0; k < M * N; ++k) {
        const Token at = lex_.Peek();
        long n = 0;
        if (!Count(0, static_cast<long>(outcomes.size()),
                   "номер исхода от 0 до " + std::to_string(outcomes.size()) + " для исхода игры", n))
          return false;
        // The cell keeps the 0 that assign gave it.
        if (n == 0) continue;  // the null outcome pays nothing
        const auto [a, b] = outcomes[static_cast<size_t>(n - 1)];
        if (!zeroSum(at, k, a, b)) return false;
        store(k, a);
      }
    } else {
      // The payoff version.
      for (long k = 0; k < M * N; ++k) {
        // Copied before the two numbers are consumed, so a zero-sum refusal names the line of A's
        // payoff.
        const Token at = lex_.Peek();
        double a = 0, b = 0;
        if (!Number("выигрыш стороны A", a) || !Number("выигрыш стороны B", b)) return false;
        if (!zeroSum(at, k, a, b)) return false;
        store(k, a);
      }
    }
    // An unclosed label after the last payoff also looks like End, so the lexer's error is tested
    // as well; Run then reports it.
    if (lex_.Peek().kind != Kind::End || !lex_.Error().empty())
      return lex_.Error().empty() ? Fail(lex_.Peek(), "лишний текст после всех исходов игры: " + Shown(lex_.Peek()))
                                  : false;
    g = std::move(out);
    return true;
  }

  Lexer lex_;
  std::string error_;
};

}  // namespace

// Writes the payoff version with strategy counts, one line per strategy of B, in the order Parser
// reads. For M = N = 2 and C = 1, 2, 3, 4 the lines hold 1 -1 3 -3 and 2 -2 4 -4. C must hold M *
// N elements.
std::string GameNfg(std::string_view title, const MatrixGame& g) {
  std::string out =
      "NFG 1 R " + Quoted(title) + " { \"A\" \"B\" } { " + std::to_string(g.M) + " " + std::to_string(g.N) + " }\n\n";
  for (int j = 0; j < g.N; ++j) {
    for (int i = 0; i < g.M; ++i) {
      const double a = g.C[static_cast<size_t>(i * g.N + j)];
      if (i) out += ' ';
      // 0 - a: B's payoff of a zero is a zero, never a negative one.
      out += files::ShortestReal(a) + " " + files::ShortestReal(0.0 - a);
    }
    out += '\n';
  }
  return out;
}

// On success only g is changed, on failure only error.
bool ParseNfg(std::string_view text, MatrixGame& g, std::string& error) {
  Parser p(text);
  return p.Run(g, error);
}

}  // namespace games
