// The example database of the network tests: nodes 2 and 1 and one line between
// them, as the program writes it (CR LF line ends).
#pragma once

namespace nettest {

inline constexpr const char* kExample =
    "2\r\n"
    "2   55.4530   37.3700    4\r\n"
    "1   59.5700   30.1900    0\r\n"
    "\r\n"
    "1\r\n"
    "1     1     2     0\r\n"
    "2     7   3    5  12 \r\n";

}  // namespace nettest
