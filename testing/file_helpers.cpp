/*
 * Moves whole files in binary mode, so tests see the line ends that are really on disk, and
 * converts between text and lists of lines.
 */
#include "testing/file_helpers.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/files/files.h"

namespace testsupport {

std::string ReadFile(const std::filesystem::path& name) {
  // A stream that failed to open yields no characters, hence the empty string for a missing file.
  std::ifstream in(files::Resolve(name.string()), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::filesystem::path& name) { return std::filesystem::exists(name); }

std::vector<std::string> ListDir(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // directory_iterator promises no order, so sorting makes lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string Crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      // Just one CR directly before the LF is dropped: "a\r\nb" gives "a" and "b".
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

}  // namespace testsupport
