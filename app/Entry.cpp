#include "app/Entry.h"

#include "app/AppCore.h"
#include "app/ResidentProcess.h"
#include "app/ShowRequest.h"
#include "app/StartMode.h"
#include "base/Texts.h"
#include "resources/resource.h"

namespace {

constexpr const WCHAR* SingleInstanceMutex = u"Tallo_Pomo_App_Mutex";

// Closes the single-instance mutex however the entry ends.
struct MutexHandle {
    HANDLE handle;
    ~MutexHandle() { CloseHandle(handle); }
};

// A later start: hand the request to the resident editor window and end, found or not. The
// program's own values belong to the resident process, so this path reads and writes none.
void forwardRequest(HINSTANCE instance, StartMode mode) {
    WCHAR title[TextBufferSize];
    loadTextFrom(instance, title, IDS_TITLE);
    HWND resident = FindWindowW(DIALOG_CLASS_NAME, title);
    if (resident) PostMessageW(resident, ShowRequest, mode, mode);
}

void runMessageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

int WINAPI PomoWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    StartMode mode = startModeFromCommandLine(commandLine);
    HANDLE created = CreateMutexW(nullptr, FALSE, SingleInstanceMutex);
    if (!created) return 0;
    MutexHandle mutex{created};
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        forwardRequest(instance, mode);
        return 0;
    }

    ResidentProcess resident(instance);
    HWND editor = resident.app().createMainWindow(mode);
    // Without its window nothing could ever end the message loop: the process ends instead.
    if (!editor) return 0;
    SendMessageW(editor, ShowRequest, mode, mode);
    runMessageLoop();
    return 0;
}
