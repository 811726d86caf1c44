// A second patcher for the tests, written the slow, obvious way: a window of nine
// slots, each a byte or empty, slid over a byte vector exactly as the tool's
// description goes.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace naive {

struct Result {
  std::vector<uint8_t> bytes;
  long long kz1 = 0, kz2 = 0;
};

inline Result Patch(const std::vector<uint8_t>& in) {
  static const int kA[6] = {0x8B, 0xC2, 0xB7, 0x37, 0xF6, 0xF7};
  static const int kB[9] = {0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1};
  Result r;
  size_t next = 0;
  auto fetch = [&]() -> std::optional<uint8_t> {
    if (next < in.size()) return in[next++];
    return std::nullopt;
  };
  std::optional<uint8_t> w[10];  // positions 1..9
  for (int p = 1; p <= 9; ++p) w[p] = fetch();
  auto advance = [&] {
    if (w[1]) r.bytes.push_back(*w[1]);
    for (int p = 1; p < 9; ++p) w[p] = w[p + 1];
    w[9] = fetch();
  };
  auto matches = [&](const int* seq, int len) {
    for (int p = 1; p <= len; ++p)
      if (!w[p] || *w[p] != seq[p - 1]) return false;
    return true;
  };
  while (w[1]) {
    const bool a = matches(kA, 6);
    const bool b = matches(kB, 9);
    if (a) {
      w[4] = 0xFF;
      ++r.kz1;
      for (int i = 0; i < 6; ++i) advance();
    } else if (b) {
      w[6] = 0xFF;
      ++r.kz2;
      for (int i = 0; i < 9; ++i) advance();
    } else {
      advance();
    }
  }
  return r;
}

}  // namespace naive
