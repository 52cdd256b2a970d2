// The file calls: thin wrappers that find the running device's files and kernel objects.
#include "platform/files/FileApi.h"

#include "platform/files/DeviceFile.h"
#include "platform/files/FileSearch.h"
#include "platform/files/FileSystem.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"

using platform::Device;
using platform::DeviceFile;
using platform::FileSearch;

namespace {

platform::FileSystem* files() {
    Device* device = Device::current();
    if (!device) SetLastError(ERROR_NOT_SUPPORTED);
    return device ? &device->files() : nullptr;
}

std::shared_ptr<DeviceFile> fileOf(HANDLE handle) {
    Device* device = Device::current();
    std::shared_ptr<DeviceFile> file = device ? device->kernel().objectAs<DeviceFile>(handle) : nullptr;
    if (!file) SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

bool badName(LPCWSTR name) {
    if (name) return false;
    SetLastError(ERROR_INVALID_PARAMETER);
    return true;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE) {
    if (badName(fileName)) return INVALID_HANDLE_VALUE;
    platform::FileSystem* fs = files();
    if (!fs) return INVALID_HANDLE_VALUE;
    std::shared_ptr<platform::KernelObject> object =
        fs->open(fileName, access, shareMode, creationDisposition, flagsAndAttributes);
    if (!object) return INVALID_HANDLE_VALUE;
    DWORD error = GetLastError();  // ERROR_ALREADY_EXISTS tells an opened file from a created one
    HANDLE handle = Device::current()->kernel().addObject(std::move(object));
    SetLastError(error);
    return handle;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
    if (bytesRead) *bytesRead = 0;
    if (overlapped) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    auto object = fileOf(file);
    return object && object->read(buffer, bytesToRead, bytesRead);
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
    if (bytesWritten) *bytesWritten = 0;
    if (overlapped) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    auto object = fileOf(file);
    return object && object->write(buffer, bytesToWrite, bytesWritten);
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
    auto object = fileOf(file);
    return object ? object->setPointer(distance, distanceHigh, moveMethod) : INVALID_SET_FILE_POINTER;
}

DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh) {
    auto object = fileOf(file);
    return object ? object->size(fileSizeHigh) : INVALID_FILE_SIZE;
}

BOOL SetEndOfFile(HANDLE file) {
    auto object = fileOf(file);
    return object && object->setEnd();
}

BOOL FlushFileBuffers(HANDLE file) {
    auto object = fileOf(file);
    return object && object->flush();
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
    auto object = fileOf(file);
    return object && object->times(creation, lastAccess, lastWrite);
}

BOOL ReplaceFileContentsW(LPCWSTR fileName, LPCVOID bytes, DWORD size) {
    if (badName(fileName) || (size && !bytes)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    platform::FileSystem* fs = files();
    return fs && fs->replaceFile(fileName, std::string_view(static_cast<const char*>(bytes), size));
}

DWORD GetFileAttributesW(LPCWSTR fileName) {
    if (badName(fileName)) return INVALID_FILE_ATTRIBUTES;
    platform::FileSystem* fs = files();
    return fs ? fs->attributes(fileName) : INVALID_FILE_ATTRIBUTES;
}

BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes) {
    if (badName(fileName)) return FALSE;
    platform::FileSystem* fs = files();
    return fs && fs->setAttributes(fileName, attributes);
}

BOOL DeleteFileW(LPCWSTR fileName) {
    if (badName(fileName)) return FALSE;
    platform::FileSystem* fs = files();
    return fs && fs->deleteFile(fileName);
}

BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists) {
    if (badName(existingFileName) || badName(newFileName)) return FALSE;
    platform::FileSystem* fs = files();
    return fs && fs->copyFile(existingFileName, newFileName, failIfExists != FALSE);
}

BOOL MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName) {
    if (badName(existingFileName) || badName(newFileName)) return FALSE;
    platform::FileSystem* fs = files();
    return fs && fs->moveFile(existingFileName, newFileName);
}

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES) {
    if (badName(pathName)) return FALSE;
    platform::FileSystem* fs = files();
    return fs && fs->createDirectory(pathName);
}

BOOL RemoveDirectoryW(LPCWSTR pathName) {
    if (badName(pathName)) return FALSE;
    platform::FileSystem* fs = files();
    return fs && fs->removeDirectory(pathName);
}

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData) {
    if (badName(fileName) || !findData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    platform::FileSystem* fs = files();
    if (!fs) return INVALID_HANDLE_VALUE;
    std::shared_ptr<FileSearch> search = fs->findFirst(fileName, findData);
    if (!search) return INVALID_HANDLE_VALUE;
    HANDLE handle = Device::current()->kernel().addObject(std::move(search));
    SetLastError(NO_ERROR);
    return handle;
}

BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData) {
    Device* device = Device::current();
    auto search = device ? device->kernel().objectAs<FileSearch>(findFile) : nullptr;
    if (!search) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return search->next(findData);
}

BOOL FindClose(HANDLE findFile) {
    Device* device = Device::current();
    if (!device || !device->kernel().objectAs<FileSearch>(findFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return device->kernel().closeHandle(findFile);
}
