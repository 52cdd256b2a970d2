#include "batch/BatchFilePath.h"

#include <string>

#include "menu/ProgramFolder.h"

bool batchFilePath(WCHAR* result, const WCHAR* name) {
    if (!result) return false;
    result[0] = 0;
    if (!name) return false;
    std::u16string path = programFolder() + u"toolkit\\" + name + u".btr";
    if (path.size() >= MAX_PATH) return false;
    wcscpy(result, path.c_str());
    return true;
}
