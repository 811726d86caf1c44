/*
 * Turns a queueing system and its evaluation into text, and the source text back into parameters.
 * ReadSource and SourceLines use the same order of five values, so a change to one needs the same
 * change in the other. ResultLines and ResultsCsv format an Evaluation through the same helpers
 * and widths, which keeps their digits equal. Neither looks at ev.outcome, so the caller must pass
 * a system that was actually evaluated.
 */
#include "queueing/source_file.h"

#include <cmath>

#include "kit/batch.h"
#include "platform/files/exchange_text.h"

namespace queueing {
std::string Result17(double x) {
  const std::string s = files::Exp17(x);
  // More than 17 characters means a three-digit exponent: 2E-206 would take 18. The test against 1
  // limits the replacement by zero to tiny values, so a huge one is not shown as 0.
  return s.size() > 17 && std::fabs(x) < 1 ? files::Exp17(0) : s;
}

QueueParams ReadSource(files::TextReader& in) {
  QueueParams q;
  q.type = in.ReadIntLn();
  q.LA = in.ReadRealLn();
  q.MU = in.ReadRealLn();
  q.CC = in.ReadIntLn();
  q.CZ = in.ReadIntLn();
  // Checked only after all five reads, because the channel count and limit allowed depend on the
  // type.
  if (!ParamsAdmissible(q)) throw files::FormatError(in.Name(), 0, "недопустимые параметры СМО");
  return q;
}

std::vector<std::string> SourceLines(const QueueParams& q) {
  return {files::Int(q.type), files::Exp17(q.LA), files::Exp17(q.MU), files::Int(q.CC), files::Int(q.CZ)};
}

std::vector<std::string> ResultLines(const QueueParams& q, const Evaluation& ev) {
  const auto& ch = ev.ch;
  std::vector<std::string> out = {
      "ИСХОДНЫЕ ДАННЫЕ И РЕЗУЛЬТАТЫ ОЦЕНКИ  СМО:",
      "",
      "   Тип СМО: " + TypeName(q.type),
      "   Параметр входного потока: " + files::Exp17(q.LA),
      "   Параметр потока обслуживания: " + files::Exp17(q.MU),
      "   Количество каналов обслуживания: " + files::Int(q.CC),
      "   Максимальное количество требований в СМО: " + (q.CZ == -1 ? std::string("не ограничено") : files::Int(q.CZ)),
      "",
      "ОСНОВНЫЕ  ОПЕРАЦИОННЫЕ  ХАРАКТЕРИСТИКИ:",
      "",
      Result17(ch.Ls) + " - среднее количество требований в системе,",
      Result17(ch.Lq) + " - среднее количество требований в очереди,",
      Result17(ch.Ws) + " - среднее время пребывания требования в системе,",
      Result17(ch.Wq) + " - среднее время пребывания требования в очереди.",
      "",
      "ЗАКОНЫ РАСПРЕДЕЛЕНИЯ ВРЕМЕНИ ПРЕБЫВАНИЯ ТРЕБОВАНИЯ ",
      "В СИСТЕМЕ И В ОЧЕРЕДИ:",
      "           T           Fs(t<T)     Fq(t<T)",
      "",
  };
  // The 19 lines above and 18 rows give the 37 lines; each row is 2 + 17 + 4 + 8 + 4 + 8 = 43
  // characters.
  for (int i = 0; i < kTableRows; ++i)
    out.push_back("  " + Result17(ev.table.T[i]) + "    " + files::Fixed(ev.table.Fs[i], 8, 6) + "    " +
                  files::Fixed(ev.table.Fq[i], 8, 6));
  return out;
}

std::string ResultsCsv(const Evaluation& ev) {
  const auto number = [](const std::string& s) { return std::string(kit::Trimmed(s)); };
  std::string out = files::CsvRecord({"row", "T", "Fs(t<T)", "Fq(t<T)", "Ls", "Lq", "Ws", "Wq"});
  for (int i = 0; i < kTableRows; ++i) {
    std::vector<std::string> f = {std::to_string(i), number(Result17(ev.table.T[i])),
                                  number(files::Fixed(ev.table.Fs[i], 8, 6)),
                                  number(files::Fixed(ev.table.Fq[i], 8, 6))};
    // Later rows get empty strings, not fewer fields, so the columns stay aligned.
    for (double mean : {ev.ch.Ls, ev.ch.Lq, ev.ch.Ws, ev.ch.Wq}) f.push_back(i == 0 ? number(Result17(mean)) : "");
    out += files::CsvRecord(f);
  }
  return out;
}

}  // namespace queueing
