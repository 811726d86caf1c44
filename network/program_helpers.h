// The network program's own small text helpers, shared by its directives' files.
#pragma once
#include <string>

#include "platform/files/files.h"

namespace network {

inline std::string Num(long n) { return std::to_string(n); }

// <deg>.<min><sec> with 4 decimals in at least `width` characters.
inline std::string Dms(double x, int width) { return files::Fixed(x, width, 4); }

}  // namespace network
