// The file-name check against the disk and the file viewer.
#include <string>

#include "kit/kit.h"
#include "platform/keyboard/keyboard.h"

namespace kit {

void Kit::FilePrompt(const std::string& name, int mode) {
  ctx.FileExisted = 0;
  const bool exists = files::Exists(name);
  // A name that leads to something other than a regular file (a device, a pipe, a
  // directory), or to nowhere a file can be made, is refused here with the failure
  // the later open would report, before any work is done for it.
  try {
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
    ctx.StatusRow = 19;
    SetColors(14, 4);
    NextStatusLine();
    Put(" Файл \"");
    SetFg(15);
    Put(name);
    SetFg(14);
    if (mode == 1) {
      Put("\" уже существует.");
      ctx.FileExisted = 1;
    } else {
      Put("\" не существует.");
    }
    crt::WriteLn();
    SetColors(15, 1);
    if (mode == 1) {
      NextStatusLine();
      Put("     Возможные операции:");
      NextStatusLine();
      Put(" 1). Подтвердите обновление указанного файла, нажав кл. \"");
      SetFg(13);
      Put("Enter");
      SetFg(15);
      Put("\";");
    }
    NextStatusLine();
    Put(mode == 1 ? " 2)." : "  ");
    Put(" Для исправления ошибки нажмите кл. \"");
    SetFg(13);
    Put("Пробел");
    SetFg(15);
    Put("\", повторите набор ");
    SayPressEnter();
    for (;;) {
      const int k = mode == 1 ? WaitKeys({kbd::kSpace, kbd::kEsc, kbd::kEnter}) : WaitKeys({kbd::kSpace, kbd::kEsc});
      if (k == kbd::kSpace) ctx.DialogState = 1;
      if (k == kbd::kEsc) ctx.DialogState = -3;
      break;
    }
  }
  ClearLines(20, 5);
}

void Kit::ViewFiles(const ViewerTexts& texts) {
  ShowBanner();
  SetColors(4, 2);
  NextStatusLine();
  Put(" Исполняется директива 4" + texts.title);
  std::string name;
  do {
    ctx.StatusRow = 5;
    SetColors(15, 1);
    SetCursorMode(1);
    NextStatusLine();
    Put(texts.prompt);
    NextStatusLine();
    Put(texts.prompt2);
    AskEnter();
    SetFg(13);
    ReadString(name);
    if (ctx.DialogState == 0) FilePrompt(name, 2);
    if (ctx.DialogState != 0) ClearLines(22, 3);
  } while (ctx.DialogState == 1);
  SetCursorMode(2);
  if (ctx.DialogState != 0) return;

  files::TextReader f;
  try {
    f.Open(name, files::kViewedFileMax);
  } catch (const files::FileError& e) {
    ReportFileError(e);
    return;
  }
  ctx.StatusRow = 5;
  SetColors(0, 7);
  NextStatusLine();
  Put("   Показаны значения строк существующего  файла \"");
  SetFg(12);
  Put(name);
  SetFg(0);
  Put("\": ");
  SetColors(14, 1);
  NextStatusLine();
  Put(" NN строк:          Значения строк файла:");

  ctx.DialogState = 1;
  int target = 1, current = 0;
  try {
    while (!f.Eof() && ctx.DialogState != 0 && ctx.DialogState != -2) {
      ctx.StatusRow = 7;
      SetBg(1);
      int last = 15 * (target - 1) - 1;
      if (target < current)
        for (int i = 0; i < 15 * (target - 1) && !f.Eof(); ++i) f.SkipLine();
      current = target;
      while (!f.Eof() && ctx.StatusRow != 22) {
        ++last;
        const std::string line = files::Utf8Prefix(f.ReadLine(), 79);
        SetFg(12);
        NextStatusLine();
        Put("   " + std::to_string(last));
        SetFg(15);
        crt::GotoXY(13, ctx.StatusRow);
        Put(line);
        crt::WriteLn();
      }
      while (ctx.StatusRow < 22) NextStatusLine();
      SetColors(16, 7);
      ctx.StatusRow = 22;
      NextStatusLine();
      if (f.Eof()) Put("   Файл просмотрен до конца.");
      SetColors(15, 4);
      NextStatusLine();
      Put("   Листание: вверх - кл. \"");
      SetFg(14);
      Put("PgUp");
      SetFg(15);
      Put("\";  вниз - \"");
      SetFg(14);
      Put("PgDn");
      SetFg(15);
      Put("\".   Для окончания - кл. \"");
      SetFg(14);
      Put("End");
      SetFg(15);
      Put("\".");
      do {
        const int k = kbd::ReadKey();
        if (k == kbd::kEsc) {
          ctx.DialogState = -2;
        } else if (k == 0) {
          const int scan = kbd::ReadKey();
          if (scan == kbd::kPgDn) {
            if (f.Eof()) {
              f.Open(name, files::kViewedFileMax);
              current = 0;
            }
            target = current + 1;
            ctx.DialogState = 1;
          } else if (scan == kbd::kPgUp && current > 1) {
            target = current - 1;
            f.Open(name, files::kViewedFileMax);
            ctx.DialogState = 1;
          } else if (scan == kbd::kEnd) {
            ctx.DialogState = 0;
          } else if (scan == kbd::kF1) {
            ShowHelp();
            ctx.DialogState = 2;  // an Esc inside the viewer window does not end the directive
          } else {
            ctx.DialogState = 2;
          }
        } else {
          ctx.DialogState = 2;
        }
      } while (ctx.DialogState == 2);
    }
  } catch (const files::FileError& e) {
    ReportFileError(e);
  }
}

}  // namespace kit
