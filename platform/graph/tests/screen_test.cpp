// Starting and closing graphics, and the PNG snapshot.
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/graph/graph.h"
#include "platform/graph/presenter.h"
#include "platform/keyboard/keyboard.h"

namespace {

class GraphScreen : public ::testing::Test {
 protected:
  void TearDown() override {
    if (graph::GraphActive()) graph::CloseGraph();
    graph::SetDisplay(graph::Display::Window);
  }
};

TEST_F(GraphScreen, HeadlessStartGivesAClearedScreenInTheDefaultState) {
  graph::SetDisplay(graph::Display::Headless);
  graph::InitGraph(" ");
  ASSERT_EQ(graph::GraphResult(), graph::grOk);
  EXPECT_TRUE(graph::GraphActive());
  EXPECT_EQ(graph::GetMaxX(), 639);
  EXPECT_EQ(graph::GetMaxY(), 479);
  graph::SetColor(5);
  graph::Line(0, 0, 3, 0);
  EXPECT_EQ(graph::GetPixel(3, 0), 5);
  graph::CloseGraph();
  EXPECT_FALSE(graph::GraphActive());

  // A new start forgets the old picture and the old drawing state.
  graph::InitGraph(" ");
  EXPECT_EQ(graph::GetPixel(3, 0), 0);
  EXPECT_EQ(graph::Screen().GetColor(), 15);
}

TEST_F(GraphScreen, ResultCodeTellsAFailedStartAndIsResetByReading) {
  graph::SetDisplay(graph::Display::Unavailable);
  graph::InitGraph(" ");
  EXPECT_EQ(graph::GraphResult(), graph::grNotDetected);
  EXPECT_EQ(graph::GraphResult(), graph::grOk);
  EXPECT_FALSE(graph::GraphActive());
  graph::CloseGraph();
  EXPECT_EQ(graph::GraphResult(), graph::grNoInitGraph);
}

TEST_F(GraphScreen, WindowCannotOpenWithoutADisplay) {
  // The real SDL path on a machine with no display to talk to.
  // Without a driver named, SDL would otherwise settle for an invisible off-screen
  // window; naming that driver must not count as a display either.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  for (const char* driver : {"", "offscreen", "x11"}) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    graph::SetDisplay(graph::Display::Window);
    graph::InitGraph(" ");
    EXPECT_EQ(graph::GraphResult(), graph::grNotDetected) << driver;
    EXPECT_FALSE(graph::GraphActive()) << driver;
  }
  unsetenv("SDL_VIDEODRIVER");
}

// A window that counts what the library asks of it.
struct CountingWindow : graph::Presenter {
  static inline int pumps = 0, shows = 0;
  void Pump() override { ++pumps; }
  void Show(const graph::Framebuffer&) override { ++shows; }
  bool Closed() const override { return false; }
  static std::unique_ptr<graph::Presenter> Open() { return std::make_unique<CountingWindow>(); }
};

TEST_F(GraphScreen, DelayKeepsItsTimeWithAWindowWhateverTheKeySource) {
  // Piped keys and test scripts return from Delay at once; with the window up
  // the wait still lasts the time asked and the window is pumped meanwhile.
  kbd::ScriptBackend keys;
  kbd::ScopedBackend scope(&keys);
  graph::SetWindowFactory(&CountingWindow::Open);
  graph::SetDisplay(graph::Display::Window);
  CountingWindow::pumps = CountingWindow::shows = 0;
  graph::InitGraph(" ");
  ASSERT_EQ(graph::GraphResult(), graph::grOk);
  EXPECT_EQ(CountingWindow::shows, 1) << "the cleared screen is shown at the start";

  graph::SetColor(14);
  graph::Line(0, 0, 10, 0);
  const int pumpsBefore = CountingWindow::pumps;
  const auto start = std::chrono::steady_clock::now();
  graph::Delay(60);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
  EXPECT_EQ(keys.delayed_ms, 60) << "the key source's own Delay is called too";
  EXPECT_GE(CountingWindow::pumps - pumpsBefore, 2);
  EXPECT_EQ(CountingWindow::shows, 2) << "the changed picture is shown once";
  graph::CloseGraph();
  graph::SetWindowFactory(nullptr);

  // Headless, the wait is the key source's alone.
  graph::SetDisplay(graph::Display::Headless);
  graph::InitGraph(" ");
  const int pumpsHeadless = CountingWindow::pumps;
  graph::Delay(40);
  EXPECT_EQ(keys.delayed_ms, 100);
  EXPECT_EQ(CountingWindow::pumps, pumpsHeadless);
}

TEST_F(GraphScreen, PngSnapshotHoldsThePaletteColours) {
  graph::Framebuffer fb;
  fb.PutPixel(0, 0, 14);
  fb.PutPixel(639, 479, 1);
  fb.PutPixel(5, 7, 12);
  const auto path = std::filesystem::temp_directory_path() / ("graph_test_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(graph::WritePng(fb, path.string()));

  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str()));
  img.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(img));
  ASSERT_TRUE(png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr));
  std::filesystem::remove(path);
  ASSERT_EQ(img.width, 640u);
  ASSERT_EQ(img.height, 480u);
  auto at = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * 640 + x) * 3;
    return (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
  };
  EXPECT_EQ(at(0, 0), 0xFFFF55u);
  EXPECT_EQ(at(639, 479), 0x0000AAu);
  EXPECT_EQ(at(5, 7), 0xFF5555u);
  EXPECT_EQ(at(1, 1), 0x000000u);

  EXPECT_FALSE(graph::WritePng(fb, "/nonexistent-dir/x.png"));
}

}  // namespace
