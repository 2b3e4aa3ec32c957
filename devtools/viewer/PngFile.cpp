/*
 * Turns packed RGB pixels into a PNG file and back. Writing checks the size, lets libpng fill a
 * temporary file through WriteRows, then flushes, closes and renames it, in that order. Reading
 * goes through libpng's simplified API, which returns failures as values and needs no setjmp here.
 */
#include "devtools/viewer/PngFile.h"

#include <png.h>

#include <cstdio>
#include <system_error>

namespace QX::Game::Tool {
namespace {

// Closes the stream on an early return. Code that closes it by hand must set f to null, or it
// would be closed twice.
struct File {
  std::FILE* f = nullptr;
  ~File() {
    if (f) std::fclose(f);
  }
};

// libpng reports errors by longjmp: nothing here lives across it.
bool WriteRows(png_structp png, png_infop info, std::FILE* f, int width, int height, const uint8_t* rgb) {
  // setjmp gives 0 at first; a libpng error in a later call jumps back here with a non-zero value.
  // The caller then frees png and info.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, f);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * width * 3));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool WriteRgbPng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string& error) {
  // The sign checks come first because a negative side would turn into a huge size_t. A 2x2 image
  // needs exactly 12 bytes.
  if (width < 1 || height < 1 || rgb.size() != static_cast<size_t>(width) * height * 3) {
    error = "bad image size";
    return false;
  }
  const std::filesystem::path tmp = path.string() + ".tmp";
  File file;
  file.f = std::fopen(tmp.c_str(), "wb");
  if (!file.f) {
    error = "cannot write " + tmp.string() + ": " + std::generic_category().message(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool ok = png && info && WriteRows(png, info, file.f, width, height, rgb.data());
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // Buffered bytes may first meet a full disk here or in fclose, so both results count before the
  // rename.
  const bool flushed = std::fflush(file.f) == 0 && !std::ferror(file.f);
  const bool closed = std::fclose(file.f) == 0;
  file.f = nullptr;
  std::error_code ec;
  if (!ok || !flushed || !closed) {
    error = "cannot write " + tmp.string();
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    error = "cannot rename " + tmp.string() + ": " + ec.message();
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

bool ReadRgbPng(const std::filesystem::path& path, int& width, int& height, std::vector<uint8_t>& rgb,
                std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  // The size follows from the format just set: 3 bytes a pixel, so 4x2 gives 24.
  rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

}  // namespace QX::Game::Tool
