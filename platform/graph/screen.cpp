// The program's graphics screen: one framebuffer, started and closed like a
// graphics mode, shown by the presenter chosen with SetDisplay.
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/graph/graph.h"
#include "platform/graph/presenter.h"
#include "platform/keyboard/keyboard.h"

namespace graph {
namespace {

Framebuffer g_fb;
Display g_display = Display::Window;
std::unique_ptr<Presenter> g_presenter;
bool g_active = false;
bool g_closed = false;
int g_result = grOk;
// The version last shown. All ones differs from a new framebuffer's version 0, so the first Pump
// shows the picture.
uint64_t g_shown = ~uint64_t{0};
PresenterFactory g_windowFactory = nullptr;

// Events come before drawing, so a window closed in this round is not drawn to again. The picture
// is sent only when its version has changed, which keeps idle calls cheap.
void Pump() {
  if (!g_presenter) return;
  g_presenter->Pump();
  if (g_presenter->Closed()) {
    g_closed = true;
    return;
  }
  if (g_fb.Version() != g_shown) {
    g_presenter->Show(g_fb);
    g_shown = g_fb.Version();
  }
}

}  // namespace

void SetWindowFactory(PresenterFactory f) { g_windowFactory = f; }

void SetDisplay(Display d) { g_display = d; }
Display GetDisplay() { return g_display; }

void InitGraph(std::string_view /*driverPath*/) {
  // Starting again first closes the old screen, so its idle hook and presenter are gone before new
  // ones are made.
  if (g_active) CloseGraph();
  g_closed = false;
  if (g_display == Display::Unavailable) {
    g_result = grNotDetected;
    return;
  }
  if (g_display == Display::Window) {
    g_presenter = g_windowFactory ? g_windowFactory() : OpenSdlPresenter();
    // On failure graphics stay inactive, no hook is set and the old framebuffer is untouched.
    if (!g_presenter) {
      g_result = grNotDetected;
      return;
    }
    kbd::SetIdleHook(Pump);
  }
  g_fb = Framebuffer();
  // The new framebuffer counts from 0 again, so a version remembered from the last session could
  // match and hide a change.
  g_shown = ~uint64_t{0};
  g_active = true;
  g_result = grOk;
  Pump();
}

int GraphResult() {
  const int r = g_result;
  g_result = grOk;
  return r;
}

void CloseGraph() {
  if (!g_active) {
    g_result = grNoInitGraph;
    return;
  }
  if (g_presenter) {
    // The keyboard is unhooked before the presenter is destroyed. g_closed is left alone, so
    // WindowClosed keeps its answer until the next InitGraph.
    kbd::SetIdleHook(nullptr);
    g_presenter.reset();
  }
  g_active = false;
  g_result = grOk;
  kbd::Refresh();
}

bool GraphActive() { return g_active; }
bool WindowClosed() { return g_closed; }

void Present() { Pump(); }

void Delay(int ms) {
  using Clock = std::chrono::steady_clock;
  // Taken before kbd::Delay, so the time spent there counts towards ms; a negative ms counts as 0.
  const auto end = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
  kbd::Delay(ms);
  // The wall clock, not kbd::Now: a test may stand that one still.
  while (g_presenter && !g_closed) {
    Pump();
    const auto left = end - Clock::now();
    if (left <= Clock::duration::zero()) break;
    // Sleeps at most 20 ms at a time so that events are still pumped: 50 ms left becomes about 20,
    // 20 and 10.
    std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::milliseconds(20)));
  }
}

// The functions from here on work on g_fb without checking g_active or setting g_result. What is
// drawn before InitGraph is lost, since InitGraph replaces the framebuffer.
Framebuffer& Screen() { return g_fb; }
int GetMaxX() { return g_fb.MaxX(); }
int GetMaxY() { return g_fb.MaxY(); }
void SetBkColor(int c) { g_fb.SetBkColor(c); }
void SetColor(int c) { g_fb.SetColor(c); }
void SetLineStyle(int style, uint16_t pattern, int thickness) { g_fb.SetLineStyle(style, pattern, thickness); }
void SetFillStyle(int pattern, int colour) { g_fb.SetFillStyle(pattern, colour); }
void SetTextStyle(int font, int direction, int size) { g_fb.SetTextStyle(font, direction, size); }
void Line(int x1, int y1, int x2, int y2) { g_fb.Line(x1, y1, x2, y2); }
void Circle(int x, int y, int r) { g_fb.Circle(x, y, r); }
void Bar(int x1, int y1, int x2, int y2) { g_fb.Bar(x1, y1, x2, y2); }
void FloodFill(int x, int y, int border) { g_fb.FloodFill(x, y, border); }
void OutTextXY(int x, int y, std::string_view text) { g_fb.OutTextXY(x, y, text); }
void PutPixel(int x, int y, int c) { g_fb.PutPixel(x, y, c); }
int GetPixel(int x, int y) { return g_fb.GetPixel(x, y); }

}  // namespace graph
