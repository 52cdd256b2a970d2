#include "dialogs/PathBrowse.h"

#include "dialogs/BrowseRequest.h"
#include "dialogs/TextFields.h"

bool browseFromField(HWND dialog, int fieldId, const WCHAR* filters, WCHAR* picked) {
    WCHAR typed[MAX_PATH] = {};
    GetDlgItemTextW(dialog, fieldId, typed, MAX_PATH);
    WCHAR start[MAX_PATH] = {};
    WCHAR firstFilter[MAX_PATH] = {};
    if (typed[0]) {
        // The filter of the typed extension, when there is one after the last full stop.
        if (const WCHAR* dot = wcsrchr(typed, u'.'); dot && dot[1]) {
            copyCut(firstFilter, u"*.");
            wcsncpy(firstFilter + 2, dot + 1, MAX_PATH - 3);
            firstFilter[MAX_PATH - 1] = u'\0';
        }
        // The folder that holds the typed path, with its trailing backslash.
        copyCut(start, typed);
        size_t length = wcslen(start);
        if (length > 0 && start[length - 1] == u'\\') start[--length] = u'\0';
        if (WCHAR* slash = wcsrchr(start, u'\\'))
            slash[1] = u'\0';
        else
            copyCut(start, u"\\");
    } else if (!SHGetSpecialFolderPath(dialog, start, CSIDL_STARTMENU, FALSE)) {
        start[0] = u'\0';
    }
    BrowseRequest request;
    request.foldersOnly = FALSE;
    request.result = picked;
    request.initialDirectory = start;
    request.filters = filters;
    request.initialFilter = firstFilter[0] ? firstFilter : nullptr;
    return runBrowseDialog(request, dialog);
}
