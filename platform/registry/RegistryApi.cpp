// The registry calls forward to the running device's registry.
#include "platform/registry/RegistryApi.h"

#include "platform/kernel/Device.h"
#include "platform/registry/Registry.h"

namespace {

platform::Registry* currentRegistry() {
    platform::Device* device = platform::Device::current();
    return device ? &device->registry() : nullptr;
}

}  // namespace

LONG WINAPI RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result) {
    platform::Registry* r = currentRegistry();
    if (!r) return ERROR_INVALID_HANDLE;
    return r->openKeyEx(key, subKey, access, result);
}

LONG WINAPI RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                            REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition) {
    platform::Registry* r = currentRegistry();
    if (!r) return ERROR_INVALID_HANDLE;
    return r->createKeyEx(key, subKey, access, result, disposition);
}

LONG WINAPI RegCloseKey(HKEY key) {
    platform::Registry* r = currentRegistry();
    return r ? r->closeKey(key) : ERROR_INVALID_HANDLE;
}

LONG WINAPI RegFlushKey(HKEY key) {
    platform::Registry* r = currentRegistry();
    return r ? r->flushKey(key) : ERROR_INVALID_HANDLE;
}

LONG WINAPI RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                             LPDWORD dataSize) {
    platform::Registry* r = currentRegistry();
    return r ? r->queryValueEx(key, valueName, type, data, dataSize) : ERROR_INVALID_HANDLE;
}

LONG WINAPI RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                           DWORD dataSize) {
    platform::Registry* r = currentRegistry();
    return r ? r->setValueEx(key, valueName, type, data, dataSize) : ERROR_INVALID_HANDLE;
}

LONG WINAPI RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    platform::Registry* r = currentRegistry();
    return r ? r->deleteValue(key, valueName) : ERROR_INVALID_HANDLE;
}

LONG WINAPI RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    platform::Registry* r = currentRegistry();
    return r ? r->deleteKey(key, subKey) : ERROR_INVALID_HANDLE;
}

LONG WINAPI RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameLength, LPDWORD reserved,
                          LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    platform::Registry* r = currentRegistry();
    return r ? r->enumValue(key, index, valueName, valueNameLength, type, data, dataSize) : ERROR_INVALID_HANDLE;
}

LONG WINAPI RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
                          LPWSTR keyClass, LPDWORD classLength, FILETIME* lastWriteTime) {
    platform::Registry* r = currentRegistry();
    return r ? r->enumKeyEx(key, index, name, nameLength, keyClass, classLength, lastWriteTime)
             : ERROR_INVALID_HANDLE;
}

LONG WINAPI RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                             LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                             LPDWORD maxValueNameLength, LPDWORD maxValueLength, LPDWORD securityDescriptorSize,
                             FILETIME* lastWriteTime) {
    platform::Registry* r = currentRegistry();
    if (!r) return ERROR_INVALID_HANDLE;
    LONG status = r->queryInfoKey(key, subKeys, maxSubKeyLength, values, maxValueNameLength, maxValueLength);
    if (status != ERROR_SUCCESS) return status;
    // Keys carry no class, no security descriptor and no time of their own here.
    if (keyClass && classLength && *classLength > 0) keyClass[0] = 0;
    if (classLength) *classLength = 0;
    if (maxClassLength) *maxClassLength = 0;
    if (securityDescriptorSize) *securityDescriptorSize = 0;
    if (lastWriteTime) *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}
