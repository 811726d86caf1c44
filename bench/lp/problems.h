// Dense feasible LP problems for the benchmarks: M "<=" rows over N columns with
// coefficients 1..9, right-hand sides that the point x = 1 satisfies, positive
// objective coefficients. Written as a simplex file (slack columns N+1..N+M) and
// as the CPLEX LP form glpsol reads.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/files/files.h"

namespace lpbench {

struct Problem {
  int M = 0, N = 0;
  std::vector<std::vector<int>> a;  // a[i][j], i < M, j < N
  std::vector<long> b;
  std::vector<int> c;
};

inline Problem Generate(int M, int N, uint32_t seed = 12345) {
  std::mt19937 rng(seed + static_cast<uint32_t>(M * 7919 + N));
  std::uniform_int_distribution<int> coef(1, 9), obj(1, 20);
  Problem p;
  p.M = M;
  p.N = N;
  p.a.assign(M, std::vector<int>(N));
  p.b.assign(M, 0);
  for (int i = 0; i < M; ++i) {
    long sum = 0;
    for (int j = 0; j < N; ++j) sum += p.a[i][j] = coef(rng);
    p.b[i] = sum + N;  // x = 1 leaves room in every row
  }
  for (int j = 0; j < N; ++j) p.c.push_back(obj(rng));
  return p;
}

// The same kind of problem with only about `density` of the coefficients non-zero
// (1..9); every column keeps at least one, so that no column is unbounded.
inline Problem GenerateSparse(int M, int N, double density, uint32_t seed = 54321) {
  std::mt19937 rng(seed + static_cast<uint32_t>(M * 7919 + N));
  std::uniform_int_distribution<int> coef(1, 9), obj(1, 20), row(0, M - 1);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Problem p;
  p.M = M;
  p.N = N;
  p.a.assign(M, std::vector<int>(N, 0));
  p.b.assign(M, 0);
  for (int j = 0; j < N; ++j) {
    bool any = false;
    for (int i = 0; i < M; ++i)
      if (u(rng) < density) p.a[i][j] = coef(rng), any = true;
    if (!any) p.a[row(rng)][j] = coef(rng);
  }
  for (int i = 0; i < M; ++i) {
    long sum = 0;
    for (int j = 0; j < N; ++j) sum += p.a[i][j];
    p.b[i] = sum + N;
  }
  for (int j = 0; j < N; ++j) p.c.push_back(obj(rng));
  return p;
}

// The LP program's source file (BASE.ISX): M "<=" rows, no ">=" rows, no integer
// variables, the non-zero elements column by column.
inline std::string SourceFileText(const Problem& p) {
  std::string s = std::to_string(p.M) + "\r\n0\r\n" + std::to_string(p.N) + "\r\n0\r\n";
  for (int i = 0; i < p.M; ++i) s += std::to_string(i + 1) + " 0 " + files::Exp17(double(p.b[i])) + "\r\n";
  for (int j = 0; j < p.N; ++j) {
    for (int i = 0; i < p.M; ++i)
      if (p.a[i][j] != 0)
        s += std::to_string(i + 1) + " " + std::to_string(j + 1) + " " + files::Exp17(p.a[i][j]) + "\r\n";
    s += std::to_string(p.M + 1) + " " + std::to_string(j + 1) + " " + files::Exp17(-p.c[j]) + "\r\n";
  }
  return s;
}

inline std::string SimplexFileText(const Problem& p) {
  std::string s = std::to_string(p.M) + "\r\n" + std::to_string(p.N + p.M) + "\r\n";
  for (int i = 0; i < p.M; ++i) s += std::to_string(i + 1) + " 0 " + files::Exp17(double(p.b[i])) + "\r\n";
  for (int j = 0; j < p.N; ++j) {
    for (int i = 0; i < p.M; ++i)
      s += std::to_string(i + 1) + " " + std::to_string(j + 1) + " " + files::Exp17(p.a[i][j]) + "\r\n";
    s += std::to_string(p.M + 1) + " " + std::to_string(j + 1) + " " + files::Exp17(-p.c[j]) + "\r\n";
  }
  for (int i = 0; i < p.M; ++i) s += files::Int(i + 1, 3) + " " + files::Int(p.N + i + 1, 3) + "   1\r\n";
  return s;
}

inline std::string CplexLpText(const Problem& p) {
  std::string s = "Maximize\n obj:";
  for (int j = 0; j < p.N; ++j)
    s += " + " + std::to_string(p.c[j]) + " x" + std::to_string(j + 1) + (j % 10 == 9 ? "\n" : "");
  s += "\nSubject To\n";
  for (int i = 0; i < p.M; ++i) {
    s += " c" + std::to_string(i + 1) + ":";
    int terms = 0;
    for (int j = 0; j < p.N; ++j)
      if (p.a[i][j] != 0)
        s += " + " + std::to_string(p.a[i][j]) + " x" + std::to_string(j + 1) + (++terms % 10 == 0 ? "\n" : "");
    s += " <= " + std::to_string(p.b[i]) + "\n";
  }
  s += "End\n";
  return s;
}

}  // namespace lpbench
