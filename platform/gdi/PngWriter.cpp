#include "platform/gdi/PngWriter.h"

#include <png.h>

#include <cstdio>

namespace platform {

namespace {

void appendOutput(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void flushOutput(png_structp) {}
void onWriteError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWriteWarning(png_structp, png_const_charp) {}

struct PngEncoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<uint8_t> row;
    std::vector<uint8_t>* out = nullptr;
};

bool encode(PngEncoder& e, const Surface& surface) {
    if (setjmp(png_jmpbuf(e.png))) return false;
    png_set_write_fn(e.png, e.out, appendOutput, flushOutput);
    png_set_IHDR(e.png, e.info, png_uint_32(surface.width()), png_uint_32(surface.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(e.png, e.info);
    e.row.resize(size_t(surface.width()) * 3);
    for (int y = 0; y < surface.height(); ++y) {
        const uint32_t* in = surface.row(y);
        for (int x = 0; x < surface.width(); ++x) {
            e.row[3 * size_t(x)] = uint8_t(in[x] >> 16);
            e.row[3 * size_t(x) + 1] = uint8_t(in[x] >> 8);
            e.row[3 * size_t(x) + 2] = uint8_t(in[x]);
        }
        png_write_row(e.png, e.row.data());
    }
    png_write_end(e.png, nullptr);
    return true;
}

}  // namespace

std::vector<uint8_t> encodePng(const Surface& surface) {
    std::vector<uint8_t> out;
    if (surface.width() <= 0 || surface.height() <= 0) return out;
    PngEncoder e;
    e.out = &out;
    e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onWriteError, onWriteWarning);
    if (!e.png) return {};
    e.info = png_create_info_struct(e.png);
    bool ok = e.info && encode(e, surface);
    png_destroy_write_struct(&e.png, e.info ? &e.info : nullptr);
    if (!ok) out.clear();
    return out;
}

bool writePng(const Surface& surface, const std::string& hostPath) {
    std::vector<uint8_t> bytes = encodePng(surface);
    if (bytes.empty()) return false;
    // Written beside the target and renamed over it, so a failure leaves no half file.
    std::string temporary = hostPath + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), hostPath.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

}  // namespace platform
