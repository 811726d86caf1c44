// PNG snapshots of the framebuffer, for tests and the documentation.
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/graph/graph.h"

namespace graph {

bool WritePng(const Framebuffer& fb, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    // Serves both failures: libpng accepts a null png here, and a null info when only the second
    // creation failed.
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  // Built before setjmp, so a jump back from libpng does not pass over its construction and the
  // vector is freed on either return.
  std::vector<png_byte> row(static_cast<size_t>(kWidth) * 3);
  // No error handlers were given, so libpng reports a failure in the calls below by jumping back
  // here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const uint32_t bk = PaletteRgb(fb.GetBkColor());
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int c = fb.GetPixel(x, y);
      // Colour 0 takes the current background colour, as in the window.
      const uint32_t rgb = c == 0 ? bk : PaletteRgb(c);
      row[3 * x] = static_cast<png_byte>(rgb >> 16);
      row[3 * x + 1] = static_cast<png_byte>(rgb >> 8);
      row[3 * x + 2] = static_cast<png_byte>(rgb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the buffered bytes, so a late write error still makes the result false.
  const bool ok = std::fclose(f) == 0;
  return ok;
}

}  // namespace graph
