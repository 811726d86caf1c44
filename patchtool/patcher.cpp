#include "patchtool/patcher.h"

#include <cstring>

namespace patchtool {

size_t PatchSpan(uint8_t* p, size_t n, bool atEnd, Counts& counts) {
  constexpr size_t kWindow = sizeof kSequenceB;
  // Without the end of the input in sight a position is decided only when the
  // whole window is filled.
  const size_t stop = atEnd ? n : (n >= kWindow ? n - kWindow + 1 : 0);
  size_t i = 0;
  while (i < stop) {
    const uint8_t b = p[i];
    if (b == kSequenceA[0]) {
      if (i + sizeof kSequenceA <= n && std::memcmp(p + i, kSequenceA, sizeof kSequenceA) == 0) {
        p[i + kReplacedA] = kNewDivisor;
        ++counts.kz1;
        i += sizeof kSequenceA;
        continue;
      }
    } else if (b == kSequenceB[0]) {
      if (i + sizeof kSequenceB <= n && std::memcmp(p + i, kSequenceB, sizeof kSequenceB) == 0) {
        p[i + kReplacedB] = kNewDivisor;
        ++counts.kz2;
        i += sizeof kSequenceB;
        continue;
      }
    }
    ++i;
  }
  return i;
}

void Patcher::Feed(const uint8_t* chunk, size_t n, std::vector<uint8_t>& out) {
  held_.insert(held_.end(), chunk, chunk + n);
  const size_t done = PatchSpan(held_.data(), held_.size(), false, counts_);
  out.insert(out.end(), held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(done));
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(done));
}

void Patcher::Finish(std::vector<uint8_t>& out) {
  const size_t done = PatchSpan(held_.data(), held_.size(), true, counts_);
  out.insert(out.end(), held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(done));
  held_.clear();
}

}  // namespace patchtool
