// Source values at and beyond the ends of the range of the data files' reals
// (2.9E-39 .. 1.7E+38 in magnitude, both ends included, and 0), written as a user
// writes them, with whether a reader of source values takes them. Every program's
// reader tests run over this one table.
#pragma once

namespace testsupport {

struct RangeValue {
  const char* name;
  const char* text;
  bool taken;
};

inline constexpr RangeValue kRangeValues[] = {
    {"huge", "1E+200", false},
    {"huge_negative", "-1E+200", false},
    {"below_the_smallest", "1E-45", false},
    {"below_the_smallest_negative", "-1E-40", false},
    {"the_largest", "1.7E+38", true},
    {"the_largest_negative", "-1.7E+38", true},
    {"the_smallest", "2.9E-39", true},
    {"the_smallest_negative", "-2.9E-39", true},
    {"zero", "0", true},
    {"zero_in_the_file_form", "0.0000000000E+00", true},
    {"above_the_largest", "1.8E+38", false},
    {"just_above_the_largest", "1.7000000001E+38", false},
    {"just_below_the_smallest", "2.8999999999E-39", false},
    {"too_small_for_any_real", "1E-400", false},
    {"ordinary", "2.5", true},
};

}  // namespace testsupport
