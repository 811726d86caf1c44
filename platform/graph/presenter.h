// What shows the framebuffer to a person: the SDL2 window. Internal to the
// graphics library.
#pragma once
#include <memory>

#include "platform/graph/graph.h"

namespace graph {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Handles the window's events: keys go to kbd::PushKey; a close request hides
  // the window, pushes Enter and makes Closed() true.
  virtual void Pump() = 0;
  virtual void Show(const Framebuffer& fb) = 0;
  virtual bool Closed() const = 0;
};

// The SDL2 window, integer-scaled to fit the desktop; nullptr when no window can be
// opened (no display, SDL video unavailable).
std::unique_ptr<Presenter> OpenSdlPresenter();

// What InitGraph opens for Display::Window: the SDL window unless a test sets a
// window of its own (nullptr gives the SDL window back).
using PresenterFactory = std::unique_ptr<Presenter> (*)();
void SetWindowFactory(PresenterFactory f);

}  // namespace graph
