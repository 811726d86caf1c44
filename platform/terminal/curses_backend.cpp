// The full-screen terminal. Page 0 of the console is drawn with ncurses only when
// the program waits for a key, polls for one (at most every kPollMs) or delays;
// keys are read as raw bytes from standard input and decoded by kbd::KeyDecoder,
// so the terminal and a pipe go through the same decoder.
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <deque>
#include <string>

#include "platform/console/console.h"
#include "platform/console/cp866.h"
#include "platform/terminal/backends.h"

namespace term {
namespace {

using Clock = std::chrono::steady_clock;

volatile sig_atomic_t g_winch = 0;
extern "C" void OnWinch(int) { g_winch = 1; }

constexpr int kAnsi[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                          COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

std::string Cap(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

}  // namespace

int AnsiColor(int dosColor) { return kAnsi[dosColor & 7]; }

void UseUtf8Locale() {
  // Only the character type comes from the environment: numbers are written and
  // read with a point in every file and on every screen, whatever the user's
  // locale (a comma-decimal one would turn 1.5 into 1,5 in the C library).
  std::setlocale(LC_ALL, "C");
  std::setlocale(LC_CTYPE, "");
  const char* cs = nl_langinfo(CODESET);
  if (cs && std::strcmp(cs, "UTF-8") == 0) return;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (std::setlocale(LC_CTYPE, name)) return;
}

std::string TooSmallMessage(int cols, int rows) {
  return "Увеличьте окно терминала до 80 x 25 (сейчас " + std::to_string(cols) + " x " + std::to_string(rows) + ")";
}

struct CursesBackend::State {
  bool started = false;
  SCREEN* screen = nullptr;
  FILE* out = nullptr;
  bool ownOut = false;
  int outFd = STDOUT_FILENO;
  termios saved{};
  bool colors = false;
  bool sixteen = false;  // bright foregrounds as colours 8-15, not bold
  std::array<bool, 129> pairReady{};

  kbd::KeyDecoder decoder;
  // Keys typed before the terminal became too small, kept while it is: they were
  // typed at a screen the user saw. They come before the decoder's keys.
  std::deque<int> kept;
  bool eof = false;
  bool waiting = false;  // inside ReadKey: KeyPressed reports only pushed keys
  Clock::time_point lastByte{};
  Clock::time_point lastPoll{};

  // What the terminal shows now, to skip redrawing an unchanged screen.
  std::array<uint8_t, crt::kRows * crt::kCols * 2> shown{};
  bool shownValid = false;
  int shownCursorX = -1, shownCursorY = -1;
  bool shownCursorOn = false;

  // The colour pair of a foreground and a background. With 16 colours the 128
  // combinations take pairs 1-128. With 8 colours a terminal offers 64 pairs as a
  // rule, pair 0 among them, which init_pair cannot set; all 64 combinations are
  // needed, so pair 0 is made black on black (see Start) and the others are 1-63.
  short Pair(int fg, int bg) {
    const int index = sixteen ? bg * 16 + fg + 1 : bg * 8 + (fg & 7);
    if (index == 0 || index >= COLOR_PAIRS) return 0;
    if (!pairReady[index]) {
      const int f = sixteen ? AnsiColor(fg) + (fg >= 8 ? 8 : 0) : AnsiColor(fg);
      init_pair(static_cast<short>(index), static_cast<short>(f), static_cast<short>(AnsiColor(bg)));
      pairReady[index] = true;
    }
    return static_cast<short>(index);
  }

  bool TooSmall() const { return LINES < crt::kRows || COLS < crt::kCols; }

  void ApplyResize() {
    g_winch = 0;
    winsize ws{};
    if (ioctl(outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resizeterm(ws.ws_row, ws.ws_col);
    clearok(curscr, TRUE);
    shownValid = false;
  }

  // Reads what standard input holds, waiting up to timeoutMs; gives a pending lone
  // Esc once no more bytes came within the escape delay.
  void Pump(int timeoutMs) {
    if (decoder.Pending()) {
      const auto left =
          kEscDelayMs - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastByte).count();
      timeoutMs = std::max(0, std::min<int>(timeoutMs, static_cast<int>(left)));
    }
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const int ready = eof ? 0 : poll(&p, 1, timeoutMs);
    if (ready > 0) {
      unsigned char buf[256];
      const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        for (ssize_t i = 0; i < n; ++i) decoder.Feed(buf[i]);
        lastByte = Clock::now();
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        eof = true;  // the terminal went away
      }
    } else if (eof && timeoutMs > 0) {
      poll(nullptr, 0, timeoutMs);
    }
    if (decoder.Pending() && Clock::now() - lastByte >= std::chrono::milliseconds(kEscDelayMs)) decoder.Flush();
    if (g_winch) ApplyResize();
  }

  void ShowTooSmall() {
    attrset(colors ? COLOR_PAIR(Pair(7, 0)) : A_NORMAL);
    erase();
    // Cut to the width, so that it stays one line.
    const std::string msg = TooSmallMessage(COLS, LINES);
    size_t end = 0;
    for (int n = 0; end < msg.size() && n < COLS - 1; ++n) cp866::DecodeUtf8(msg, end);
    mvaddnstr(0, 0, msg.c_str(), static_cast<int>(end));
    curs_set(0);
    refresh();
    shownValid = false;
  }

  bool HasKeys() const { return !kept.empty() || decoder.HasKeys(); }
  int PopKey() {
    if (kept.empty()) return decoder.Pop();
    const int k = kept.front();
    kept.pop_front();
    return k;
  }

  // Blocks while the terminal is too small, showing the request to enlarge it.
  // What is typed meanwhile is read and dropped: the program's screen cannot be
  // seen, so those keys must not act on it once it is shown again (Ctrl-C is a
  // signal, not a key, and still ends the run).
  void WaitForSize() {
    for (int k : decoder.Drain()) kept.push_back(k);
    while (TooSmall()) {
      ShowTooSmall();
      const int cols = COLS, lines = LINES;
      while (cols == COLS && lines == LINES) {
        Pump(kIdleMs);  // takes the resize when it comes
        decoder.Drain();
        kbd::RunIdle();
        if (eof) throw kbd::InputEnded();
      }
      // A sequence begun before the window grew (an Esc, the start of F1) goes
      // too, rather than coming out later as stray keys.
      while (!TooSmall() && decoder.Pending() && !eof) Pump(kEscDelayMs);
      decoder.Drain();
    }
  }

  void Render() {
    if (g_winch) ApplyResize();
    if (TooSmall()) WaitForSize();
    const uint8_t* page = crt::Page(0);
    const bool cursorOn = crt::CursorVisible();
    const int cx = crt::WindMinX() + crt::WhereX() - 2;
    const int cy = crt::WindMinY() + crt::WhereY() - 2;
    bool changed = !shownValid;
    for (int r = 0; r < crt::kRows; ++r) {
      for (int c = 0; c < crt::kCols; ++c) {
        const uint8_t ch = page[r * 160 + c * 2], attr = page[r * 160 + c * 2 + 1];
        uint8_t* was = &shown[(r * crt::kCols + c) * 2];
        if (shownValid && was[0] == ch && was[1] == attr) continue;
        was[0] = ch;
        was[1] = attr;
        changed = true;
        wchar_t wc[2] = {static_cast<wchar_t>(cp866::ToUnicode(ch)), 0};
        if (wcwidth(wc[0]) != 1) wc[0] = L'?';
        const int fg = attr & 0x0F, bg = (attr >> 4) & 7;
        attr_t a = (attr & 0x80) ? A_BLINK : A_NORMAL;
        short pair = 0;
        if (colors) {
          pair = Pair(fg, bg);
          if (!sixteen && fg >= 8) a |= A_BOLD;
        } else {
          if (fg >= 8) a |= A_BOLD;
          if (bg != 0) a |= A_REVERSE;
        }
        cchar_t cell;
        setcchar(&cell, wc, a, pair, nullptr);
        mvadd_wch(r, c, &cell);
      }
    }
    if (!changed && cursorOn == shownCursorOn && cx == shownCursorX && cy == shownCursorY) return;
    if (!shownValid) {
      // Anything right of or below the 80 x 25 screen stays blank.
      attrset(A_NORMAL);
      for (int r = 0; r < LINES; ++r) {
        if (r < crt::kRows) {
          if (COLS > crt::kCols) mvhline(r, crt::kCols, ' ', COLS - crt::kCols);
        } else {
          mvhline(r, 0, ' ', COLS);
        }
      }
    }
    if (changed) {
      // Every row of the screen is written out anew, never moved: left to itself
      // ncurses would shift matching rows with the terminal's scroll or insert-line
      // requests and then skip the cells they should bring along, and a terminal
      // that does not carry those requests out (or does them otherwise) keeps stale
      // cells, such as a missing closing "." of a line that matched a line above.
      wredrawln(stdscr, 0, crt::kRows);
    }
    shownValid = true;
    shownCursorOn = cursorOn;
    shownCursorX = cx;
    shownCursorY = cy;
    curs_set(cursorOn ? 1 : 0);
    move(std::clamp(cy, 0, crt::kRows - 1), std::clamp(cx, 0, crt::kCols - 1));
    refresh();
  }

  // The pushed keys of another input source, looked at while we wait.
  bool PushedWaiting() {
    waiting = true;
    const bool any = kbd::KeyPressed();
    waiting = false;
    return any;
  }
};

CursesBackend::CursesBackend() : s_(std::make_unique<State>()) {}
CursesBackend::~CursesBackend() { Stop(); }

bool CursesBackend::Start() {
  State& s = *s_;
  UseUtf8Locale();
  tcgetattr(STDIN_FILENO, &s.saved);
  // Our own resize handler, installed first, so ncurses leaves SIGWINCH to us.
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnWinch;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGWINCH, &sa, nullptr);

  if (isatty(STDOUT_FILENO)) {
    s.out = stdout;
  } else {
    s.out = std::fopen("/dev/tty", "w");
    if (s.out == nullptr) {
      std::fprintf(stderr, "Терминал недоступен: %s\n", std::strerror(errno));
      return false;
    }
    s.ownOut = true;
  }
  s.outFd = fileno(s.out);
  s.screen = newterm(nullptr, s.out, stdin);
  if (s.screen == nullptr) {
    const char* t = std::getenv("TERM");
    std::fprintf(stderr, "Терминал \"%s\" не поддерживается.\n", t ? t : "");
    if (s.ownOut) std::fclose(s.out);
    s.out = nullptr;
    return false;
  }
  s.started = true;
  cbreak();  // signals stay on: Ctrl-C is SIGINT
  noecho();
  nonl();
  meta(stdscr, TRUE);
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  typeahead(-1);
  leaveok(stdscr, FALSE);
  if (has_colors()) {
    start_color();
    s.colors = true;
    s.sixteen = COLORS >= 16 && COLOR_PAIRS > 128;
    if (!s.sixteen) assume_default_colors(COLOR_BLACK, COLOR_BLACK);
  }
  const std::string restore = Cap("sgr0") + Cap("cnorm") + Cap("rmcup");
  SetSignalRestore(restore, s.outFd, s.saved);
  s.shownValid = false;
  return true;
}

void CursesBackend::Stop() {
  State& s = *s_;
  if (!s.started) return;
  ClearSignalRestore();
  curs_set(1);
  endwin();
  delscreen(s.screen);
  s.screen = nullptr;
  s.started = false;
  if (s.ownOut) std::fclose(s.out);
  s.out = nullptr;
  tcsetattr(STDIN_FILENO, TCSANOW, &s.saved);
}

int CursesBackend::ReadKey() {
  State& s = *s_;
  s.Render();
  for (;;) {
    if (s.HasKeys()) return s.PopKey();
    if (s.eof) {
      s.decoder.Flush();
      if (s.decoder.HasKeys()) continue;
      throw kbd::InputEnded();
    }
    const bool resized = g_winch;
    s.Pump(kIdleMs);
    kbd::RunIdle();
    if (!s.HasKeys() && s.PushedWaiting()) return kbd::ReadKey();
    if (resized || !s.shownValid) s.Render();
  }
}

bool CursesBackend::KeyPressed() {
  State& s = *s_;
  if (s.waiting) return false;
  const auto now = Clock::now();
  if (now - s.lastPoll >= std::chrono::milliseconds(kPollMs)) {
    s.lastPoll = now;
    s.Render();
    s.Pump(0);
    kbd::RunIdle();
  }
  return s.HasKeys();
}

void CursesBackend::Delay(int ms) {
  State& s = *s_;
  s.Render();
  const auto end = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) break;
    s.Pump(static_cast<int>(std::min<long long>(left, kIdleMs)));
    kbd::RunIdle();
    if (!s.shownValid) s.Render();
  }
}

void CursesBackend::Refresh() { s_->Render(); }

}  // namespace term
