#include "dialogs/BrowseRequest.h"

#include "dialogs/BrowseDialog.h"
#include "dialogs/TextFields.h"

bool runBrowseDialog(BrowseRequest& request, HWND parent) {
    BrowseDialog dialog(request);
    if (dialog.run(parent) != 1) return false;
    if (request.result) copyCut(request.result, MAX_PATH, dialog.result);
    return true;
}
