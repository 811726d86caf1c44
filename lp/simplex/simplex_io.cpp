// Reading the simplex file through the files layer into a reused buffer.
#include "lp/simplex/simplex_io.h"

#include "platform/files/files.h"

namespace simplex::io {

void ReadWholeFile(const std::string& name, std::string& text) { files::ReadWhole(name, text, files::kSimplexFileMax); }

}  // namespace simplex::io
