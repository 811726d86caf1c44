// The SDL2 window that shows the framebuffer, scaled by the largest whole factor
// that fits the desktop, and feeds its key presses into the program's keyboard.
//
// SDL2 (and the fifty libraries it brings: X11, Wayland, sound) is loaded when a
// window is first opened, not when a program starts: most runs never open one,
// and loading them all would make every start several times slower. Without the
// library no window opens, as without a display.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console/cp866.h"
#include "platform/graph/presenter.h"
#include "platform/graph/sdl_keys.h"
#include "platform/keyboard/keyboard.h"

namespace graph {
namespace {

// The SDL functions the window uses, from the library loaded at run time.
struct SdlApi {
// clang-format off
#define SORVATA_SDL_FUNCTIONS(X) \
  X(SetHint) \
  X(InitSubSystem) \
  X(QuitSubSystem) \
  X(Quit) \
  X(GetCurrentVideoDriver) \
  X(GetDisplayUsableBounds) \
  X(CreateWindow) \
  X(CreateRenderer) \
  X(RenderSetLogicalSize) \
  X(CreateTexture) \
  X(StartTextInput) \
  X(PollEvent) \
  X(UpdateTexture) \
  X(RenderClear) \
  X(RenderCopy) \
  X(RenderPresent) \
  X(HideWindow) \
  X(DestroyTexture) \
  X(DestroyRenderer) \
  X(DestroyWindow)
// clang-format on
#define SORVATA_SDL_POINTER(name) decltype(&SDL_##name) name = nullptr;
  SORVATA_SDL_FUNCTIONS(SORVATA_SDL_POINTER)
#undef SORVATA_SDL_POINTER
};

// Loads the library once; nullptr when it or one of its functions is missing.
const SdlApi* Sdl() {
  static const SdlApi* api = []() -> const SdlApi* {
    void* lib = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    static SdlApi loaded;
    bool complete = true;
#define SORVATA_SDL_LOAD(name)                                                       \
  loaded.name = reinterpret_cast<decltype(&SDL_##name)>(::dlsym(lib, "SDL_" #name)); \
  complete = complete && loaded.name != nullptr;
    SORVATA_SDL_FUNCTIONS(SORVATA_SDL_LOAD)
#undef SORVATA_SDL_LOAD
    return complete ? &loaded : nullptr;  // the library stays loaded for the run
  }();
  return api;
}
#undef SORVATA_SDL_FUNCTIONS

class SdlPresenter : public Presenter {
 public:
  ~SdlPresenter() override {
    if (!sdl_) return;
    if (texture_) sdl_->DestroyTexture(texture_);
    if (renderer_) sdl_->DestroyRenderer(renderer_);
    if (window_) sdl_->DestroyWindow(window_);
    if (initialised_) sdl_->QuitSubSystem(SDL_INIT_VIDEO);
    sdl_->Quit();
  }

  bool Open() {
    // Without a display to talk to there is no window a person could see; SDL would
    // fall back to an invisible off-screen window (and the Wayland client library
    // would write across the text screen), so the start fails here instead.
    const auto set = [](const char* name) {
      const char* v = std::getenv(name);
      return v && *v;
    };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) return false;
    sdl_ = Sdl();
    if (!sdl_) return false;
    const SdlApi& sdl = *sdl_;
    // The program handles its own signals (the terminal is restored on Ctrl-C).
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl.SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (!set("SDL_VIDEODRIVER") && !set("WAYLAND_DISPLAY")) sdl.SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    initialised_ = true;
    const std::string driver = sdl.GetCurrentVideoDriver() ? sdl.GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") return false;
    int scale = 1;
    SDL_Rect usable;
    if (sdl.GetDisplayUsableBounds(0, &usable) == 0)
      scale = std::max(1, std::min(usable.w / kWidth, (usable.h - 40) / kHeight));
    window_ = sdl.CreateWindow("TRASSET", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth * scale,
                               kHeight * scale, SDL_WINDOW_SHOWN);
    if (!window_) return false;
    renderer_ = sdl.CreateRenderer(window_, -1, 0);
    if (!renderer_) return false;
    sdl.RenderSetLogicalSize(renderer_, kWidth, kHeight);
    texture_ = sdl.CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    if (!texture_) return false;
    sdl.StartTextInput();
    rgb_.resize(static_cast<size_t>(kWidth) * kHeight);
    return true;
  }

  void Pump() override {
    SDL_Event e;
    while (sdl_->PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          Close();
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            Close();
          else if (e.window.event == SDL_WINDOWEVENT_EXPOSED && last_)
            Show(*last_);
          break;
        case SDL_KEYDOWN:
          Key(e.key.keysym.sym);
          break;
        case SDL_TEXTINPUT:
          Text(e.text.text);
          break;
        default:
          break;
      }
    }
  }

  void Show(const Framebuffer& fb) override {
    if (closed_) return;
    last_ = &fb;
    const uint32_t bk = PaletteRgb(fb.GetBkColor());
    const auto& px = fb.Pixels();
    for (size_t i = 0; i < px.size(); ++i) rgb_[i] = 0xFF000000u | (px[i] == 0 ? bk : PaletteRgb(px[i]));
    sdl_->UpdateTexture(texture_, nullptr, rgb_.data(), kWidth * 4);
    sdl_->RenderClear(renderer_);
    sdl_->RenderCopy(renderer_, texture_, nullptr, nullptr);
    sdl_->RenderPresent(renderer_);
  }

  bool Closed() const override { return closed_; }

 private:
  void Close() {
    if (closed_) return;
    closed_ = true;
    sdl_->HideWindow(window_);
    kbd::PushKey(kbd::kEnter);  // a program waiting for a line of input goes on
  }

  void Key(SDL_Keycode k) {
    if (closed_) return;
    for (int code : DosKeysForSdlKey(k)) kbd::PushKey(code);
  }

  void Text(const char* utf8) {
    if (closed_) return;
    kbd::PushKeys(DosKeysForText(utf8));
  }

  const SdlApi* sdl_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<uint32_t> rgb_;
  const Framebuffer* last_ = nullptr;
  bool initialised_ = false;
  bool closed_ = false;
};

}  // namespace

std::vector<int> DosKeysForSdlKey(int k) {
  switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return {kbd::kEnter};
    case SDLK_ESCAPE:
      return {kbd::kEsc};
    case SDLK_BACKSPACE:
      return {kbd::kBackspace};
    case SDLK_TAB:
      return {kbd::kTab};
    case SDLK_F1:
      return {0, kbd::kF1};
    case SDLK_PAGEUP:
      return {0, kbd::kPgUp};
    case SDLK_PAGEDOWN:
      return {0, kbd::kPgDn};
    case SDLK_END:
      return {0, kbd::kEnd};
    case SDLK_INSERT:
      return {0, kbd::kIns};
    case SDLK_DELETE:
      return {0, kbd::kDel};
    case SDLK_HOME:
      return {0, kbd::kHome};
    case SDLK_UP:
      return {0, kbd::kUp};
    case SDLK_DOWN:
      return {0, kbd::kDown};
    case SDLK_LEFT:
      return {0, kbd::kLeft};
    case SDLK_RIGHT:
      return {0, kbd::kRight};
    default:
      return {};  // printable keys arrive as text input
  }
}

std::string DosKeysForText(const char* utf8) { return cp866::FromUtf8(utf8); }

std::unique_ptr<Presenter> OpenSdlPresenter() {
  auto p = std::make_unique<SdlPresenter>();
  if (!p->Open()) return nullptr;
  return p;
}

}  // namespace graph
