// The animated flows of the dynamic scheme display: red and green dashes that run
// along a line from where they start to where they end, redrawn over the previous
// frame without erasing, until a key is pressed.
#pragma once
#include <memory>

namespace netgraphics {

struct AnimatedLine {
  int x1 = 0, y1 = 0;  // where the dashes start (pixels)
  int x2 = 0, y2 = 0;  // where they end
  int Thickness = 1;   // the graphics library's normal width
  int Colour0 = 10, Colour1 = 4;
  int Length0 = 10, Length1 = 20;
  int Step = 5;    // pixels the pattern moves per frame
  int CurLen = 0;  // length of the first, partial dash at the start point
  int Phase = 0;   // which colour and length the first dash has
  int SavedLen = 0, SavedPhase = 0;
  AnimatedLine* Next = nullptr;
};

// The list of animated lines, head first. It owns its entries.
class AnimatedLines {
 public:
  AnimatedLines() = default;
  ~AnimatedLines() { Clear(); }
  AnimatedLines(const AnimatedLines&) = delete;
  AnimatedLines& operator=(const AnimatedLines&) = delete;

  AnimatedLine* Head() const { return head_; }
  bool Empty() const { return head_ == nullptr; }
  // A line with the dashes' standard colours, lengths and step, put at the head.
  AnimatedLine* Push(int x1, int y1, int x2, int y2);
  void Clear();
  int Count() const;

 private:
  AnimatedLine* head_ = nullptr;
};

// Draws one frame of the line's dashes and moves its pattern on by Step.
void AnimationFrame(AnimatedLine& line);

// The animation loop: frames of every line in list order, delay milliseconds
// apart, while no key is waiting (the key is left for the caller). duration is in
// seconds; 0 means until a key is pressed. An empty list returns at once. When
// the key source has ended for good it throws kbd::InputEnded, as ReadKey would;
// when it has ended with keys still to be read (piped input, whose keys never
// count as waiting) it returns, and the keys are left for the caller.
void AnimateFlows(double duration, int delay, AnimatedLine* list);

}  // namespace netgraphics
