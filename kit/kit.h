// The console dialogue kit: status lines, coloured spans, the line editor and
// readers, the correction prompts, the questions every directive asks (heading,
// base name, number within limits), the instruction viewer, banner and title
// screen, the file prompt and the file viewer. Each program owns one Kit (its
// DialogContext and its texts); the window module lives in textwin.h, the
// directive menu in menu.h.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "kit/textwin.h"
#include "platform/console/console.h"
#include "platform/files/files.h"

namespace kit {

// The values of DialogContext::DialogState. After a number reader a positive
// value is the position of the first character that is not part of the number
// (the format check turns it into kRetry).
enum Outcome : int16_t {
  kGoOn = 0,         // the step succeeded
  kRetry = 1,        // type the value again
  kAbandon = -2,     // Esc: abandon the current directive (in a menu, the program)
  kFileEscape = -3,  // Esc at a file prompt
  kLeave = -4,       // leave the program
};

// The DOS colours and the roles the dialogue gives them.
namespace colour {
constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6, kLightGrey = 7;
constexpr int kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11, kLightRed = 12;
constexpr int kLightMagenta = 13, kYellow = 14, kWhite = 15;
constexpr int kBlink = 16;  // added to a foreground: blinking

struct Pair {
  int fg, bg;
};
constexpr Pair kPrompt{kWhite, kBlue};   // status lines of prompts
constexpr Pair kError{kYellow, kRed};    // error lines
constexpr Pair kHeading{kRed, kGreen};   // directive headings and program menus
constexpr Pair kClear{kBlack, kBlack};   // the area below the status lines
constexpr int kKeyName = kLightMagenta;  // key names in prompts, typed answers
}  // namespace colour

// The working file a primary input is typed into; it takes the data file's name
// once the input is complete.
inline constexpr const char* kWorkingInput = "prom.isx";

// A piece of text in a foreground colour of its own.
struct Span {
  std::string_view text;
  int fg;
};

struct DialogContext {
  int16_t StatusRow = 0;
  int16_t DialogState = kGoOn;  // an Outcome, or an error position after a number reader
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
  void SetColors(colour::Pair p) { SetColors(p.fg, p.bg); }
  void SetFg(int c);
  void SetBg(int c);
  void SetCursorMode(int mode);  // 1 on, 2 off, 3 back to the previous mode

  // Writing at the cursor (UTF-8 text) and ending the line.
  void Put(std::string_view text) { crt::Write(text); }
  void PutLn(std::string_view text = {}) {
    crt::Write(text);
    crt::WriteLn();
  }

  // Coloured text: each span in its colour at the cursor; SayLn ends the line.
  void Say(std::initializer_list<Span> spans);
  void SayLn(std::initializer_list<Span> spans);
  // Pieces in colours c1, c2, c1, ... in turn.
  void Alternate(std::initializer_list<std::string_view> parts, int c1, int c2);

  // Status lines.
  void NextStatusLine();
  void ClearLines(int row, int count);
  void SayPressEnter();
  void AskEnter();
  void RetryPrompt();  // by the program's variant
  void FormatError();  // by the program's variant
  void CheckInput();   // after a number reader: FormatError when DialogState > 0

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
  // A directive's first rows: the banner, then `text` (" Исполняется директива
  // ...") on the next status line in the heading colours, the line ended.
  void DirectiveHeading(std::string_view text);

  // The questions every directive asks. Each returns true when DialogState is
  // kGoOn at its end (the answer stands), false on Esc or a refusal.
  //
  // A base name <*>: the prompt lines on status lines from `row` + 1 in the
  // prompt colours, " и нажмите кл. "Enter": " after the last one, the name typed
  // in the key-name colour; the file name is the base name and `extension`, checked
  // by FilePrompt in `mode`; after a retry the rows `clearRow`.. are cleared and the
  // question comes again.
  struct BaseNameQuestion {
    std::vector<std::string_view> lines = {};
    std::string_view extension = ".isx";
    int mode = 1;
    int16_t row = 5;
    int16_t clearRow = 20, clearCount = 5;
    size_t maxLength = 0;  // the file name cut to this many characters (0: as typed)
    // A check of the program's own before FilePrompt: it returns false to end the
    // question (it reports why and sets DialogState itself).
    std::function<bool(const std::string& name)> accept = {};
    // Where the base name as typed is wanted too (for the results file beside the
    // data file, say); none by default.
    std::string* base = nullptr;
  };
  bool AskBaseName(const BaseNameQuestion& q, std::string& fileName);
  // An `accept` for AskBaseName in a directive that writes its input into the
  // working file `working` before it takes its name: that name itself (in any
  // spelling, "./PROM.ISX" too) is refused with a report, so nothing typed is
  // lost.
  std::function<bool(const std::string&)> RefuseWorkingFile(std::string_view working);
  // The opening of a primary input: the directive 1 heading and the question for
  // the base name of the new file <*>.isx (cut to `maxLength` characters, 0: as
  // typed), the working file's name refused. True when a name stands.
  bool AskPrimaryInputName(std::string& fileName, size_t maxLength = 0);
  // Under a primary input's name question: row 5 cleared in black, row 6 in the
  // prompt colours naming the file the data go into.
  void AnnounceInputFile(std::string_view name);
  // The question at the end of a correction: copy the rest of the existing file
  // unchecked? Rows 22 to 24 in white on red; Y gives kGoOn, N kRetry, Esc
  // kAbandon; then the rows are cleared and the cursor is shown. True on Y.
  bool ConfirmCorrectionEnd();

  // A whole number within limits: `ask` writes the question (rows, colours,
  // label) before each reading, the number is typed in `inputFg`; a malformed
  // number gets the format error of the program's variant, a value outside
  // lo..hi or refused by `check` gets `outside` (the format error by default);
  // after an error the rows clearRow.. are cleared (clearCount 0: none) and the
  // question comes again.
  template <class T>
  struct NumberQuestion {
    std::function<void()> ask = {};
    T lo = 0, hi = 0;
    std::function<bool(T)> check = {};  // besides the limits; none by default
    std::function<void()> outside = {};
    int inputFg = colour::kKeyName;
    int16_t clearRow = 0, clearCount = 0;
    // The foreground set right after the reading, before any message (-1: the
    // input colour stays).
    int afterFg = -1;
    // The rows are cleared after a refusal too; false: only after a malformed
    // number (`outside` clears what it wants itself).
    bool clearAfterOutside = true;
  };
  bool AskInteger(int16_t& value, const NumberQuestion<long>& q);
  bool AskReal(double& value, const NumberQuestion<double>& q);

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
  // scan code, written as Extended(scan)); F1 runs ShowHelp. Returns the key.
  int WaitKeys(std::initializer_list<int> keys);

 private:
  void PaintHelpPage(files::TextReader& f, int& current, int target);
  ProgramTexts texts_;
};

// Keys as one code: a plain key is its byte, an extended key Extended(scan).
constexpr int Extended(int scan) { return 0x100 + scan; }
constexpr bool IsExtended(int code) { return code >= 0x100; }
// Reads one key; an extended key (0 and its scan code) comes back as one code.
int ReadKeyCode();

}  // namespace kit
