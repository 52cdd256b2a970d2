/*
 * Decodes uncompressed Windows bitmaps, from a whole file, a bare DIB or an icon's DIB, into
 * surfaces of 0x00RRGGBB pixels. readHeader checks the header and finds the colour table, the
 * masks and the end of both; readPixels then checks that the pixel rows lie within the data and
 * converts them. decodeBmp and decodeDib share decodeAt and differ in where the pixels start,
 * while decodeIconDib calls the two steps itself because its height covers two pictures. Input
 * that fails a check yields null or an empty optional.
 */
#include "platform/gdi/BmpReader.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;

// A view of the caller's memory, which must outlive it. The readers do no checking of their own:
// call has() for the range first.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // Subtracting instead of adding offset and count keeps a huge value from wrapping round and
    // passing.
    bool has(size_t offset, size_t count) const { return offset <= size_ && count <= size_ - offset; }
    uint16_t u16(size_t at) const { return uint16_t(data_[at] | (data_[at + 1] << 8)); }
    // Assembled byte by byte in little-endian order, so neither the host's byte order nor the
    // alignment of the offset matters.
    uint32_t u32(size_t at) const {
        return uint32_t(data_[at]) | (uint32_t(data_[at + 1]) << 8) | (uint32_t(data_[at + 2]) << 16) |
               (uint32_t(data_[at + 3]) << 24);
    }
    int32_t i32(size_t at) const { return int32_t(u32(at)); }
    const uint8_t* at(size_t offset) const { return data_ + offset; }
    size_t size() const { return size_; }

private:
    const uint8_t* data_;
    size_t size_;
};

// One channel of a bit-field mask, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    explicit Channel(uint32_t m) : mask(m) {
        // An absent channel keeps max at 0 and reads as 0; the loop below would never find a set
        // bit.
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        // The largest value the channel can hold: mask 7C00 gives shift 10 and max 31.
        max = m >> shift;
    }
    uint32_t get(uint32_t v) const {
        if (!max) return 0;
        // 64 bits, since a wide mask times 255 overflows 32. Half of max is added to round to the
        // nearest: 16 of 31 gives (4080 + 15) / 31 = 132.
        uint64_t x = (v & mask) >> shift;
        return uint32_t((x * 255 + max / 2) / max);
    }
};

// What readHeader learned. Offsets count from the start of the data, not from the header.
struct Header {
    int64_t width = 0;
    int64_t height = 0;  // negative: top-down
    int bitCount = 0;
    uint32_t compression = kRgb;
    size_t paletteOffset = 0;
    size_t paletteCount = 0;
    size_t paletteEntry = 4;  // 3 in the old 12-byte header
    size_t tableEnd = 0;      // the end of the masks and the colour table, where a DIB's pixels start
    uint32_t masks[4] = {0, 0, 0, 0};
    bool hasMasks = false;
};

// Reads the info header at `offset`. For icons the height covers the colour and the mask.
// bitsOffset, from a file header, bounds a colour table that is shorter than its depth allows.
std::optional<Header> readHeader(const Bytes& b, size_t offset, std::optional<size_t> bitsOffset = std::nullopt) {
    if (!b.has(offset, 4)) return std::nullopt;
    uint32_t headerSize = b.u32(offset);
    Header h;
    // The old header has unsigned 16-bit sizes, so its pictures cannot be top-down.
    if (headerSize == 12) {
        if (!b.has(offset, 12)) return std::nullopt;
        h.width = b.u16(offset + 4);
        h.height = b.u16(offset + 6);
        h.bitCount = b.u16(offset + 10);
        h.paletteEntry = 3;
    } else if (headerSize >= 40 && headerSize <= 1024) {
        if (!b.has(offset, headerSize)) return std::nullopt;
        h.width = b.i32(offset + 4);
        h.height = b.i32(offset + 8);
        h.bitCount = b.u16(offset + 14);
        h.compression = b.u32(offset + 16);
        // Above 8 bits a colour table may still sit before the pixels; it is skipped, not used.
        h.paletteCount = b.u32(offset + 32);
        if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
            size_t maskCount = h.compression == kAlphaBitFields ? 4 : 3;
            size_t at = offset + 40;
            // Either way the masks start 40 bytes in. After a 40-byte header they are extra data,
            // and three of them move the colour table on by 12 bytes, to 52.
            if (headerSize < 40 + 4 * maskCount) {
                // The masks follow a short header.
                if (!b.has(at, 4 * maskCount)) return std::nullopt;
                headerSize += uint32_t(4 * maskCount);
            }
            for (size_t i = 0; i < maskCount; ++i) h.masks[i] = b.u32(at + 4 * i);
            if (headerSize >= 56 && maskCount == 3 && b.has(offset + 52, 4)) h.masks[3] = b.u32(offset + 52);
            h.hasMasks = true;
        }
    } else {
        return std::nullopt;
    }
    if (h.bitCount <= 8) {
        // The depth is not yet checked, so the clamp keeps the shift in range; a depth such as 2
        // is refused by the switch further down.
        size_t full = size_t(1) << std::clamp(h.bitCount, 0, 8);
        // A count of 0 means a full table, 16 entries at 4 bits; a larger count is cut to that.
        if (h.paletteCount == 0 || h.paletteCount > full) h.paletteCount = full;
    } else if (h.paletteCount > 256) {
        return std::nullopt;
    }
    h.paletteOffset = offset + headerSize;
    // With the header at 14, a 40-byte size and pixels at 118, the table starts at 54 and holds
    // (118 - 54) / 4 = 16 entries, even if the header implies 256.
    if (bitsOffset && *bitsOffset > h.paletteOffset && h.bitCount <= 8)
        h.paletteCount = std::min(h.paletteCount, (*bitsOffset - h.paletteOffset) / h.paletteEntry);
    if (!b.has(h.paletteOffset, h.paletteCount * h.paletteEntry)) return std::nullopt;
    h.tableEnd = h.paletteOffset + h.paletteCount * h.paletteEntry;

    // Indexed and 24-bit pictures must be plain, so run-length coded ones end here. 16 and 32 bits
    // may also come with masks.
    switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (h.compression != kRgb) return std::nullopt;
        break;
    case 16:
    case 32:
        if (h.compression != kRgb && !h.hasMasks) return std::nullopt;
        break;
    default: return std::nullopt;
    }
    if (h.width <= 0 || h.height == 0) return std::nullopt;
    return h;
}

// Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, which take 12 bytes.
int64_t rowBytes(int64_t width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

// Decodes `rows` rows of pixels starting at `bits`; the file stores them bottom-up unless topDown.
std::shared_ptr<Surface> readPixels(const Bytes& b, const Header& h, size_t bits, int64_t rows, bool topDown) {
    int64_t width = h.width;
    // The size is judged before any multiplication or allocation depends on it.
    if (!Surface::sizeAllowed(width, rows)) return nullptr;
    int64_t stride = rowBytes(width, h.bitCount);
    int64_t lastRow = (width * h.bitCount + 7) / 8;  // the final row may lack its padding
    // Two rows of 3 pixels at 24 bits need 12 + 9 = 21 bytes. This one check covers all the
    // unchecked reads in the row loop.
    if (rows > 0 && !b.has(bits, size_t(stride * (rows - 1) + lastRow))) return nullptr;
    auto surface = Surface::create(int(width), int(rows));
    if (!surface) return nullptr;

    uint32_t palette[256] = {};
    if (h.bitCount <= 8) {
        for (size_t i = 0; i < h.paletteCount && i < 256; ++i) {
            const uint8_t* e = b.at(h.paletteOffset + i * h.paletteEntry);
            // Entries are stored blue, green, red; a fourth byte, where there is one, is ignored.
            palette[i] = (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
        }
    }
    uint32_t m0 = h.masks[0], m1 = h.masks[1], m2 = h.masks[2];
    if (!h.hasMasks) {
        // Without masks, 16-bit pixels hold five bits for each colour, and the top bit is unused.
        if (h.bitCount == 16) m0 = 0x7C00, m1 = 0x03E0, m2 = 0x001F;
        else m0 = 0xFF0000, m1 = 0xFF00, m2 = 0xFF;
    }
    Channel red(m0), green(m1), blue(m2);
    size_t paletteLimit = std::min<size_t>(h.paletteCount, 256);
    // An index past the end of a short table gives black.
    auto fromPalette = [&](unsigned index) { return index < paletteLimit ? palette[index] : 0u; };

    for (int64_t y = 0; y < rows; ++y) {
        // In a bottom-up picture of 3 rows, output row 0 comes from stored row 2.
        const uint8_t* src = b.at(bits + size_t((topDown ? y : rows - 1 - y) * stride));
        uint32_t* out = surface->row(int(y));
        switch (h.bitCount) {
        case 1:
            // The leftmost pixel is the highest bit: x = 9 is bit 6 of byte 1.
            for (int64_t x = 0; x < width; ++x) out[x] = fromPalette((src[x >> 3] >> (7 - (x & 7))) & 1);
            break;
        case 4:
            // Even columns take the high half of the byte, odd ones the low half.
            for (int64_t x = 0; x < width; ++x) out[x] = fromPalette((src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
            break;
        case 8:
            for (int64_t x = 0; x < width; ++x) out[x] = fromPalette(src[x]);
            break;
        case 16:
            for (int64_t x = 0; x < width; ++x) {
                uint32_t v = uint32_t(src[2 * x] | (src[2 * x + 1] << 8));
                out[x] = (red.get(v) << 16) | (green.get(v) << 8) | blue.get(v);
            }
            break;
        case 24:
            for (int64_t x = 0; x < width; ++x)
                out[x] = (uint32_t(src[3 * x + 2]) << 16) | (uint32_t(src[3 * x + 1]) << 8) | src[3 * x];
            break;
        case 32:
            for (int64_t x = 0; x < width; ++x) {
                const uint8_t* p = src + 4 * x;
                uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
                out[x] = h.hasMasks ? ((red.get(v) << 16) | (green.get(v) << 8) | blue.get(v)) : (v & 0xFFFFFF);
            }
            break;
        }
    }
    return surface;
}

std::shared_ptr<Surface> decodeAt(const Bytes& b, size_t headerOffset, std::optional<size_t> bitsOffset) {
    auto h = readHeader(b, headerOffset, bitsOffset);
    if (!h) return nullptr;
    bool topDown = h->height < 0;
    // The height was widened from 32 bits, so negating even the lowest value cannot overflow.
    int64_t rows = topDown ? -h->height : h->height;
    // A file header says where the pixels are; a bare DIB has them straight after its tables.
    size_t bits = bitsOffset ? *bitsOffset : h->tableEnd;
    if (bits >= b.size()) return nullptr;
    return readPixels(b, *h, bits, rows, topDown);
}

}  // namespace

std::shared_ptr<Surface> decodeBmp(const uint8_t* data, size_t size) {
    if (!data) return nullptr;
    Bytes b(data, size);
    if (!b.has(0, kFileHeaderSize) || data[0] != 'B' || data[1] != 'M') return nullptr;
    // The offset counts from the start of the file, as do the offsets in Header, so the two can be
    // compared directly.
    size_t offBits = b.u32(10);
    return decodeAt(b, kFileHeaderSize, offBits);
}

std::shared_ptr<Surface> decodeDib(const uint8_t* data, size_t size) {
    if (!data) return nullptr;
    return decodeAt(Bytes(data, size), 0, std::nullopt);
}

std::optional<IconImage> decodeIconDib(const uint8_t* data, size_t size) {
    if (!data) return std::nullopt;
    Bytes b(data, size);
    auto h = readHeader(b, 0);
    // The height counts the colour rows and the mask rows together, so it must be even: 64 means
    // an icon of 32 rows. Top-down icons are refused.
    if (!h || h->height <= 0 || h->height % 2) return std::nullopt;
    int64_t rows = h->height / 2;
    IconImage image;
    image.colour = readPixels(b, *h, h->tableEnd, rows, false);
    if (!image.colour) return std::nullopt;
    int width = image.colour->width();
    // 0 shows the pixel and 1 leaves it out, so an icon whose mask is cut off is shown whole.
    image.mask.assign(size_t(width) * size_t(rows), 0);
    // The mask follows the padded colour rows. For 32 by 32 at 4 bits that is 16 * 32 = 512 bytes
    // after the table, with mask rows of 4 bytes.
    size_t maskBits = h->tableEnd + size_t(rowBytes(h->width, h->bitCount) * rows);
    int64_t maskStride = rowBytes(h->width, 1);
    if (b.has(maskBits, size_t(maskStride * rows))) {
        for (int64_t y = 0; y < rows; ++y) {
            const uint8_t* src = b.at(maskBits + size_t((rows - 1 - y) * maskStride));
            for (int x = 0; x < width; ++x)
                image.mask[size_t(y) * size_t(width) + size_t(x)] = (src[x >> 3] >> (7 - (x & 7))) & 1;
        }
    }
    if (h->bitCount == 32 && !h->hasMasks) {
        // A picture with an alpha channel: half-transparent and clearer pixels are left out.
        int64_t stride = rowBytes(h->width, 32);
        // If every fourth byte is 0, the picture is taken to have no alpha; otherwise all its
        // pixels would be masked out. Row order does not matter for this scan, and readPixels has
        // already checked the range.
        bool anyAlpha = false;
        for (int64_t y = 0; y < rows && !anyAlpha; ++y)
            for (int x = 0; x < width && !anyAlpha; ++x) anyAlpha = b.at(h->tableEnd + size_t(y * stride))[4 * x + 3] != 0;
        if (anyAlpha) {
            // Alpha 127 is left out and 128 stays. This only adds to the mask: a pixel already
            // masked stays so, whatever its alpha.
            for (int64_t y = 0; y < rows; ++y) {
                const uint8_t* src = b.at(h->tableEnd + size_t((rows - 1 - y) * stride));
                for (int x = 0; x < width; ++x)
                    if (src[4 * x + 3] < 128) image.mask[size_t(y) * size_t(width) + size_t(x)] = 1;
            }
        }
    }
    // Must run after both sources of the mask are merged, so that every pixel left out ends up
    // with colour 0.
    for (int y = 0; y < int(rows); ++y)
        for (int x = 0; x < width; ++x)
            if (image.mask[size_t(y) * size_t(width) + size_t(x)]) image.colour->setPixel(x, y, 0);
    return image;
}

}  // namespace platform
