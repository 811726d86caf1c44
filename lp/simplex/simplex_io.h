// The simplex file read whole into memory (once per solve, and by the cut pass):
// one open, one read into a reused buffer. Names are resolved by the files layer.
#pragma once
#include <string>

namespace simplex::io {

// Replaces `text` with the whole content of the file; files::FileError on failure.
void ReadWholeFile(const std::string& name, std::string& text);

}  // namespace simplex::io
