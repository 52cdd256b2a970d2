// The soft-key menu bar.
#include "platform/base/Errors.h"
#include "platform/resources/ResourceApi.h"
#include "platform/shell/ShellApi.h"

BOOL SHCreateMenuBar(SHMENUBARINFO* information) {
    if (!information || information->cbSize < sizeof(DWORD) * 2 || !IsWindow(information->hwndParent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A menu bar is described by the program's RCDATA resource of the tool-bar id; without one
    // there is no bar to make, as on the phone.
    HRSRC definition = FindResourceW(information->hInstRes, MAKEINTRESOURCE(information->nToolBarId), RT_RCDATA);
    if (!definition) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return FALSE;
    }
    // The bar's window and buttons are built with the phone's soft keys.
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}
