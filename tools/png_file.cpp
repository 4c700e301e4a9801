#include "png_file.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <vector>

#include "graphics.h"

namespace {

struct PngMessages {
  std::string* error;
};

void onPngError(png_structp png, png_const_charp message) {
  auto* messages = static_cast<PngMessages*>(png_get_error_ptr(png));
  *messages->error = message ? message : "libpng failed";
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Everything libpng is asked to do, behind its setjmp. libpng reports errors
// by a longjmp back here, so no object with a destructor may live in this
// frame or between it and libpng: the buffers belong to the caller.
bool encode(png_structp png, png_infop info, FILE* file, const IndexedPicture& picture, int scale,
            png_colorp colours, uint8_t* sourceRow, uint8_t* scaledRow) {
  if (setjmp(png_jmpbuf(png))) return false;  // NOLINT(cert-err52-cpp): libpng's error path
  png_init_io(png, file);
  const auto width = static_cast<png_uint_32>(picture.width * scale);
  const auto height = static_cast<png_uint_32>(picture.height * scale);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 256);
  // Runs of one colour are what these pictures hold: run-length matching
  // packs them about as well as the default, in a third of the time.
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    if (!picture.row(y, sourceRow)) return false;
    if (scale == 1) {
      png_write_row(png, sourceRow);
      continue;
    }
    for (int x = 0; x < picture.width * scale; ++x) scaledRow[x] = sourceRow[x / scale];
    for (int copy = 0; copy < scale; ++copy) png_write_row(png, scaledRow);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

bool writePng(FILE* file, const IndexedPicture& picture, int scale, std::string& error) {
  error.clear();
  if (picture.width <= 0 || picture.height <= 0 || scale < 1 || scale > maxPictureScale) {
    error = "no picture of that size";
    return false;
  }
  png_color colours[256];
  for (size_t i = 0; i < 256; ++i) {
    const uint8_t* entry = picture.palette + 3 * i;
    colours[i] = {shownLevel(entry[0]), shownLevel(entry[1]), shownLevel(entry[2])};
  }
  std::vector<uint8_t> sourceRow(static_cast<size_t>(picture.width));
  std::vector<uint8_t> scaledRow(static_cast<size_t>(picture.width) * static_cast<size_t>(scale));

  PngMessages messages{&error};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &messages, onPngError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool written = info && encode(png, info, file, picture, scale, colours, sourceRow.data(), scaledRow.data());
  if (!info && error.empty()) error = "out of memory";
  if (!written && error.empty()) error = "its rows could not be made from the input";
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return written && std::ferror(file) == 0;
}
