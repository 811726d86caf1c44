/*
 * Serves DOS key bytes from two sources: a queue of pushed codes, read first, and the current
 * backend, asked for a key only when that queue is empty. The decoder gathers terminal bytes in
 * buf_ and moves finished keys to out_; a prefix that could still grow stays in buf_ until more
 * bytes or a Flush settle it. The scripted backend plays keys and checks strictly in order,
 * running a check only once it is at the front.
 */
#include "keyboard.h"

#include <thread>

#include "platform/console/cp866.h"

namespace kbd {
namespace {

// Used while no backend is set, so g_backend is never null and the calls below need no test.
// Reading throws at once instead of blocking, and both end tests are true, so polling loops stop
// too.
class NoKeys : public Backend {
 public:
  int ReadKey() override { throw InputEnded(); }
  bool KeyPressed() override { return false; }
  void Delay(int) override {}
  bool AtEnd() override { return true; }
  bool SourceEnded() override { return true; }
};

NoKeys g_noKeys;
Backend* g_backend = &g_noKeys;
std::deque<int> g_pushed;
TimeSource g_time;
std::function<void()> g_idle;

}  // namespace

void SetBackend(Backend* b) { g_backend = b ? b : &g_noKeys; }
// The built-in backend is reported as nullptr, which SetBackend turns back into it; ScopedBackend
// can therefore save and restore either state.
Backend* CurrentBackend() { return g_backend == &g_noKeys ? nullptr : g_backend; }

int ReadKey() {
  if (!g_pushed.empty()) {
    const int k = g_pushed.front();
    g_pushed.pop_front();
    return k;
  }
  return g_backend->ReadKey();
}

bool KeyPressed() { return !g_pushed.empty() || g_backend->KeyPressed(); }
// With a pushed key waiting the backend is not asked, which matters for ScriptBackend, whose AtEnd
// may run checks.
bool InputAtEnd() { return g_pushed.empty() && g_backend->AtEnd(); }
// Pushed keys are left out here: this may be true while some are still to be read.
bool SourceEnded() { return g_backend->SourceEnded(); }
void Delay(int ms) { g_backend->Delay(ms); }
void Refresh() { g_backend->Refresh(); }

void PushKey(int code) { g_pushed.push_back(code & 0xFF); }
// The codes are already DOS bytes, not UTF-8. Reading them as unsigned char keeps 0x80 and above
// positive.
void PushKeys(std::string_view codes) {
  for (unsigned char c : codes) g_pushed.push_back(c);
}
void ClearPushed() { g_pushed.clear(); }

void SetIdleHook(std::function<void()> hook) { g_idle = std::move(hook); }
void RunIdle() {
  if (g_idle) g_idle();
}

void SetTimeSource(TimeSource t) { g_time = std::move(t); }
std::chrono::steady_clock::time_point Now() { return g_time ? g_time() : std::chrono::steady_clock::now(); }

// --- KeyDecoder -------------------------------------------------------------------

namespace {

// Maps the final part of a CSI or SS3 sequence to a scan code, 0 when unknown.
int MapSequence(char intro, const std::string& params, char final) {
  if (final == '~') {
    const int n = params.empty() ? 0 : std::atoi(params.c_str());
    switch (n) {
      case 1:
      case 7:
        return kHome;
      case 2:
        return kIns;
      case 3:
        return kDel;
      case 4:
      case 8:
        return kEnd;
      case 5:
        return kPgUp;
      case 6:
        return kPgDn;
      case 11:
        return kF1;
      default:
        return 0;
    }
  }
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
      return kF1;  // SS3 P, and CSI P with modifiers
    default:
      break;
  }
  (void)intro;
  return 0;
}

}  // namespace

void KeyDecoder::Feed(uint8_t byte) {
  buf_ += static_cast<char>(byte);
  TryDecode();
}

void KeyDecoder::TryDecode() {
  // Each pass either removes bytes from the front or returns to wait for more, so the loop ends.
  while (!buf_.empty()) {
    const auto b0 = static_cast<unsigned char>(buf_[0]);
    if (b0 != 27) {
      if (b0 < 0x80) {
        buf_.erase(0, 1);
        // The flag outlives the call, so a CR and LF fed separately still pair up. It is cleared
        // here, so CR LF LF gives two Enters.
        if (b0 == 10 && lastWasCr_) {  // CR LF is one Enter
          lastWasCr_ = false;
          continue;
        }
        lastWasCr_ = b0 == 13;
        if (b0 == 13 || b0 == 10)
          Emit(kEnter);
        else if (b0 == 127 || b0 == 8)
          Emit(kBackspace);
        else
          Emit(b0);
        continue;
      }
      lastWasCr_ = false;
      const size_t need = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 1;
      if (need == 1) {  // a stray byte: keep it as a CP866 code
        buf_.erase(0, 1);
        Emit(b0);
        continue;
      }
      // A lead byte followed by something other than a continuation byte is
      // dropped alone, so the key after it (Enter, Esc, ...) is not lost.
      bool broken = false;
      // Checks just the bytes that have arrived, so a bad one is noticed at once: 0xD0 then 13
      // drops 0xD0 and gives Enter.
      for (size_t k = 1; k < need && k < buf_.size(); ++k)
        if ((static_cast<unsigned char>(buf_[k]) & 0xC0) != 0x80) broken = true;
      if (broken) {
        buf_.erase(0, 1);
        continue;
      }
      if (buf_.size() < need) return;
      size_t i = 0;
      const char32_t cp = cp866::DecodeUtf8(buf_.substr(0, need), i);
      buf_.erase(0, need);
      const int c = cp866::FromUnicode(cp);
      // A 0 must not be emitted as a character: the reader would take it for the start of an
      // extended key.
      if (c > 0) Emit(c);
      continue;
    }
    lastWasCr_ = false;
    if (buf_.size() < 2) return;
    const char intro = buf_[1];
    // Esc is a key of its own here and the next byte is decoded afresh: ESC ESC [ A gives 27, then
    // 0 and 72.
    if (intro != '[' && intro != 'O') {
      Emit(kEsc);
      buf_.erase(0, 1);
      continue;
    }
    // ESC [ [ A .. E: the Linux console's F1..F5.
    size_t pos = 2;
    // Needs its own branch: below, the second '[' would count as the final byte and the 'A' would
    // come out as a letter.
    if (intro == '[' && buf_.size() >= 3 && buf_[2] == '[') {
      if (buf_.size() < 4) return;
      if (buf_[3] == 'A') {
        Emit(0);
        Emit(kF1);
      }
      buf_.erase(0, 4);
      continue;
    }
    std::string params;
    // Parameter bytes (0x30-0x3F: digits, ';', '?', '<' ...) and intermediate bytes
    // (0x20-0x2F) come before the final byte; a report the terminal sends on its own
    // ("ESC [ ? 1 ; 2 c") is thus taken whole and gives no keys.
    while (pos < buf_.size() && buf_[pos] >= 0x20 && buf_[pos] <= 0x3F) params += buf_[pos++];
    if (pos >= buf_.size()) {
      if (buf_.size() > 16) {  // not a sequence we know: give it up
        Emit(kEsc);
        buf_.erase(0, 1);
        continue;
      }
      return;
    }
    const char final = buf_[pos];
    buf_.erase(0, pos + 1);
    // Modifier parameters ("1;5") do not change the key.
    const std::string first = params.substr(0, params.find(';'));
    // A marker such as '?' or '<' means a report, so even a final letter that MapSequence knows
    // gives no key.
    const bool plain = params.find_first_not_of("0123456789;") == std::string::npos;
    const int scan = plain ? MapSequence(intro, first, final) : 0;
    if (scan) {
      Emit(0);
      Emit(scan);
    }
  }
}

// Gives up on one front byte per pass and decodes the rest again, until nothing is pending: ESC [
// 5 becomes 27, '[', '5'.
void KeyDecoder::Flush() {
  while (!buf_.empty()) {
    const auto b0 = static_cast<unsigned char>(buf_[0]);
    if (b0 == 27) {
      Emit(kEsc);
      buf_.erase(0, 1);
      TryDecode();
    } else {
      buf_.erase(0, 1);  // an unfinished UTF-8 sequence
      TryDecode();
    }
  }
}

// Call only when HasKeys is true; front() on an empty deque is undefined.
int KeyDecoder::Pop() {
  const int k = out_.front();
  out_.pop_front();
  return k;
}

// Leaves buf_ alone, so a half-received sequence can still be completed afterwards.
std::vector<int> KeyDecoder::Drain() {
  std::vector<int> v(out_.begin(), out_.end());
  out_.clear();
  return v;
}

// --- ScriptBackend ------------------------------------------------------------------

std::vector<int> ScriptBackend::Parse(std::string_view s) {
  static const struct {
    const char* name;
    int scan;  // > 0: extended; < 0: plain code -value
  } kTokens[] = {{"Enter", -13},  {"Esc", -27},    {"Sp", -32},     {"BS", -8},       {"Tab", -9},   {"F1", kF1},
                 {"PgUp", kPgUp}, {"PgDn", kPgDn}, {"End", kEnd},   {"Ins", kIns},    {"Del", kDel}, {"Home", kHome},
                 {"Up", kUp},     {"Down", kDown}, {"Left", kLeft}, {"Right", kRight}};
  std::vector<int> out;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '{') {
      const size_t close = s.find('}', i);
      if (close != std::string_view::npos) {
        const std::string_view name = s.substr(i + 1, close - i - 1);
        bool found = false;
        for (const auto& t : kTokens) {
          if (name == t.name) {
            if (t.scan < 0) {
              out.push_back(-t.scan);
            } else {
              out.push_back(0);
              out.push_back(t.scan);
            }
            found = true;
            break;
          }
        }
        // An unknown name falls through and its '{' is taken as a plain character, so "{Foo}"
        // gives five codes.
        if (found) {
          i = close + 1;
          continue;
        }
      }
    }
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
    } else {
      // DecodeUtf8 moves i past the character; this branch has no step of its own.
      const int c = cp866::FromUnicode(cp866::DecodeUtf8(s, i));
      out.push_back(c < 0 ? '?' : c);
    }
  }
  return out;
}

ScriptBackend& ScriptBackend::Keys(std::string_view script) {
  for (int k : Parse(script)) items_.push_back({k, false, {}});
  return *this;
}

ScriptBackend& ScriptBackend::TypeAhead(std::string_view script) {
  for (int k : Parse(script)) items_.push_back({k, true, {}});
  return *this;
}

ScriptBackend& ScriptBackend::Check(std::function<void()> fn) {
  items_.push_back({-1, false, std::move(fn)});
  return *this;
}

ScriptBackend& ScriptBackend::RawKey(int code, bool typedAhead) {
  // The mask keeps the code in 0-255, since a negative key marks a check.
  items_.push_back({code & 0xFF, typedAhead, {}});
  return *this;
}

int ScriptBackend::ReadKey() {
  while (!items_.empty() && items_.front().key < 0) {
    auto fn = std::move(items_.front().check);
    // Removed before it runs, so the check may itself add to the script, and one that throws is
    // not run twice.
    items_.pop_front();
    fn();
  }
  if (items_.empty()) throw InputEnded();
  const int k = items_.front().key;
  items_.pop_front();
  ++reads;
  return k;
}

bool ScriptBackend::AtEnd() {
  for (const Item& it : items_)
    if (it.key >= 0) return false;
  while (!items_.empty() && items_.front().key < 0) {
    auto fn = std::move(items_.front().check);
    items_.pop_front();
    fn();
  }
  // Tested again because a check that just ran may have queued new keys.
  return items_.empty();
}

// Looks at the front item alone: a check or a blocking key there hides typed-ahead keys behind it.
bool ScriptBackend::KeyPressed() { return !items_.empty() && items_.front().key >= 0 && items_.front().typedAhead; }

}  // namespace kbd
