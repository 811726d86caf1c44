// The dash pattern of an animated line and the animation loop.
#include "network/graphics/animation.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/graph/graph.h"
#include "platform/graph/presenter.h"
#include "platform/keyboard/keyboard.h"

namespace {

using netgraphics::AnimatedLine;
using netgraphics::AnimatedLines;
using netgraphics::AnimationFrame;

class Animation : public ::testing::Test {
 protected:
  void SetUp() override {
    kbd::ClearPushed();
    graph::SetDisplay(graph::Display::Headless);
    graph::InitGraph(" ");
  }
  void TearDown() override {
    graph::CloseGraph();
    graph::SetDisplay(graph::Display::Window);
    kbd::SetTimeSource(nullptr);
    kbd::ClearPushed();
  }
  // Colours along a horizontal line as letters: g green, r red, . black.
  static std::string Along(int x1, int x2, int y) {
    std::string s;
    for (int x = x1; x <= x2; ++x) {
      const int c = graph::GetPixel(x, y);
      s += c == 10 ? 'g' : c == 4 ? 'r' : c == 0 ? '.' : '?';
    }
    return s;
  }
};

TEST_F(Animation, FirstDashGrowsByTheStepAndWrapsIntoTheOtherColour) {
  AnimatedLine a;
  const struct {
    int curLen, phase;
  } expected[] = {{5, 0}, {10, 0}, {5, 1}, {10, 1}, {15, 1}, {20, 1}, {5, 0}, {10, 0}};
  for (const auto& e : expected) {
    a.x1 = 100, a.y1 = 50, a.x2 = 200, a.y2 = 50;
    AnimationFrame(a);
    EXPECT_EQ(a.CurLen, e.curLen);
    EXPECT_EQ(a.Phase, e.phase);
  }
}

TEST_F(Animation, FirstFrameLaysTenGreenAndTwentyRedFromTheStart) {
  AnimatedLines list;
  AnimatedLine* a = list.Push(100, 50, 190, 50);
  AnimationFrame(*a);
  // A zero-length green dash at the start, then red 20, green 10, red 20, ...
  // each dash's last pixel taken by the next one.
  EXPECT_EQ(Along(100, 190, 50), std::string(20, 'r') + std::string(10, 'g') + std::string(20, 'r') +
                                     std::string(10, 'g') + std::string(20, 'r') + std::string(11, 'g'));
}

TEST_F(Animation, PatternMovesFromStartTowardsEnd) {
  // The same line drawn in both directions: the pattern moves 5 pixels a frame
  // towards (x2, y2), rightwards for the first and leftwards for the second.
  // 256 pixels long, so the dash ends fall on whole pixels in both directions.
  const struct {
    const char* name;
    int x1, x2, shift;
  } cases[] = {{"start left", 100, 356, 5}, {"start right", 356, 100, -5}};
  for (const auto& c : cases) {
    graph::InitGraph(" ");
    AnimatedLines list;
    AnimatedLine* a = list.Push(c.x1, 80, c.x2, 80);
    std::string prev;
    for (int frame = 0; frame < 8; ++frame) {
      AnimationFrame(*a);
      const std::string now = Along(100, 356, 80);
      ASSERT_EQ(now.find('.'), std::string::npos) << c.name << ": the whole line is covered";
      if (!prev.empty()) {
        // Away from both ends, each pixel now has the colour its neighbour
        // `shift` pixels back had in the previous frame.
        for (int i = 10; i <= 246; ++i)
          ASSERT_EQ(now[i], prev[i - c.shift]) << c.name << " frame " << frame << " pixel " << i;
      }
      prev = now;
    }
  }
}

TEST_F(Animation, DiagonalDashesFollowTheLine) {
  AnimatedLines list;
  AnimatedLine* a = list.Push(10, 10, 110, 110);
  AnimationFrame(*a);
  int off = 0, on = 0;
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 130; ++x) {
      const int c = graph::GetPixel(x, y);
      if (c == 0) continue;
      (x == y ? on : off) += 1;
    }
  EXPECT_EQ(off, 0);
  EXPECT_EQ(on, 101);
  EXPECT_NE(graph::GetPixel(110, 110), 0) << "the last dash reaches the end";
}

// Keys become visible after a given number of frames; the clock moves with Delay.
class FrameCounter : public kbd::Backend {
 public:
  int keyAfter = -1;  // frames before a key is waiting; -1 never
  int delays = 0;
  long ms = 0;
  int ReadKey() override { throw kbd::InputEnded(); }
  bool KeyPressed() override { return keyAfter >= 0 && delays >= keyAfter; }
  void Delay(int d) override {
    ++delays;
    ms += d;
  }
};

TEST_F(Animation, KeyEndsTheLoopBeforeTheNextFrameAndIsLeftWaiting) {
  for (int keyAfter : {0, 1, 3}) {
    FrameCounter keys;
    keys.keyAfter = keyAfter;
    kbd::ScopedBackend scope(&keys);
    AnimatedLines list;
    list.Push(100, 50, 200, 50);
    list.Push(100, 60, 200, 60);
    netgraphics::AnimateFlows(0, 100, list.Head());
    EXPECT_EQ(keys.delays, keyAfter);
    EXPECT_EQ(keys.ms, 100L * keyAfter);
    EXPECT_TRUE(kbd::KeyPressed());
    // Both lines moved once per frame.
    EXPECT_EQ(list.Head()->CurLen, list.Head()->Next->CurLen);
    if (keyAfter == 0) {
      EXPECT_EQ(graph::GetPixel(150, 50), 0) << "no frame drawn";
    }
  }
}

TEST_F(Animation, EmptyListOrElapsedDurationEndsTheLoop) {
  FrameCounter keys;  // never a key
  kbd::ScopedBackend scope(&keys);
  netgraphics::AnimateFlows(0, 100, nullptr);
  EXPECT_EQ(keys.delays, 0);

  // A clock at zero that moves with the delays: one second at 100 ms a frame
  // runs until the clock has passed t0 + 1, that is eleven frames.
  kbd::SetTimeSource([&keys] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(keys.ms)); });
  AnimatedLines list;
  list.Push(0, 0, 100, 0);
  netgraphics::AnimateFlows(1.0, 100, list.Head());
  EXPECT_EQ(keys.delays, 11);
}

TEST_F(Animation, TheEndOfTheInputEndsTheLoopAsABlockingReadWould) {
  // A key that is given only when the program blocks is no waiting key and no end:
  // a second of frames runs. Without any key left the loop ends at once with
  // InputEnded, after the checks that remain.
  const struct {
    const char* name;
    const char* keys;
    bool check;
    bool ends;
    int frames;
  } kCases[] = {
      {"a_key_still_to_come", "{Enter}", false, false, 11},
      {"no_key_left", "", false, true, 0},
      {"only_a_check_left", "", true, true, 0},
  };
  for (const auto& c : kCases) {
    kbd::ScriptBackend keys;
    kbd::ScopedBackend scope(&keys);
    keys.Keys(c.keys);
    bool checked = false;
    if (c.check) keys.Check([&] { checked = true; });
    kbd::SetTimeSource(
        [&keys] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(keys.delayed_ms)); });
    AnimatedLines list;
    list.Push(100, 50, 200, 50);
    bool ended = false;
    try {
      netgraphics::AnimateFlows(1.0, 100, list.Head());
    } catch (const kbd::InputEnded&) {
      ended = true;
    }
    kbd::SetTimeSource(nullptr);
    EXPECT_EQ(ended, c.ends) << c.name;
    EXPECT_EQ(keys.delayed_ms, 100L * c.frames) << c.name;
    EXPECT_EQ(checked, c.check) << c.name;
    EXPECT_EQ(keys.Done(), c.ends) << c.name;
  }
}

struct QuietWindow : graph::Presenter {
  void Pump() override {}
  void Show(const graph::Framebuffer&) override {}
  bool Closed() const override { return false; }
  static std::unique_ptr<graph::Presenter> Open() { return std::make_unique<QuietWindow>(); }
};

TEST_F(Animation, FramesKeepTheirDelayInAWindowWhenTheKeySourceDoesNotWait) {
  // Piped keys return from Delay at once. In a window the frames must still
  // come delay milliseconds apart: 0.1 s at 40 ms a frame is three frames at
  // most, where a loop that does not wait would draw thousands.
  graph::CloseGraph();
  graph::SetWindowFactory(&QuietWindow::Open);
  graph::SetDisplay(graph::Display::Window);
  graph::InitGraph(" ");
  graph::SetWindowFactory(nullptr);
  ASSERT_EQ(graph::GraphResult(), graph::grOk);
  FrameCounter keys;  // never a key, and no waiting of its own
  kbd::ScopedBackend scope(&keys);
  AnimatedLines list;
  list.Push(100, 50, 200, 50);
  netgraphics::AnimateFlows(0.1, 40, list.Head());
  EXPECT_GE(keys.delays, 1);
  EXPECT_LE(keys.delays, 3);
}

TEST(AnimatedLinesList, NewEntriesGoToTheHeadWithTheStandardDashes) {
  AnimatedLines list;
  EXPECT_TRUE(list.Empty());
  list.Push(1, 2, 3, 4);
  AnimatedLine* h = list.Push(5, 6, 7, 8);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Head(), h);
  EXPECT_EQ(h->x1, 5);
  EXPECT_EQ(h->Next->x1, 1);
  EXPECT_EQ(h->Thickness, 1);
  EXPECT_EQ(h->Colour0, 10);
  EXPECT_EQ(h->Colour1, 4);
  EXPECT_EQ(h->Length0, 10);
  EXPECT_EQ(h->Length1, 20);
  EXPECT_EQ(h->Step, 5);
  EXPECT_EQ(h->CurLen, 0);
  EXPECT_EQ(h->Phase, 0);
  list.Clear();
  EXPECT_TRUE(list.Empty());
}

}  // namespace
