// JPEG through libjpeg-turbo. The library reports errors through a callback that must not
// return; ours jumps back to decode(), whose locals are all plain, so nothing is skipped that
// would need destroying. A scan limit keeps hostile progressive files from running long.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <csetjmp>
#include <jerror.h>
#include <jpeglib.h>

#include "platform/gdi/ImageFiles.h"

namespace platform {

namespace {

constexpr int kMaxScans = 256;

struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
    bool truncated;
};

[[noreturn]] void onError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    longjmp(manager->jump, 1);
}

void onMessage(j_common_ptr info, int level) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    // A warning about data ending early means the file is cut short.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) manager->truncated = true;
}

void onProgress(j_common_ptr info) {
    if (info->is_decompressor) {
        auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
        if (decompress->input_scan_number > kMaxScans) longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
    }
}

// All state lives in the caller's frame, so the jump skips no destructor.
struct JpegDecoder {
    jpeg_decompress_struct info;
    ErrorManager errors;
    jpeg_progress_mgr progress;
    Surface* surface = nullptr;
    std::shared_ptr<Surface> result;
    unsigned char* row = nullptr;
};

bool decode(JpegDecoder& d, const uint8_t* data, size_t size) {
    d.info.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = onError;
    d.errors.base.emit_message = onMessage;
    d.errors.truncated = false;
    if (setjmp(d.errors.jump)) return false;
    jpeg_create_decompress(&d.info);
    d.progress.progress_monitor = onProgress;
    d.info.progress = &d.progress;
    jpeg_mem_src(&d.info, data, (unsigned long)size);
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) return false;
    if (!Surface::sizeAllowed(d.info.image_width, d.info.image_height)) return false;
    bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&d.info);
    d.result = Surface::create(int(d.info.output_width), int(d.info.output_height));
    if (!d.result) return false;
    d.surface = d.result.get();
    if (cmyk) {
        d.row = static_cast<unsigned char*>((*d.info.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&d.info),
                                                                       JPOOL_IMAGE, d.info.output_width * 4));
    }
    while (d.info.output_scanline < d.info.output_height) {
        int y = int(d.info.output_scanline);
        uint32_t* out = d.surface->row(y);
        JSAMPROW target = cmyk ? d.row : reinterpret_cast<JSAMPROW>(out);
        if (jpeg_read_scanlines(&d.info, &target, 1) != 1) return false;
        if (cmyk) {
            // Adobe writes CMYK inverted: each stored value is 255 - ink.
            for (JDIMENSION x = 0; x < d.info.output_width; ++x) {
                const unsigned char* p = d.row + 4 * x;
                unsigned k = p[3];
                uint32_t r = p[0] * k / 255, g = p[1] * k / 255, b = p[2] * k / 255;
                out[x] = (r << 16) | (g << 8) | b;
            }
        } else {
            for (JDIMENSION x = 0; x < d.info.output_width; ++x) out[x] &= 0xFFFFFF;
        }
        if (d.errors.truncated) return false;
    }
    jpeg_finish_decompress(&d.info);
    return !d.errors.truncated;
}

}  // namespace

std::shared_ptr<Surface> decodeJpeg(const uint8_t* data, size_t size) {
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return nullptr;
    JpegDecoder d{};
    bool ok = decode(d, data, size);
    jpeg_destroy_decompress(&d.info);
    return ok ? d.result : nullptr;
}

}  // namespace platform
