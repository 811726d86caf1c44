// The byte patch itself: every occurrence of the two known divisions by 55 in
// an executable gets its divisor byte 0x37 changed to 0xFF (divide by 255).
// Plain bytes in, the same number of bytes out; no files here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace patchtool {

// MOV AX,DX; MOV BH,55; DIV BH. The divisor is its 4th byte.
inline constexpr uint8_t kSequenceA[6] = {0x8B, 0xC2, 0xB7, 0x37, 0xF6, 0xF7};
inline constexpr size_t kReplacedA = 3;
// NOT AX; NOT DX; MOV CX,55; DIV CX. The divisor is its 6th byte.
inline constexpr uint8_t kSequenceB[9] = {0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1};
inline constexpr size_t kReplacedB = 5;
inline constexpr uint8_t kNewDivisor = 0xFF;

// Replacements made, in sequence A (KZ1) and in sequence B (KZ2). Kept wide: a
// large file may hold more occurrences than a 16-bit count shows.
struct Counts {
  long long kz1 = 0;
  long long kz2 = 0;
};

// Patches p[0, n) in place, the way a 9-byte window slides over the file: at each
// position sequence A (6 bytes) or B (9 bytes) is tested; a match is replaced and
// skipped whole, so matching resumes on the first byte behind it; otherwise the
// window moves one byte. Positions whose outcome may depend on bytes after p[n)
// are left alone unless atEnd. Returns how many leading bytes are final; the rest
// (fewer than 9) must be passed again in front of the following bytes.
size_t PatchSpan(uint8_t* p, size_t n, bool atEnd, Counts& counts);

// Streaming form of PatchSpan over chunks of any size.
class Patcher {
 public:
  // Appends chunk and moves every byte that is final to out.
  void Feed(const uint8_t* chunk, size_t n, std::vector<uint8_t>& out);
  // The last bytes, once the input has ended.
  void Finish(std::vector<uint8_t>& out);
  const Counts& counts() const { return counts_; }

 private:
  std::vector<uint8_t> held_;
  Counts counts_;
};

}  // namespace patchtool
