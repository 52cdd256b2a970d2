// SHLoadDIBitmap and SHLoadImageFile: pictures from the device's files.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/files/FileSystem.h"
#include "platform/gdi/BmpReader.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiRuntime.h"
#include "platform/gdi/ImageFiles.h"
#include "platform/kernel/Device.h"

using namespace platform;

namespace {

constexpr long kMaxPictureFile = 64L << 20;

// The file's bytes, or false with the last error set.
bool readDeviceFile(LPCWSTR path, std::vector<uint8_t>& bytes) {
    Device* device = Device::current();
    if (!path || !device) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::u16string_view devicePath(path);
    auto host = device->files().hostPath(devicePath, false);
    if (!host) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    std::FILE* file = std::fopen(host->c_str(), "rb");
    if (!file) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && size <= kMaxPictureFile && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(size_t(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!ok) SetLastError(ERROR_READ_FAULT);
    return ok;
}

HBITMAP toBitmap(std::shared_ptr<Surface> surface) {
    if (!surface) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    return createBitmap(std::move(surface));
}

}  // namespace

HBITMAP SHLoadDIBitmap(LPCWSTR path) {
    std::vector<uint8_t> bytes;
    if (!readDeviceFile(path, bytes)) return nullptr;
    return toBitmap(decodeBmp(bytes.data(), bytes.size()));
}

HBITMAP SHLoadImageFile(LPCWSTR path) {
    std::vector<uint8_t> bytes;
    if (!readDeviceFile(path, bytes)) return nullptr;
    return toBitmap(decodeImage(bytes.data(), bytes.size()));
}
