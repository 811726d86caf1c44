// The byte patch checked against the slow window patcher of naive_patcher.h on
// hand-made and generated inputs, whole and cut into chunks of every awkward size.
#include "patchtool/patcher.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "patchtool/tests/naive_patcher.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The sequences are spelled out again instead of being taken from patcher.h, so an accidental
// change there makes these tests fail. Each fixed form differs from its original in one byte,
// index 3 in A and index 5 in B.
const Bytes kA = {0x8B, 0xC2, 0xB7, 0x37, 0xF6, 0xF7};
const Bytes kAFixed = {0x8B, 0xC2, 0xB7, 0xFF, 0xF6, 0xF7};
const Bytes kB = {0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1};
const Bytes kBFixed = {0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0xFF, 0x00, 0xF7, 0xF1};

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// n must not exceed b.size(); the callers ask for at most 8 bytes of the nine in kB.
Bytes Head(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(n)); }
Bytes Fill(size_t n, uint8_t v = 0x90) { return Bytes(n, v); }

// The patch through the streaming interface, in chunks of the given size.
naive::Result PatchInChunks(const Bytes& in, size_t chunk) {
  patchtool::Patcher p;
  naive::Result r;
  // The last chunk is whatever remains, and for an empty input Feed is not called at all.
  for (size_t i = 0; i < in.size(); i += chunk) p.Feed(in.data() + i, std::min(chunk, in.size() - i), r.bytes);
  // Feed holds back up to eight bytes whose outcome could still change, so without this call the
  // tail would be missing from r.bytes.
  p.Finish(r.bytes);
  r.kz1 = p.counts().kz1;
  r.kz2 = p.counts().kz2;
  return r;
}

// The input is taken by value because PatchSpan changes the bytes in place. With the end in sight
// no position stays undecided, hence the check that all bytes are final.
naive::Result PatchWhole(Bytes in) {
  patchtool::Counts c;
  const size_t done = patchtool::PatchSpan(in.data(), in.size(), true, c);
  EXPECT_EQ(done, in.size());
  return {in, c.kz1, c.kz2};
}

struct Case {
  const char* name;
  Bytes input;
  Bytes expected;
  long long kz1, kz2;
};

const Case kCases[] = {
    {"empty", {}, {}, 0, 0},
    {"no_occurrence", Fill(40), Fill(40), 0, 0},
    {"shorter_than_the_window", Bytes{0xF7, 0xD0, 0x37}, Bytes{0xF7, 0xD0, 0x37}, 0, 0},
    {"a_alone_six_bytes", kA, kAFixed, 1, 0},
    {"a_in_seven_bytes", Cat({kA, Fill(1)}), Cat({kAFixed, Fill(1)}), 1, 0},
    {"a_at_the_end_of_eight_bytes", Cat({Fill(2), kA}), Cat({Fill(2), kAFixed}), 1, 0},
    {"b_alone_nine_bytes", kB, kBFixed, 0, 1},
    {"a_at_the_start", Cat({kA, Fill(20)}), Cat({kAFixed, Fill(20)}), 1, 0},
    {"b_at_the_start", Cat({kB, Fill(20)}), Cat({kBFixed, Fill(20)}), 0, 1},
    {"b_in_the_middle", Cat({Fill(13), kB, Fill(13)}), Cat({Fill(13), kBFixed, Fill(13)}), 0, 1},
    {"b_ending_at_the_last_byte", Cat({Fill(30), kB}), Cat({Fill(30), kBFixed}), 0, 1},
    {"a_ending_at_the_last_byte", Cat({Fill(30), kA}), Cat({Fill(30), kAFixed}), 1, 0},
    {"b_cut_by_the_end", Cat({Fill(30), Head(kB, 8)}), Cat({Fill(30), Head(kB, 8)}), 0, 0},
    {"a_cut_by_the_end", Cat({Fill(30), Head(kA, 5)}), Cat({Fill(30), Head(kA, 5)}), 0, 0},
    {"two_adjacent_a", Cat({kA, kA, Fill(3)}), Cat({kAFixed, kAFixed, Fill(3)}), 2, 0},
    {"two_adjacent_b", Cat({kB, kB}), Cat({kBFixed, kBFixed}), 0, 2},
    {"a_then_b_adjacent", Cat({kA, kB}), Cat({kAFixed, kBFixed}), 1, 1},
    {"b_then_a_adjacent", Cat({kB, kA}), Cat({kBFixed, kAFixed}), 1, 1},
    // A failed start of B whose third byte starts the real one: F7 D0 F7 D0 F7 D2 ...
    {"overlapping_b_candidates", Cat({Bytes{0xF7, 0xD0}, kB}), Cat({Bytes{0xF7, 0xD0}, kBFixed}), 0, 1},
    // The last byte of A (F7) starts B, but matching resumes behind A: B is not seen.
    {"b_overlapping_the_end_of_a_is_not_looked_for", Cat({Head(kA, 5), kB}), Cat({Head(kAFixed, 5), kB}), 1, 0},
    {"divisor_byte_already_ff", Cat({kBFixed, kAFixed}), Cat({kBFixed, kAFixed}), 0, 0},
    {"a_with_one_wrong_byte", Bytes{0x8B, 0xC2, 0xB7, 0x37, 0xF6, 0xF6, 0x00, 0x00, 0x00},
     Bytes{0x8B, 0xC2, 0xB7, 0x37, 0xF6, 0xF6, 0x00, 0x00, 0x00}, 0, 0},
};

class Patch : public testing::TestWithParam<Case> {};

TEST_P(Patch, MatchesTheExpectedBytesAndTheNaivePatcher) {
  const Case& c = GetParam();
  // The slow patcher is checked against the hand-written bytes first, so that the generated tests
  // below can use it as their reference.
  const naive::Result slow = naive::Patch(c.input);
  EXPECT_EQ(slow.bytes, c.expected) << "the naive patcher agrees with the case";
  EXPECT_EQ(slow.kz1, c.kz1);
  EXPECT_EQ(slow.kz2, c.kz2);
  // The sizes lie around the nine-byte window: 8 is one short of it, 10 one over, and 4096 takes
  // each table input in one piece. With size 1 a lone B is held for eight calls and matched in the
  // ninth, while a lone A, being only six bytes, waits for Finish.
  for (size_t chunk : {size_t{1}, size_t{2}, size_t{5}, size_t{8}, size_t{9}, size_t{10}, size_t{4096}}) {
    const naive::Result r = PatchInChunks(c.input, chunk);
    EXPECT_EQ(r.bytes, c.expected) << "chunk " << chunk;
    EXPECT_EQ(r.kz1, c.kz1) << "chunk " << chunk;
    EXPECT_EQ(r.kz2, c.kz2) << "chunk " << chunk;
  }
  const naive::Result whole = PatchWhole(c.input);
  EXPECT_EQ(whole.bytes, c.expected);
  EXPECT_EQ(whole.kz1, c.kz1);
  EXPECT_EQ(whole.kz2, c.kz2);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Table, Patch, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return i.param.name; });

// Random bytes drawn mostly from the sequences' own alphabet, with whole and cut
// occurrences planted, so that near-matches of every kind turn up.
Bytes Generate(std::mt19937& rng, size_t n) {
  // Holds each byte value that occurs in the two sequences, and the new divisor FF, so that single
  // draws often continue a started sequence.
  static const uint8_t kAlphabet[] = {0x8B, 0xC2, 0xB7, 0x37, 0xF6, 0xF7, 0xD0, 0xD2, 0xB9, 0x00, 0xF1, 0xFF, 0x55};
  std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 1);
  std::uniform_int_distribution<int> what(0, 9);
  Bytes out;
  while (out.size() < n) {
    // Four of the ten draws plant a whole or a cut occurrence; the other six add a single byte.
    switch (what(rng)) {
      case 0:
        out.insert(out.end(), kA.begin(), kA.end());
        break;
      case 1:
        out.insert(out.end(), kB.begin(), kB.end());
        break;
      case 2:
        // The length is 1 to 8 of the nine bytes, so this piece alone is never a whole B. The same
        // holds for A below with 1 to 5 of six.
        out.insert(out.end(), kB.begin(), kB.begin() + 1 + static_cast<long>(pick(rng) % 8));
        break;
      case 3:
        out.insert(out.end(), kA.begin(), kA.begin() + 1 + static_cast<long>(pick(rng) % 5));
        break;
      default:
        out.push_back(kAlphabet[pick(rng)]);
        break;
    }
  }
  // The last piece may run past n by up to eight bytes. Cutting it off gives the exact length and
  // often leaves a broken occurrence at the very end.
  out.resize(n);
  return out;
}

TEST(PatchGenerated, AgreesWithTheNaivePatcherAndKeepsTheLength) {
  // The fixed seed makes a failure repeatable with the same standard library; the distributions
  // may give other values in another one.
  std::mt19937 rng(20261222);
  long long total = 0;
  for (size_t n = 0; n < 400; ++n) {
    // Lengths run from 0 to 39 in the first forty rounds, and each further forty add 97: round 41
    // gives 98 bytes, round 399 gives 912.
    const Bytes in = Generate(rng, n % 40 + (n / 40) * 97);
    const naive::Result slow = naive::Patch(in);
    ASSERT_EQ(slow.bytes.size(), in.size());
    // Chunk sizes go from 1 to 13. As 13 and 40 have no common factor, the chunk size shifts
    // against the length from one group of forty to the next.
    const size_t chunk = 1 + n % 13;
    const naive::Result fast = PatchInChunks(in, chunk);
    ASSERT_EQ(fast.bytes, slow.bytes) << "length " << in.size() << ", chunk " << chunk;
    ASSERT_EQ(fast.kz1, slow.kz1);
    ASSERT_EQ(fast.kz2, slow.kz2);
    total += slow.kz1 + slow.kz2;
  }
  // Without enough matches the comparisons above would hold even for a patcher that changes
  // nothing.
  EXPECT_GT(total, 100) << "the generator plants occurrences";
}

TEST(PatchGenerated, LastBytesOfAnyValueKeepTheLength) {
  // Whatever the tail holds (a cut sequence, the sequences' first bytes), every
  // byte reaches the output.
  for (int last = 0; last < 256; ++last) {
    // The tail runs from nothing to B without its last byte. With tail 8 and last 0xF1 the input
    // ends in a whole B, so the sweep includes a real replacement at the very end.
    for (size_t tail = 0; tail <= 8; ++tail) {
      Bytes in = Cat({Fill(3), Head(kB, tail)});
      in.push_back(static_cast<uint8_t>(last));
      const naive::Result r = PatchInChunks(in, 4);
      ASSERT_EQ(r.bytes.size(), in.size()) << "last " << last << " tail " << tail;
      ASSERT_EQ(r.bytes, naive::Patch(in).bytes);
    }
  }
}

}  // namespace
