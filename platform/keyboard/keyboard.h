// The keyboard as DOS delivers it: ReadKey returns one byte; an extended key
// returns 0 and then its scan code. Typed Cyrillic arrives as CP866 bytes.
// Keys come from the active backend (terminal, piped input, or a test script);
// keys pushed by another input source (the graphics window) come first.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kbd {

constexpr int kEnter = 13, kEsc = 27, kSpace = 32, kBackspace = 8, kTab = 9;
// Scan codes of the extended keys (they follow a 0).
constexpr int kF1 = 59, kPgUp = 73, kEnd = 79, kPgDn = 81, kIns = 82, kDel = 83;
constexpr int kHome = 71, kUp = 72, kLeft = 75, kRight = 77, kDown = 80;

// Thrown by ReadKey when the key source has ended (piped input at its end, a test
// script used up). The program's main ends cleanly on it with exit status 3.
struct InputEnded : std::runtime_error {
  InputEnded() : std::runtime_error("input ended") {}
};

// Thrown to end the whole process from inside a program (graphics that cannot be
// started, the LP solver's capacity end). The program's main returns `code` after
// restoring the terminal and removing temporary files.
struct ProgramExit {
  int code = 0;
};

// A source of keys and the display of the screen. The backend draws page 0 of
// the console when the program blocks for a key, polls, or waits.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual int ReadKey() = 0;       // blocks; throws InputEnded at the end of input
  virtual bool KeyPressed() = 0;   // a key is waiting (typed ahead)
  virtual void Delay(int ms) = 0;  // waits, showing the screen
  virtual void Refresh() {}        // show page 0 now if anything changed
  // True when the key source has ended for good, so that ReadKey would throw
  // InputEnded. It never waits; it may take in what the input already holds.
  virtual bool AtEnd() { return false; }
  // True when the source takes in nothing more: the keys it still holds (if any)
  // are all it will ever give. A source whose keys never count as waiting (piped
  // input) is then a source from which no waiting key can come.
  virtual bool SourceEnded() { return AtEnd(); }
};

void SetBackend(Backend* b);  // not owned; nullptr gives a backend with no keys
Backend* CurrentBackend();

int ReadKey();
bool KeyPressed();
// No key will ever come: nothing pushed and the backend at its end. A loop that
// polls KeyPressed asks it, so that the end of the input ends the loop as it ends
// a blocking read (by throwing InputEnded).
bool InputAtEnd();
// The key source takes in nothing more (the keys it holds may still be read): a
// loop that waits for KeyPressed stops waiting then, as no key will ever wait.
bool SourceEnded();
void Delay(int ms);
void Refresh();

// Keys fed by another input source (the graphics window). They are read before
// the backend's keys and count as waiting.
void PushKey(int code);
void PushKeys(std::string_view codes);
void ClearPushed();

// Called by a backend at least every ~20 ms while it waits for a key or in Delay,
// so another input source (the graphics window) can pump its events and PushKey.
void SetIdleHook(std::function<void()> hook);
void RunIdle();

// Time of day for the animation clock; a test backend may stand it still.
using TimeSource = std::function<std::chrono::steady_clock::time_point()>;
void SetTimeSource(TimeSource t);  // empty: the steady clock
std::chrono::steady_clock::time_point Now();

// --- decoding terminal bytes -----------------------------------------------------
// Turns the bytes a terminal sends into DOS key codes: escape sequences for F1,
// PgUp, PgDn, End, Ins, Del, Home and the arrows in their usual spellings, CR and LF
// as Enter, DEL and BS as Backspace, UTF-8 Cyrillic as CP866. A lone Esc is told
// from the start of a sequence by time: Feed the bytes, then call Flush when no
// more bytes came within the escape delay.
class KeyDecoder {
 public:
  void Feed(uint8_t byte);
  void Flush();  // a pending lone Esc (or broken sequence) is given as keys
  bool Pending() const { return !buf_.empty(); }
  bool HasKeys() const { return !out_.empty(); }
  int Pop();                 // next DOS key byte
  std::vector<int> Drain();  // all decoded so far
 private:
  void TryDecode();
  void Emit(int code) { out_.push_back(code); }
  std::string buf_;
  std::deque<int> out_;
  bool lastWasCr_ = false;
};

// --- the scripted backend for tests ---------------------------------------------
// A queue of keys and checks. Keys are either typed ahead (KeyPressed sees them) or
// given only when the program blocks in ReadKey. A check runs when ReadKey reaches
// it, so a test can look at the screen at that moment. When the script is used up,
// ReadKey throws InputEnded.
class ScriptBackend : public Backend {
 public:
  // Keys are written as text: plain characters are themselves; the tokens
  // {Enter} {Esc} {Sp} {BS} {Tab} {F1} {PgUp} {PgDn} {End} {Ins} {Del} stand for keys
  // (extended ones become 0 + scan code). Cyrillic UTF-8 becomes CP866.
  ScriptBackend& Keys(std::string_view script);       // given when the program blocks
  ScriptBackend& TypeAhead(std::string_view script);  // visible to KeyPressed
  ScriptBackend& Check(std::function<void()> fn);
  ScriptBackend& RawKey(int code, bool typedAhead = false);

  int ReadKey() override;
  bool KeyPressed() override;
  // No keys left; the checks that remain run first, as ReadKey would run them
  // before it throws.
  bool AtEnd() override;
  void Delay(int ms) override { delayed_ms += ms; }
  bool Done() const { return items_.empty(); }
  size_t Remaining() const { return items_.size(); }
  long delayed_ms = 0;
  int reads = 0;  // ReadKey calls that returned a key

  static std::vector<int> Parse(std::string_view script);

 private:
  struct Item {
    int key = -1;  // -1: a check
    bool typedAhead = false;
    std::function<void()> check;
  };
  std::deque<Item> items_;
};

// Sets a ScriptBackend as the backend for one scope (tests).
class ScopedBackend {
 public:
  explicit ScopedBackend(Backend* b) : prev_(CurrentBackend()) { SetBackend(b); }
  ~ScopedBackend() { SetBackend(prev_); }

 private:
  Backend* prev_;
};

}  // namespace kbd
