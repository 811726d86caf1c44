// Printing a text through the system's print command (lp, or lpr when there is
// no lp), started directly (no shell) and fed on its standard input.
#pragma once
#include <string>

namespace lp {

// Prints the text; returns "" on success or a Russian message saying what failed.
std::string PrintText(const std::string& text);

}  // namespace lp
