// The console dialogue kit: status lines, the line editor and readers, the
// correction prompts, the instruction viewer, banner and title screen, the file
// prompt and the file viewer. Each program owns one Kit (its DialogContext and its
// texts); the window module lives in textwin.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/textwin.h"
#include "platform/console/console.h"
#include "platform/files/files.h"

namespace kit {

struct DialogContext {
  int16_t StatusRow = 0;
  int16_t DialogState = 0;  // 0 go on; -2 Esc; -3 Esc at a file prompt; -4 leave; 1 retry; n>=1 error position
  int16_t CursorState = 0;
  int16_t PrevCursorState = 0;
  int16_t FileExisted = 0;
};

// The correction prompt's wording: A in the LP, transport, game and queueing
// programs; B in the suite shell and the network program.
enum class Variant { A, B };

struct ProgramTexts {
  std::string name;         // "PLANIKA1", shown in the banner and the title grid
  std::string helpFile;     // "planika1.hlp"
  int bannerIndent;         // blanks before the banner words
  std::string bannerWords;  // " Вы работаете с программой "
  Variant variant;
  // The title screen's line naming the authors.
  std::string authors = " Комплекс программ исследования операций: учебные и инженерные задачи ";
};

extern const ProgramTexts kSuiteTexts;      // SORVATA2
extern const ProgramTexts kLPTexts;         // PLANIKA1
extern const ProgramTexts kTransportTexts;  // VOZILKA
extern const ProgramTexts kGameTexts;       // DUELANT
extern const ProgramTexts kNetworkTexts;    // TRASSET
extern const ProgramTexts kQueueingTexts;   // KVEMORA
extern const ProgramTexts kPlanikaTexts;    // PLANIKA (standalone LP edition)

class Kit {
 public:
  explicit Kit(const ProgramTexts& texts) : texts_(texts) {}
  DialogContext ctx;
  const ProgramTexts& Texts() const { return texts_; }

  // Colours and cursor.
  void SetColors(int fg, int bg);
  void SetFg(int c);
  void SetBg(int c);
  void SetCursorMode(int mode);  // 1 on, 2 off, 3 back to the previous mode

  // Writing at the cursor (UTF-8 text) and ending the line.
  void Put(std::string_view text) { crt::Write(text); }
  void PutLn(std::string_view text = {}) {
    crt::Write(text);
    crt::WriteLn();
  }

  // Status lines.
  void NextStatusLine();
  void ClearLines(int row, int count);
  void SayPressEnter();
  void AskEnter();
  void RetryPrompt();  // by the program's variant
  void FormatError();  // by the program's variant
  void CheckInput();   // variant A: FormatError when DialogState > 0

  // The line editor and readers. EditLine's text is CP866 (what the screen holds);
  // ReadString hands out UTF-8.
  void EditLine(int16_t& items, std::string& text);
  void ReadString(std::string& s);
  void ReadInteger(int16_t& n);
  void ReadReal(double& x);
  void ReadTriple(int16_t& i, int16_t& j, double& a);
  void ReadIntPair(int16_t& a, int16_t& b);

  // Screens.
  void ShowHelp();
  void ShowBanner();
  void TitleScreen();

  // Files. name is UTF-8.
  void FilePrompt(const std::string& name, int mode);
  // The texts of the file viewer's heading and name prompt; a program whose viewer
  // shows only results passes its own.
  struct ViewerTexts {
    std::string title = " - просмотр исходных данных и результатов решения";
    std::string prompt = "   Укажите имя  \"<*>.isx\" или \"<*>.rez\" для просмотра исходных данных";
    std::string prompt2 = " или результатов решения соответственно ";
  };
  void ViewFiles() { ViewFiles(ViewerTexts{}); }
  void ViewFiles(const ViewerTexts& texts);

  // The error path for files that passed the prompt but cannot be read or written,
  // or do not follow their format: the message in the error style on rows 22 and
  // 23, a key to go on on row 24; then the rows are cleared and DialogState is -2 so
  // the directive ends and the program menu comes back.
  void ReportFailure(std::string_view message);
  void ReportFileError(const files::FileError& e) { ReportFailure(e.what()); }

  // Reads keys until one of the given plain keys (or an extended key with the given
  // scan code, written as 0x100 + scan); F1 runs ShowHelp. Returns the key.
  int WaitKeys(std::initializer_list<int> keys);

 private:
  void PaintHelpPage(files::TextReader& f, int& current, int target);
  ProgramTexts texts_;
};

}  // namespace kit
