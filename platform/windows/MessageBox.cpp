// Message boxes: a full-screen modal window with the text; the left soft key or Action gives
// the first answer, the right soft key or Back the second.
#include <memory>

#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/windows/DialogApi.h"
#include "platform/windows/ScreenLayout.h"
#include "platform/windows/WindowManager.h"

using namespace platform;

namespace {

struct Answers {
    int first;
    int second;
};

Answers answersFor(UINT type) {
    switch (type & 0xF) {
        case MB_OKCANCEL: return {IDOK, IDCANCEL};
        case MB_YESNO: return {IDYES, IDNO};
        case MB_YESNOCANCEL: return {IDYES, IDNO};
        case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
        case MB_ABORTRETRYIGNORE: return {IDRETRY, IDABORT};
        default: return {IDOK, IDOK};
    }
}

INT_PTR CALLBACK messageBoxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_KEYDOWN: {
            Answers answers = answersFor(UINT(GetWindowLongW(dialog, DWL_USER)));
            switch (wParam) {
                case 0x0D:  // Action
                case 0x70:  // left soft key
                    EndDialog(dialog, answers.first);
                    return TRUE;
                case 0x1B:  // Back
                case 0x71:  // right soft key
                    EndDialog(dialog, answers.second);
                    return TRUE;
                default:
                    return TRUE;
            }
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) {
                Answers answers = answersFor(UINT(GetWindowLongW(dialog, DWL_USER)));
                EndDialog(dialog, answers.second);
            }
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    Device* device = Device::current();
    Thread* self = Kernel::currentThread();
    if (!device || !self) return 0;
    WindowManager& wm = device->windows();
    device->log().event("message-box").text(caption ? caption : u"").text(text ? text : u"").number(type);

    HWND ownerTop = owner;
    if (auto window = wm.find(owner)) {
        while (window && !window->isTopLevel()) window = wm.find(window->parent);
        ownerTop = window ? window->handle : nullptr;
    } else {
        ownerTop = nullptr;
    }
    bool ownerWasEnabled = ownerTop && IsWindowEnabled(ownerTop);
    if (ownerWasEnabled) EnableWindow(ownerTop, FALSE);

    auto state = std::make_unique<DialogState>();
    state->procedure = messageBoxProcedure;
    state->modal = true;
    state->user = LONG_PTR(type);
    RECT area = fullScreenArea();
    HWND box = wm.create(0, DIALOG_CLASS_NAME, caption ? caption : u"", WS_POPUP, area.left, area.top,
                         area.right - area.left, area.bottom - area.top, ownerTop, nullptr, nullptr, nullptr,
                         std::move(state));
    int answer = 0;
    if (box) {
        CreateWindowExW(0, u"Static", text ? text : u"", WS_CHILD | WS_VISIBLE, 8, 8, area.right - area.left - 16,
                        area.bottom - area.top - 16, box, reinterpret_cast<HMENU>(UINT_PTR(0xFFFF)), nullptr, nullptr);
        ShowWindow(box, SW_SHOW);
        SetFocus(box);
        auto window = wm.find(box);
        MSG message;
        bool quit = false;
        int quitCode = 0;
        for (;;) {
            {
                std::lock_guard<std::mutex> guard(device->kernel().mutex);
                if (window->destroyed || window->dialog->ended) break;
            }
            if (!GetMessageW(&message, nullptr, 0, 0)) {
                quit = true;
                quitCode = int(message.wParam);
                break;
            }
            // Keys meant for the box reach it, whichever of its windows has the focus.
            if (message.message == WM_KEYDOWN && (message.hwnd == box || IsChild(box, message.hwnd))) {
                messageBoxProcedure(box, WM_KEYDOWN, message.wParam, message.lParam);
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        {
            std::lock_guard<std::mutex> guard(device->kernel().mutex);
            answer = int(window->dialog ? window->dialog->result : 0);
        }
        if (wm.find(box)) DestroyWindow(box);
        if (quit) PostQuitMessage(quitCode);
    }
    if (ownerWasEnabled) EnableWindow(ownerTop, TRUE);
    if (ownerTop && IsWindowVisible(ownerTop)) SetActiveWindow(ownerTop);
    device->log().event("message-box-end").number(answer);
    return answer;
}
