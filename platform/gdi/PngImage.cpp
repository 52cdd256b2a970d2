// PNG through libpng. Errors jump back to decode(), whose state lives in the caller's frame.
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/gdi/ByteSource.h"
#include "platform/gdi/ImageFiles.h"

namespace platform {

namespace {

void readInput(png_structp png, png_bytep out, png_size_t length) {
    auto* in = static_cast<ByteSource*>(png_get_io_ptr(png));
    if (length > in->remaining()) png_error(png, "truncated");
    in->read(out, length);
}

void onReadError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onReadWarning(png_structp, png_const_charp) {}

struct PngDecoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ByteSource input{};
    std::shared_ptr<Surface> result;
    std::vector<png_bytep> rows;
};

bool decode(PngDecoder& d) {
    if (setjmp(png_jmpbuf(d.png))) return false;
    png_set_read_fn(d.png, &d.input, readInput);
    png_set_user_limits(d.png, kMaxSurfaceSide, kMaxSurfaceSide);
    png_set_chunk_malloc_max(d.png, 8u << 20);
    png_read_info(d.png, d.info);
    png_uint_32 width = png_get_image_width(d.png, d.info), height = png_get_image_height(d.png, d.info);
    if (!Surface::sizeAllowed(width, height) || width == 0 || height == 0) return false;
    int type = png_get_color_type(d.png, d.info);
    // Everything becomes 8-bit B, G, R, A in memory.
    png_set_expand(d.png);
    png_set_strip_16(d.png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(d.png);
    png_set_bgr(d.png);
    png_set_filler(d.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != size_t(width) * 4) return false;
    d.result = Surface::create(int(width), int(height));
    if (!d.result) return false;
    d.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) d.rows[y] = reinterpret_cast<png_bytep>(d.result->row(int(y)));
    png_read_image(d.png, d.rows.data());
    png_read_end(d.png, nullptr);
    // Alpha composed over black, then dropped.
    for (png_uint_32 y = 0; y < height; ++y) {
        uint32_t* row = d.result->row(int(y));
        for (png_uint_32 x = 0; x < width; ++x) {
            uint32_t p = row[x], a = p >> 24;
            if (a == 255) {
                row[x] = p & 0xFFFFFF;
            } else {
                uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
                row[x] = (r << 16) | (g << 8) | b;
            }
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<Surface> decodePng(const uint8_t* data, size_t size) {
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return nullptr;
    PngDecoder d;
    d.input = ByteSource{data, size, 0};
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onReadError, onReadWarning);
    if (!d.png) return nullptr;
    d.info = png_create_info_struct(d.png);
    bool ok = d.info && decode(d);
    png_destroy_read_struct(&d.png, d.info ? &d.info : nullptr, nullptr);
    return ok ? d.result : nullptr;
}

}  // namespace platform
