// The tool's dialogue and its files. Files are named, read and written through the
// files layer (platform/files); both phases stream through large buffers.
#include "patchtool/fixora.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "patchtool/patcher.h"
#include "platform/files/files.h"

namespace patchtool {
namespace {

constexpr size_t kBufferBytes = 1 << 20;

// --- messages -------------------------------------------------------------------

std::string Reason(int err) {
  switch (err) {
    case ENOSPC:
      return "нет места на диске";
    case EDQUOT:
      return "превышена квота диска";
    case EACCES:
    case EPERM:
      return "нет доступа";
    case EISDIR:
      return "это каталог";
    case EROFS:
      return "диск доступен только для чтения";
    case ENOENT:
      return "файл не найден";
    case EFBIG:
      return "файл слишком велик";
    case EIO:
      return "ошибка ввода-вывода";
    case EMFILE:
    case ENFILE:
      return "слишком много открытых файлов";
    default:
      return "код ошибки " + std::to_string(err);
  }
}

void CommonEnding(std::istream& keyboard, std::ostream& out) {
  out << "\n";
  out << "Исполнение программы будет прервано.\n";
  out << "Нажмите кл. ENTER.\n";
  out.flush();
  std::string line;
  std::getline(keyboard, line);
}

void Instruction(std::ostream& out) {
  out << "   Программа FIXORA предназначена для замены "
      << "байта \"37\" на \"FF\" "
      << "\n";
  out << "в последовательностях \"F7 D0 F7 D2 B9 37 00 F7 F1\""
      << "и \"8B C2 B7 37 F6 F7\","
      << "\n";
  out << "образующихся после компиляции "
      << " в исполняемых файлах типа <*.EXE>."
      << "\n";
  out << "   Для запуска программы задать в качестве параметра "
      << "имя корректируемого файла."
      << "\n";
  out << "   Результатом исполнения программы будет образование "
      << "откорректированного файла"
      << "\n";
  out << "с именем <*.FXR>."
      << "\n";
}

// An input/output failure on a working file.
struct IoFailure {
  std::string message;
};

// The files layer's message on a failure, with the reason the system gave.
IoFailure Explained(const files::FileError& e) {
  std::string message = e.what();
  if (!message.empty() && message.back() == '.') message.pop_back();
  return IoFailure{message + ": " + Reason(e.err) + "."};
}

// --- files ----------------------------------------------------------------------

// A working file is made afresh; a pipe, a device or a socket by its name is the
// user's and is refused.
void CreateWorkingFile(files::ByteWriter& file, const std::string& name) {
  if (files::KindOf(name) == files::EntryKind::Other)
    throw IoFailure{"Не удалось создать файл \"" + name + "\": это не обычный файл."};
  file.CreateFresh(name);
}

// The patch phase: the copy read back through the window into the working file.
Counts PatchFile(files::ByteReader& from, files::ByteWriter& to) {
  Counts counts;
  std::vector<uint8_t> buf(kBufferBytes);
  size_t held = 0;  // undecided bytes kept at the front of buf
  for (;;) {
    const size_t n = from.Read(buf.data() + held, buf.size() - held);
    const bool atEnd = n == 0;
    const size_t have = held + n;
    const size_t done = PatchSpan(buf.data(), have, atEnd, counts);
    to.Write(buf.data(), done);
    held = have - done;
    if (atEnd) return counts;
    std::memmove(buf.data(), buf.data() + done, held);
  }
}

// The working files made so far, removed when the run fails.
class WorkingFiles {
 public:
  void Made(const std::string& name) { names_.push_back(name); }
  void Forget(const std::string& name) { std::erase(names_, name); }
  void RemoveAll() {
    for (const auto& n : names_) {
      try {
        files::Remove(n);
      } catch (const files::FileError&) {
        // The run has failed already; a working file that stays is named by nothing more.
      }
    }
    names_.clear();
  }

 private:
  std::vector<std::string> names_;
};

}  // namespace

std::string BaseName(std::string_view parameter) {
  const size_t slash = parameter.rfind('/');
  const std::string_view leaf = slash == std::string_view::npos ? parameter : parameter.substr(slash + 1);
  const size_t dot = leaf.find('.');
  if (dot == std::string_view::npos) return {};
  return files::Utf8Prefix(leaf.substr(0, dot), 8);
}

namespace {

// The file a name means; nothing, with the reason written, when several files
// answer the name, told apart by letter case only.
std::optional<std::string> Resolved(const std::string& name, std::ostream& out) {
  try {
    return files::Resolve(name);
  } catch (const files::FileError& e) {
    out << e.what();
    return std::nullopt;
  }
}

}  // namespace

int RunFixora(const std::vector<std::string>& parameters, std::istream& keyboard, std::ostream& out) {
  const size_t k = parameters.size();
  if (k == 0) {
    Instruction(out);
    CommonEnding(keyboard, out);
    return kExitUsage;
  }
  out << "Исполняется программа FIXORA.\n\n";
  if (k > 1) {
    out << "Количество параметров (K=" << k << ") задано неправильно.\n";
    out << "Для ознакомления с инструкцией исполните программу "
        << "без параметров.\n";
    CommonEnding(keyboard, out);
    return kExitUsage;
  }

  const std::string& parameter = parameters[0];
  // Only a regular file (or a link to one) is an executable to correct.
  files::ByteReader input;
  const std::optional<std::string> inputPath = Resolved(parameter, out);
  if (!inputPath) {
    CommonEnding(keyboard, out);
    return kExitFailed;
  }
  if (!input.Open(*inputPath)) {
    out << "Указанный файл \"" << parameter << "\" не найден.";
    CommonEnding(keyboard, out);
    return kExitFailed;
  }
  if (input.Size() > static_cast<uint64_t>(kMaxInputBytes)) {
    out << "Указанный файл \"" << parameter << "\" слишком велик для исполняемого файла (больше "
        << kMaxInputBytes / (1024 * 1024) << " Мбайт).";
    CommonEnding(keyboard, out);
    return kExitFailed;
  }

  const std::string base = BaseName(parameter);
  if (base.empty()) {
    const size_t slash = parameter.rfind('/');
    const std::string leaf = slash == std::string::npos ? parameter : parameter.substr(slash + 1);
    if (leaf.find('.') == std::string::npos)
      out << "В имени файла \"" << parameter << "\" нет точки: имя результата <*.FXR> образовать нельзя.";
    else
      out << "В имени файла \"" << parameter << "\" нет имени до точки: имя результата <*.FXR> образовать нельзя.";
    CommonEnding(keyboard, out);
    return kExitFailed;
  }

  const std::optional<std::string> fxr = Resolved(base + ".fxr", out);
  const std::optional<std::string> prm = fxr ? Resolved(base + ".prm", out) : std::nullopt;
  if (!fxr || !prm) {
    CommonEnding(keyboard, out);
    return kExitFailed;
  }
  const std::string& fxrName = *fxr;
  const std::string& prmName = *prm;
  // The copy phase would write over the input itself.
  if (input.Is(fxrName) || input.Is(prmName)) {
    out << "Файл \"" << parameter << "\" совпадает с рабочим файлом программы <" << base << ".FXR> или <" << base
        << ".PRM>: задайте файл с другим именем.";
    CommonEnding(keyboard, out);
    return kExitFailed;
  }

  // <base>.prm is only ever the tool's working file, made and renamed within one
  // run: anything by that name already there is the user's, and is not deleted.
  if (files::KindOf(prmName) != files::EntryKind::None) {
    out << "Файл \"" << prmName << "\" уже есть; это имя временного файла программы - переименуйте файл.";
    CommonEnding(keyboard, out);
    return kExitFailed;
  }

  WorkingFiles made;
  Counts counts;
  try {
    try {
      {
        files::ByteWriter fxr;
        CreateWorkingFile(fxr, fxrName);
        made.Made(fxrName);
        fxr.CopyFrom(input, kMaxInputBytes);
        fxr.Close();
      }
      {
        files::ByteReader copy;
        if (!copy.Open(fxrName))
          throw IoFailure{"Не удалось открыть файл \"" + fxrName + "\": " + Reason(copy.OpenError()) + "."};
        files::ByteWriter prm;
        CreateWorkingFile(prm, prmName);
        made.Made(prmName);
        counts = PatchFile(copy, prm);
        prm.Close();
      }
      files::Remove(fxrName);
      made.Forget(fxrName);
      files::Rename(prmName, fxrName);
    } catch (const files::FileError& e) {
      throw Explained(e);
    }
  } catch (const IoFailure& f) {
    made.RemoveAll();
    out << f.message << "\n";
    out << "Исполнение программы будет прервано.\n";
    out.flush();
    return kExitFailed;
  }

  out << "Исполнение программы FIXORA завершено.\n";
  out << "Количества произведенных замен - KZ1=" << counts.kz1 << " и KZ2=" << counts.kz2 << ".\n";
  out.flush();
  return kExitOk;
}

}  // namespace patchtool
