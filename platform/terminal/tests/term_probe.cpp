// A small program run by the terminal tests: it shows a line, then reads keys and
// appends each DOS code to the file named by PROBE_LOG. Some keys act:
//   q  return normally          e  end through kbd::ProgramExit{5}
//   x  throw an error           t  create a registered temporary file probe.tmp
//   c  write COLOR in blinking yellow on blue, h hide the cursor
//   g  write GREY in white on light grey and DARK in dark grey on black
// It works in PROBE_DIR when that is set.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/console/console.h"
#include "platform/files/files.h"
#include "platform/keyboard/keyboard.h"
#include "platform/terminal/terminal.h"

int main() {
  if (const char* dir = std::getenv("PROBE_DIR")) {
    if (chdir(dir) != 0) return 99;
  }
  const char* logName = std::getenv("PROBE_LOG");
  std::unique_ptr<files::TempFile> temp;
  return term::RunProgram([&] {
    crt::Reset();
    crt::TextAttr = 0x07;
    crt::WriteLn("PROBE READY");
    for (;;) {
      const int k = kbd::ReadKey();
      if (logName) {
        if (FILE* f = std::fopen(logName, "a")) {
          std::fprintf(f, "%d\n", k);
          std::fclose(f);
        }
      }
      switch (k) {
        case 'q':
          return;
        case 'e':
          throw kbd::ProgramExit{5};
        case 'x':
          throw std::runtime_error("probe failure");
        case 't':
          temp = std::make_unique<files::TempFile>("probe.tmp");
          crt::Write("TEMP ");
          break;
        case 'c':
          crt::TextAttr = 0x9E;
          crt::Write("COLOR");
          crt::TextAttr = 0x07;
          crt::Write(" ");
          break;
        case 'g':
          crt::TextAttr = 0x7F;
          crt::Write("GREY");
          crt::TextAttr = 0x08;
          crt::Write("DARK");
          crt::TextAttr = 0x07;
          crt::Write(" ");
          break;
        case 'h':
          crt::SetCursorShape(0x20, 7);
          crt::Write("HIDDEN ");
          break;
        default:
          break;
      }
    }
  });
}
