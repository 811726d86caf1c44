// The file-name check against the disk and the file viewer.
#include <string>

#include "kit/kit.h"
#include "platform/keyboard/keyboard.h"

namespace kit {

// Mode 1 is a name to write, mode 2 a name to read. The answer goes back through ctx.DialogState:
// Space sets kRetry, Esc sets kFileEscape, and Enter, accepted only in mode 1, leaves it as it
// was, which lets the overwrite go on. When there is no question to ask, DialogState is not
// changed either.
void Kit::FilePrompt(const std::string& name, int mode) {
  ctx.FileExisted = 0;
  const bool exists = files::Exists(name);
  // A name that leads to something other than a regular file (a device, a pipe, a
  // directory), or to nowhere a file can be made, is refused here with the failure
  // the later open would report, before any work is done for it.
  try {
    // A missing file to read is passed over here, because it gets the retry question below; a file
    // to write is checked whether or not it exists.
    if (mode == 1)
      files::CheckWritable(name);
    else if (exists)
      files::CheckReadable(name);
  } catch (const files::FileError& e) {
    ClearLines(20, 5);
    ReportFileError(e);
    return;
  }
  if ((mode == 1 && exists) || (mode == 2 && !exists)) {
    // NextStatusLine steps before it writes, so the text starts at row 20. Mode 1 fills rows 20 to
    // 24 and mode 2 rows 20 to 22; ClearLines(20, 5) removes either.
    ctx.StatusRow = 19;
    SetColors(colour::kError);
    NextStatusLine();
    SayLn({{" Файл \"", colour::kYellow},
           {name, colour::kWhite},
           {mode == 1 ? "\" уже существует." : "\" не существует.", colour::kYellow}});
    // Set before the answer is known, so it stays 1 even if the user then declines the overwrite;
    // the next call resets it.
    if (mode == 1) ctx.FileExisted = 1;
    SetColors(colour::kPrompt);
    if (mode == 1) {
      NextStatusLine();
      Put("     Возможные операции:");
      NextStatusLine();
      Alternate({" 1). Подтвердите обновление указанного файла, нажав кл. \"", "Enter", "\";"}, colour::kWhite,
                colour::kKeyName);
    }
    NextStatusLine();
    Alternate({mode == 1 ? " 2). Для исправления ошибки нажмите кл. \"" : "   Для исправления ошибки нажмите кл. \"",
               "Пробел", "\", повторите набор "},
              colour::kWhite, colour::kKeyName);
    SayPressEnter();
    const int key = mode == 1 ? WaitKeys({kbd::kSpace, kbd::kEsc, kbd::kEnter}) : WaitKeys({kbd::kSpace, kbd::kEsc});
    if (key == kbd::kSpace) ctx.DialogState = kRetry;
    if (key == kbd::kEsc) ctx.DialogState = kFileEscape;
  }
  ClearLines(20, 5);
}

void Kit::ViewFiles(const ViewerTexts& texts) {
  DirectiveHeading(" Исполняется директива 4" + texts.title);
  std::string name;
  const bool named = AskBaseName(
      {.lines = {texts.prompt, texts.prompt2}, .extension = "", .mode = 2, .clearRow = 22, .clearCount = 3}, name);
  SetCursorMode(2);
  if (!named) return;

  files::TextReader f;
  try {
    f.Open(name, files::kViewedFileMax);
  } catch (const files::FileError& e) {
    ReportFileError(e);
    return;
  }
  ctx.StatusRow = 5;
  SetColors(colour::kBlack, colour::kLightGrey);
  NextStatusLine();
  Say({{"   Показаны значения строк существующего  файла \"", colour::kBlack},
       {name, colour::kLightRed},
       {"\": ", colour::kBlack}});
  SetColors(colour::kYellow, colour::kBlue);
  NextStatusLine();
  Put(" NN строк:          Значения строк файла:");

  // DialogState while the viewer runs: kRetry shows the target page, kGoOn (End)
  // and kAbandon (Esc) end it, kKeep waits for another key.
  constexpr int16_t kKeep = 2;
  ctx.DialogState = kRetry;
  int target = 1, current = 0;
  try {
    // Showing the last page leaves the reader at its end, which would stop this loop, but the key
    // loop below reopens the file before it asks for another page.
    while (!f.Eof() && ctx.DialogState != kGoOn && ctx.DialogState != kAbandon) {
      ctx.StatusRow = 7;
      SetBg(colour::kBlue);
      // Lines are numbered from 0 and last is stepped before use: page 2 starts from 15 * 1 - 1 =
      // 14, so its first line shows 15.
      int last = 15 * (target - 1) - 1;
      // Going forward, the reader already stands at the target page. Going back, the file was just
      // reopened, so the earlier pages are skipped: from page 3 to page 2, 15 lines.
      if (target < current)
        for (int i = 0; i < 15 * (target - 1) && !f.Eof(); ++i) f.SkipLine();
      current = target;
      // Rows 8 to 22 hold 15 lines, the page length the arithmetic above relies on.
      while (!f.Eof() && ctx.StatusRow != 22) {
        ++last;
        const std::string line = files::Utf8Prefix(f.ReadLine(), 79);
        SetFg(colour::kLightRed);
        NextStatusLine();
        Put("   " + files::Int(last));
        SetFg(colour::kWhite);
        crt::GotoXY(13, ctx.StatusRow);
        PutLn(line);
      }
      while (ctx.StatusRow < 22) NextStatusLine();
      SetColors(colour::kBlack + colour::kBlink, colour::kLightGrey);
      ctx.StatusRow = 22;
      NextStatusLine();
      if (f.Eof()) Put("   Файл просмотрен до конца.");
      SetColors(colour::kWhite, colour::kRed);
      NextStatusLine();
      Alternate({"   Листание: вверх - кл. \"", "PgUp", "\";  вниз - \"", "PgDn", "\".   Для окончания - кл. \"", "End",
                 "\"."},
                colour::kWhite, colour::kYellow);
      do {
        const int key = ReadKeyCode();
        if (key == kbd::kEsc) {
          ctx.DialogState = kAbandon;
        } else if (key == Extended(kbd::kPgDn)) {
          // PgDn on the last page goes round to page 1: current = 0 makes target 1, which is not
          // below current, so nothing is skipped.
          if (f.Eof()) {
            f.Open(name, files::kViewedFileMax);
            current = 0;
          }
          target = current + 1;
          ctx.DialogState = kRetry;
        } else if (key == Extended(kbd::kPgUp) && current > 1) {
          target = current - 1;
          f.Open(name, files::kViewedFileMax);
          ctx.DialogState = kRetry;
        } else if (key == Extended(kbd::kEnd)) {
          ctx.DialogState = kGoOn;
        } else if (key == Extended(kbd::kF1)) {
          ShowHelp();
          ctx.DialogState = kKeep;  // an Esc inside the viewer window does not end the directive
        } else {
          ctx.DialogState = kKeep;
        }
      } while (ctx.DialogState == kKeep);
    }
  } catch (const files::FileError& e) {
    ReportFileError(e);
  }
}

}  // namespace kit
