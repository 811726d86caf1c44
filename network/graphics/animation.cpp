// The dash pattern of an animated line moves from its start towards its end: the
// first dash grows by Step pixels per frame and wraps into the next colour, so
// 10 pixels of green and 20 of red are seen to travel 50 pixels a second at the
// usual 100 ms per frame.
#include "network/graphics/animation.h"

#include <chrono>
#include <cmath>

#include "platform/graph/graph.h"
#include "platform/keyboard/keyboard.h"

namespace netgraphics {

AnimatedLine* AnimatedLines::Push(int x1, int y1, int x2, int y2) {
  auto* a = new AnimatedLine;
  a->x1 = x1;
  a->y1 = y1;
  a->x2 = x2;
  a->y2 = y2;
  a->Next = head_;
  head_ = a;
  return a;
}

void AnimatedLines::Clear() {
  while (head_) {
    AnimatedLine* next = head_->Next;
    delete head_;
    head_ = next;
  }
}

int AnimatedLines::Count() const {
  int n = 0;
  for (const AnimatedLine* a = head_; a; a = a->Next) ++n;
  return n;
}

void AnimationFrame(AnimatedLine& a) {
  const double dx = a.x2 - a.x1, dy = a.y2 - a.y1;
  const int len = static_cast<int>(std::sqrt(dx * dx + dy * dy));
  int s = 0;
  int cx = a.x1, cy = a.y1;
  a.SavedLen = a.CurLen;
  a.SavedPhase = a.Phase;
  graph::SetLineStyle(graph::SolidLn, 0, a.Thickness);
  while (s < len) {
    s += a.CurLen;
    const int px = cx, py = cy;
    if (s < len) {
      const double f = static_cast<double>(s) / len;
      cx = a.x1 + static_cast<int>(f * dx);
      cy = a.y1 + static_cast<int>(f * dy);
    } else {
      cx = a.x2;
      cy = a.y2;
    }
    graph::SetColor(a.Phase == 0 ? a.Colour0 : a.Colour1);
    graph::Line(px, py, cx, cy);
    a.Phase = 1 - a.Phase;
    a.CurLen = a.Phase == 0 ? a.Length0 : a.Length1;
  }
  a.CurLen = a.SavedLen + a.Step;
  a.Phase = a.SavedPhase;
  for (;;) {
    const int phaseLen = a.Phase == 0 ? a.Length0 : a.Length1;
    if (phaseLen >= a.CurLen || phaseLen <= 0) break;
    a.CurLen -= phaseLen;
    a.Phase = 1 - a.Phase;
  }
}

namespace {

// Seconds of the clock, to the hundredth, as the time of day was read.
double ClockSeconds() {
  const auto cs = std::chrono::duration_cast<std::chrono::milliseconds>(kbd::Now().time_since_epoch()).count() / 10;
  return static_cast<double>(cs) / 100.0;
}

}  // namespace

void AnimateFlows(double duration, int delay, AnimatedLine* list) {
  double t0 = 0;
  if (duration > 0)
    t0 = ClockSeconds();
  else
    duration = 0;
  double now = t0;
  while (!kbd::KeyPressed()) {
    if (!list || t0 + duration < now) break;
    // No key will ever come (piped input at its end): the end of the input ends
    // the program here as it does at every blocking read.
    if (kbd::InputAtEnd()) throw kbd::InputEnded();
    // The input has ended with keys still in it: none of them counts as waiting
    // and no other can come from it, so they are left for what follows the flows.
    if (kbd::SourceEnded()) break;
    for (AnimatedLine* a = list; a; a = a->Next) AnimationFrame(*a);
    graph::Present();
    graph::Delay(delay);
    if (duration > 0) now = ClockSeconds();
  }
}

}  // namespace netgraphics
