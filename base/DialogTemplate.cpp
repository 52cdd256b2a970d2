#include "base/DialogTemplate.h"

LPCDLGTEMPLATE findDialogTemplate(HINSTANCE instance, int id) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_DIALOG);
    if (!found) return nullptr;
    HGLOBAL loaded = LoadResource(instance, found);
    if (!loaded) return nullptr;
    return static_cast<LPCDLGTEMPLATE>(LockResource(loaded));
}
