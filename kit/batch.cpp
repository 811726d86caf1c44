// The batch front-end: outcome lines and messages as plain text.
#include "kit/batch.h"

#include "platform/files/files.h"

namespace kit {

// Only spaces are cut. The result is a view into text and is valid only as long as that storage.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void Batch::Line(std::string_view text) { out_ << Trimmed(text) << '\n'; }

void Batch::Line(std::initializer_list<Span> spans) {
  std::string text;
  // Spans are joined before trimming, so blanks between them survive.
  for (const Span& s : spans) text += s.text;
  Line(text);
}

int Batch::Refuse(std::string_view message) {
  // Flushed first so that outcome lines already written come out ahead of the message when both
  // streams share a terminal.
  out_.flush();
  err_ << program_ << ": " << Trimmed(message) << '\n';
  err_.flush();
  return kRefused;
}

std::string Batch::ReadableFileRefusal(const std::string& name) {
  try {
    // A name that several files answer (in letter case only) is refused here too.
    if (!files::Exists(name)) return "Файл \"" + name + "\" не существует.";
    files::CheckReadable(name);
  } catch (const files::FileError& e) {
    return e.what();
  }
  return {};
}

}  // namespace kit
