#include "patchtool/patcher.h"

#include <algorithm>
#include <cstring>

namespace patchtool {

size_t PatchSpan(uint8_t* p, size_t n, bool atEnd, Counts& counts) {
  constexpr size_t kWindow = sizeof kSequenceB;
  // Without the end of the input in sight a position is decided only when the
  // whole window is filled.
  const size_t stop = atEnd ? n : (n >= kWindow ? n - kWindow + 1 : 0);
  // Only positions holding the first byte of a sequence can match; memchr finds
  // them far faster than a byte loop. nextA/nextB: the next such position at or
  // after i (stop when there is none).
  auto find = [&](uint8_t b, size_t from) -> size_t {
    if (from >= stop) return stop;
    const void* at = std::memchr(p + from, b, stop - from);
    return at ? static_cast<size_t>(static_cast<const uint8_t*>(at) - p) : stop;
  };
  size_t i = 0;
  size_t nextA = find(kSequenceA[0], 0), nextB = find(kSequenceB[0], 0);
  while (i < stop) {
    if (nextA < i) nextA = find(kSequenceA[0], i);
    if (nextB < i) nextB = find(kSequenceB[0], i);
    i = std::min(nextA, nextB);
    if (i >= stop) {
      i = stop;
      break;
    }
    if (i == nextA) {
      if (i + sizeof kSequenceA <= n && std::memcmp(p + i, kSequenceA, sizeof kSequenceA) == 0) {
        p[i + kReplacedA] = kNewDivisor;
        ++counts.kz1;
        i += sizeof kSequenceA;
        continue;
      }
    } else if (i + sizeof kSequenceB <= n && std::memcmp(p + i, kSequenceB, sizeof kSequenceB) == 0) {
      p[i + kReplacedB] = kNewDivisor;
      ++counts.kz2;
      i += sizeof kSequenceB;
      continue;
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
