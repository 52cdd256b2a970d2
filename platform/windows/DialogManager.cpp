// Dialogs from binary templates: creation, the dialog window's default processing, modal loops
// and the keyboard handling between a dialog's controls.
#include <algorithm>
#include <cstring>

#include "platform/base/Errors.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/resources/DialogTemplate.h"
#include "platform/resources/ResourceCache.h"
#include "platform/gdi/GdiApi.h"
#include "platform/power/PowerApi.h"
#include "platform/windows/DialogApi.h"
#include "platform/windows/DialogScrolling.h"
#include "platform/windows/WindowManager.h"

using namespace platform;

namespace {

// How many bytes may follow a template pointer: up to the end of the resource that holds it, when
// it comes from a program's resources; a template a program built in memory is trusted to be
// well formed, as on the phone.
size_t templateBound(const void* data) {
    ResourceBlob resource = ResourceCache::resourceAt(data);
    if (resource.data) return resource.size;
    return 0x10000;
}

// Dialog base units from the template's font: the character cell of the font at the device's
// density, with the average Latin character half as wide as it is tall.
void baseUnits(const DialogTemplate& dialog, int dpi, int& unitX, int& unitY) {
    int points = dialog.hasFont ? dialog.pointSize : 9;
    int height = (points * dpi + 36) / 72;
    if (height < 8) height = 8;
    unitY = height;
    unitX = (height + 1) / 2;
}

bool isDialogWindow(const std::shared_ptr<Window>& window) { return window && window->dialog != nullptr; }

HWND firstTabStop(HWND dialog) {
    WindowManager* wm = currentWindowManager();
    for (HWND child : wm->childrenOf(dialog)) {
        auto window = wm->find(child);
        if (!window) continue;
        platform::LockGuard guard(currentKernelLock());
        if ((window->style & WS_TABSTOP) && window->visible && !(window->style & WS_DISABLED)) return child;
    }
    // Without a control that takes the focus the dialog keeps the keyboard itself.
    return nullptr;
}

// EM_SETSEL, BM_SETSTYLE and the push button styles, the controls' numbers: the window system
// stands below the controls.
constexpr UINT SelectTextMessage = 0x00B1;
constexpr UINT SetButtonStyleMessage = 0x00F4;
constexpr DWORD PushButtonStyle = 0x0000;
constexpr DWORD DefaultPushButtonStyle = 0x0001;

bool usable(const std::shared_ptr<Window>& window) {
    return window && window->visible && !(window->style & WS_DISABLED);
}

UINT dialogCodeOf(HWND control) { return control ? UINT(SendMessageW(control, WM_GETDLGCODE, 0, 0)) : 0; }

// The id DM_GETDEFID reports: the one DM_SETDEFID gave, else the control that calls itself the
// default push button; 0 when there is none.
int defaultIdOf(HWND dialog) {
    WindowManager* wm = currentWindowManager();
    auto window = wm->find(dialog);
    if (!window) return 0;
    {
        platform::LockGuard guard(currentKernelLock());
        if (window->dialog && window->dialog->defaultId) return window->dialog->defaultId;
    }
    for (HWND child : wm->childrenOf(dialog))
        if (dialogCodeOf(child) & DLGC_DEFPUSHBUTTON) return GetDlgCtrlID(child);
    return 0;
}

// DM_SETDEFID: the id is kept, and the push buttons' borders follow it.
void setDefaultId(HWND dialog, int id) {
    WindowManager* wm = currentWindowManager();
    auto window = wm->find(dialog);
    if (!window) return;
    for (HWND child : wm->childrenOf(dialog)) {
        UINT code = dialogCodeOf(child);
        if ((code & DLGC_DEFPUSHBUTTON) && GetDlgCtrlID(child) != id)
            SendMessageW(child, SetButtonStyleMessage, PushButtonStyle, TRUE);
        else if ((code & DLGC_UNDEFPUSHBUTTON) && GetDlgCtrlID(child) == id)
            SendMessageW(child, SetButtonStyleMessage, DefaultPushButtonStyle, TRUE);
    }
    platform::LockGuard guard(currentKernelLock());
    if (window->dialog) window->dialog->defaultId = id;
}

// Enter: the focused push button, else the default id, else IDOK, as a click of that button sent
// to the dialog. A disabled target takes the key and does nothing.
void pressDefault(HWND dialog) {
    HWND focus = GetFocus();
    int id = 0;
    HWND control = nullptr;
    if (focus && IsChild(dialog, focus) && (dialogCodeOf(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        if (!IsWindowEnabled(focus)) {
            MessageBeep(0);
            return;
        }
        id = GetDlgCtrlID(focus);
        control = focus;
    } else {
        LRESULT found = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        id = HIWORD(found) == DC_HASDEFID ? int(LOWORD(found)) : IDOK;
        control = GetDlgItem(dialog, id);
        if (control && !IsWindowEnabled(control)) {
            MessageBeep(0);
            return;
        }
    }
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, 0 /* BN_CLICKED */), reinterpret_cast<LPARAM>(control));
}

// The dialog manager's focus move: an edit it moves to has its whole text selected, so typing
// replaces it and Back erases it, as on the phone.
void focusControl(HWND control) {
    SetFocus(control);
    if (control && (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
        SendMessageW(control, SelectTextMessage, 0, -1);
}

void restoreFocus(HWND dialog) {
    WindowManager* wm = currentWindowManager();
    auto window = wm->find(dialog);
    if (!window || !window->dialog) return;
    HWND target;
    bool declined;
    {
        platform::LockGuard guard(currentKernelLock());
        target = window->dialog->savedFocus;
        declined = window->dialog->initialFocusDeclined;
    }
    bool saved = target && wm->find(target) && IsChild(dialog, target);
    if (!saved && declined) {
        // A dialog that declined the first field's focus gets none it did not ask for: a
        // control it focused itself keeps it, else the dialog keeps the keyboard.
        HWND focus = GetFocus();
        if (!focus || (focus != dialog && !IsChild(dialog, focus))) SetFocus(dialog);
        return;
    }
    if (!saved) target = firstTabStop(dialog);
    if (!target) SetFocus(dialog);
    else if (saved) SetFocus(target);
    else focusControl(target);
}

}  // namespace

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC procedure,
                                LPARAM parameter) {
    WindowManager* wm = currentWindowManager();
    if (!wm || !dialogTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::optional<DialogTemplate> parsed =
        parseDialogTemplate(reinterpret_cast<const uint8_t*>(dialogTemplate), templateBound(dialogTemplate));
    if (!parsed) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    const DialogTemplate& dialog = *parsed;
    auto state = std::make_unique<DialogState>();
    baseUnits(dialog, screenMetrics().dpi, state->baseUnitX, state->baseUnitY);
    int unitX = state->baseUnitX, unitY = state->baseUnitY;
    auto toX = [&](int dlu) { return dlu * unitX / 4; };
    auto toY = [&](int dlu) { return dlu * unitY / 8; };

    std::u16string className = dialog.className.empty() ? std::u16string(DIALOG_CLASS_NAME) : dialog.className;
    DWORD style = dialog.style;
    HWND handle = wm->create(dialog.exStyle, className.c_str(), dialog.title.c_str(), style & ~WS_VISIBLE,
                             toX(dialog.x), toY(dialog.y), toX(dialog.cx), toY(dialog.cy), parent, nullptr, instance,
                             nullptr, std::move(state));
    if (!handle) return nullptr;
    auto window = wm->find(handle);
    {
        platform::LockGuard guard(currentKernelLock());
        if (!window->dialog) window->dialog = std::make_unique<DialogState>();
        window->dialog->procedure = procedure;
    }

    // The template's font, made once for the dialog and handed to it and to every control.
    HFONT font = nullptr;
    if (dialog.hasFont) {
        LOGFONTW face{};
        face.lfHeight = -unitY;
        face.lfWeight = dialog.weight ? dialog.weight : FW_NORMAL;
        face.lfItalic = dialog.italic ? TRUE : FALSE;
        size_t length = std::min<size_t>(dialog.faceName.size(), LF_FACESIZE - 1);
        std::copy_n(dialog.faceName.begin(), length, face.lfFaceName);
        font = CreateFontIndirectW(&face);
        if (font) {
            {
                platform::LockGuard guard(currentKernelLock());
                window->dialog->font = font;
            }
            SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
    }

    for (const DialogItemTemplate& item : dialog.items) {
        std::u16string itemClass = item.className;
        if (itemClass.empty()) {
            const char16_t* standard = WindowManager::classNameOfAtom(item.classAtom);
            if (!standard) {
                DestroyWindow(handle);
                SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
                return nullptr;
            }
            itemClass = standard;
        }
        std::u16string title = item.title;
        // A picture static names its picture by number, as the template holds it.
        if (item.titleOrdinal) title = std::u16string{char16_t(0xFFFF), char16_t(item.titleOrdinal)};
        const void* creationData = item.creationData.empty() ? nullptr : item.creationData.data();
        HWND control = wm->create(item.exStyle, itemClass.c_str(), title.c_str(), item.style | WS_CHILD, toX(item.x),
                                  toY(item.y), toX(item.cx), toY(item.cy), handle,
                                  reinterpret_cast<HMENU>(UINT_PTR(item.id)), instance,
                                  const_cast<void*>(creationData));
        if (!control) {
            DestroyWindow(handle);
            return nullptr;
        }
        if (font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }

    HWND focus = firstTabStop(handle);
    LRESULT setFocus = wm->send(handle, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), parameter);
    if (!wm->find(handle)) return nullptr;
    // With FALSE the dialog procedure set the focus itself, or wants none given.
    HWND focusNow = setFocus ? nullptr : GetFocus();
    {
        platform::LockGuard guard(currentKernelLock());
        if (setFocus && focus) window->dialog->savedFocus = focus;
        if (!setFocus) {
            window->dialog->initialFocusDeclined = true;
            if (focusNow && IsChild(handle, focusNow)) window->dialog->savedFocus = focusNow;
        }
    }
    // The first field starts with its text selected, as a focus move of the dialog manager leaves it.
    if (setFocus && focus && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
        SendMessageW(focus, SelectTextMessage, 0, -1);
    if (style & WS_VISIBLE) {
        bool ended;
        {
            platform::LockGuard guard(currentKernelLock());
            ended = window->dialog->ended;
        }
        if (!ended) ShowWindow(handle, SW_SHOW);
    }
    return handle;
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC procedure,
                                LPARAM parameter) {
    WindowManager* wm = currentWindowManager();
    if (!wm) return -1;
    if (owner) {
        // A modal dialog's owner is a top-level window.
        auto ownerWindow = wm->find(owner);
        while (ownerWindow && !ownerWindow->isTopLevel()) ownerWindow = wm->find(ownerWindow->parent);
        owner = ownerWindow ? ownerWindow->handle : nullptr;
    }
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    HWND handle = CreateDialogIndirectParamW(instance, dialogTemplate, owner, procedure, parameter);
    if (!handle) {
        if (ownerWasEnabled) EnableWindow(owner, TRUE);
        return -1;
    }
    auto window = wm->find(handle);
    {
        platform::LockGuard guard(currentKernelLock());
        window->dialog->modal = true;
    }
    auto ended = [&] {
        platform::LockGuard guard(currentKernelLock());
        return window->destroyed || window->dialog->ended;
    };
    if (!ended() && !IsWindowVisible(handle)) ShowWindow(handle, SW_SHOW);
    MSG message;
    bool quit = false;
    int quitCode = 0;
    while (!ended()) {
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (!got) {
            quit = true;
            quitCode = int(message.wParam);
            break;
        }
        if (!IsDialogMessageW(handle, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    INT_PTR result;
    {
        platform::LockGuard guard(currentKernelLock());
        result = window->dialog ? window->dialog->result : 0;
    }
    // The owner is enabled and activated while the dialog still holds the foreground, so the
    // activation and the keys go back to it and not to whatever window lies below.
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    if (owner && wm->find(owner) && IsWindowVisible(owner)) {
        if (GetForegroundWindow() == handle) SetForegroundWindow(owner);
        SetActiveWindow(owner);
    }
    if (wm->find(handle)) DestroyWindow(handle);
    if (quit) PostQuitMessage(quitCode);
    return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    WindowManager* wm = currentWindowManager();
    auto window = wm ? wm->find(dialog) : nullptr;
    if (!isDialogWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bool modal;
    {
        platform::LockGuard guard(currentKernelLock());
        window->dialog->ended = true;
        window->dialog->result = result;
        modal = window->dialog->modal;
    }
    // The modal loop hides and destroys the dialog once its owner has the activation back.
    if (modal) wm->post(dialog, WM_NULL, 0, 0);  // wakes the modal loop
    return TRUE;
}

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowManager* wm = currentWindowManager();
    auto window = wm ? wm->find(dialog) : nullptr;
    if (!window) return 0;
    DLGPROC procedure = nullptr;
    {
        platform::LockGuard guard(currentKernelLock());
        if (window->dialog) procedure = window->dialog->procedure;
    }
    INT_PTR handled = procedure ? procedure(dialog, message, wParam, lParam) : FALSE;
    if (handled) {
        switch (message) {
            case WM_INITDIALOG:
            case WM_CTLCOLORMSGBOX:
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORLISTBOX:
            case WM_CTLCOLORBTN:
            case WM_CTLCOLORDLG:
            case WM_CTLCOLORSCROLLBAR:
            case WM_CTLCOLORSTATIC:
            case WM_VKEYTOITEM:
            case WM_CHARTOITEM:
                return handled;
            default: {
                if (!wm->find(dialog)) return 0;
                platform::LockGuard guard(currentKernelLock());
                return window->dialog ? window->dialog->messageResult : 0;
            }
        }
    }
    switch (message) {
        case WM_INITDIALOG:
            return 0;
        case WM_CLOSE: {
            // A dialog closes as its cancel command does; with its cancel button disabled it
            // beeps and stays.
            HWND cancel = GetDlgItem(dialog, IDCANCEL);
            if (cancel && !IsWindowEnabled(cancel)) {
                MessageBeep(0);
                return 0;
            }
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), reinterpret_cast<LPARAM>(cancel));
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                restoreFocus(dialog);
            } else {
                HWND focus = GetFocus();
                if (focus && IsChild(dialog, focus)) {
                    platform::LockGuard guard(currentKernelLock());
                    if (window->dialog) window->dialog->savedFocus = focus;
                }
            }
            return 0;
        case WM_SETFOCUS:
            restoreFocus(dialog);
            return 0;
        case WM_GETDLGCODE:
            return 0;
        case DM_GETDEFID: {
            int id = defaultIdOf(dialog);
            return id ? MAKELONG(id, DC_HASDEFID) : 0;
        }
        case DM_SETDEFID:
            setDefaultId(dialog, int(wParam));
            return TRUE;
        case WM_NEXTDLGCTL: {
            // lParam nonzero: wParam is the control; else wParam zero is the next tab stop,
            // nonzero the previous one.
            HWND target = lParam ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(dialog, GetFocus(), wParam ? TRUE : FALSE);
            if (target && (target == dialog || IsChild(dialog, target))) focusControl(target);
            return 0;
        }
        case WM_ERASEBKGND: {
            LRESULT erased = DefWindowProcW(dialog, message, wParam, lParam);
            drawDialogScrollBar(dialog, reinterpret_cast<HDC>(wParam));
            return erased;
        }
        case WM_NCDESTROY: {
            // The template's font goes with the dialog; its controls are gone by now.
            HFONT font = nullptr;
            {
                platform::LockGuard guard(currentKernelLock());
                if (window->dialog) std::swap(font, window->dialog->font);
            }
            if (font) DeleteObject(font);
            return DefWindowProcW(dialog, message, wParam, lParam);
        }
        default:
            return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

HWND GetDlgItem(HWND dialog, int id) {
    WindowManager* wm = currentWindowManager();
    if (!wm) return nullptr;
    for (HWND child : wm->childrenOf(dialog)) {
        auto window = wm->find(child);
        if (window && window->id == UINT_PTR(id)) return child;
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

int GetDlgCtrlID(HWND control) {
    WindowManager* wm = currentWindowManager();
    auto window = wm ? wm->find(control) : nullptr;
    return window ? int(window->id) : 0;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageW(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control && SetWindowTextW(control, text);
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int size) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        if (text && size > 0) text[0] = 0;
        return 0;
    }
    return UINT(GetWindowTextW(control, text, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    std::u16string text;
    long long number = isSigned ? (long long)(int)value : (long long)value;
    bool negative = number < 0;
    unsigned long long magnitude = negative ? (unsigned long long)(-number) : (unsigned long long)number;
    do {
        text.insert(text.begin(), char16_t(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude);
    if (negative) text.insert(text.begin(), u'-');
    return SetDlgItemTextW(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    WCHAR buffer[32];
    if (translated) *translated = FALSE;
    if (!GetDlgItemTextW(dialog, id, buffer, 32)) return 0;
    const WCHAR* p = buffer;
    while (*p == u' ') ++p;
    bool negative = false;
    if (isSigned && *p == u'-') negative = true, ++p;
    if (*p < u'0' || *p > u'9') return 0;
    unsigned long long value = 0;
    while (*p >= u'0' && *p <= u'9') {
        value = value * 10 + unsigned(*p - u'0');
        if (value > 0xFFFFFFFFull) return 0;
        ++p;
    }
    while (*p == u' ') ++p;
    if (*p) return 0;
    if (translated) *translated = TRUE;
    return negative ? UINT(-(long long)value) : UINT(value);
}

#define BM_GETCHECK_MESSAGE 0x00F0
#define BM_SETCHECK_MESSAGE 0x00F1

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return FALSE;
    SendMessageW(control, BM_SETCHECK_MESSAGE, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control ? UINT(SendMessageW(control, BM_GETCHECK_MESSAGE, 0, 0)) : 0;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    WindowManager* wm = currentWindowManager();
    if (!wm) return nullptr;
    std::vector<HWND> stops;
    for (HWND child : wm->childrenOf(dialog)) {
        auto window = wm->find(child);
        if (!window) continue;
        platform::LockGuard guard(currentKernelLock());
        if ((window->style & WS_TABSTOP) && window->visible && !(window->style & WS_DISABLED)) stops.push_back(child);
    }
    if (stops.empty()) return nullptr;
    auto at = std::find(stops.begin(), stops.end(), control);
    if (at == stops.end()) return previous ? stops.back() : stops.front();
    size_t index = size_t(at - stops.begin());
    index = previous ? (index + stops.size() - 1) % stops.size() : (index + 1) % stops.size();
    return stops[index];
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    WindowManager* wm = currentWindowManager();
    if (!wm || !wm->find(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::vector<HWND> children = wm->childrenOf(dialog);
    if (children.empty()) return nullptr;
    auto at = std::find(children.begin(), children.end(), control);
    if (at == children.end()) {
        if (control) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        at = previous ? children.end() - 1 : children.begin();
    }
    auto grouped = [&](size_t index) {
        auto window = wm->find(children[index]);
        platform::LockGuard guard(currentKernelLock());
        return window && (window->style & WS_GROUP);
    };
    // The group runs from a control with WS_GROUP (or the first) up to the next one with it.
    size_t index = size_t(at - children.begin());
    size_t first = index;
    while (first > 0 && !grouped(first)) --first;
    size_t last = index;
    while (last + 1 < children.size() && !grouped(last + 1)) ++last;
    size_t size = last - first + 1;
    for (size_t step = 1; step < size; ++step) {
        size_t offset = previous ? (index - first + size - step) % size : (index - first + step) % size;
        HWND candidate = children[first + offset];
        auto window = wm->find(candidate);
        bool ok;
        {
            platform::LockGuard guard(currentKernelLock());
            ok = usable(window);
        }
        if (ok) return candidate;
    }
    // None other in the group: the control itself.
    return children[index];
}

BOOL IsDialogMessageW(HWND dialog, LPMSG message) {
    WindowManager* wm = currentWindowManager();
    if (!wm || !message || !wm->find(dialog)) return FALSE;
    if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
    if (message->message == WM_KEYDOWN) {
        LRESULT code = SendMessageW(message->hwnd, WM_GETDLGCODE, message->wParam, reinterpret_cast<LPARAM>(message));
        if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) {
            switch (message->wParam) {
                // Without a control to move to, the key stays with the focus window (a dialog
                // that keeps the keyboard itself sees it).
                case 0x09: {  // Tab
                    if (code & DLGC_WANTTAB) break;
                    HWND next = GetNextDlgTabItem(dialog, GetFocus(), FALSE);
                    if (!next) break;
                    focusControl(next);
                    return TRUE;
                }
                case 0x0D:  // Enter, the Action key: on its press
                    // A check box or a radio button keeps the Action key on the phone: with no
                    // pointer and no Space key, Action is the only way to tick it.
                    if ((code & DLGC_BUTTON) && !(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) break;
                    pressDefault(dialog);
                    return TRUE;
                // Escape is the phone's Back key: it is not the dialog's IDCANCEL here. The soft-key
                // bar takes Back first (it erases in an edit, or closes a dialog that has no edit)
                // and a key it leaves stays with the focus window.
                // Up and Down move between the fields of the whole dialog, not within a group as
                // on a desktop: a phone's dialog is one column of fields and the navigation pad
                // is the only way between them. Left and Right stay with the control (a spinner
                // turns its value with them).
                case 0x26:    // Up
                case 0x28:    // Down
                    if (!(code & DLGC_WANTARROWS)) {
                        HWND next = GetNextDlgTabItem(dialog, GetFocus(), message->wParam == 0x26);
                        if (!next) break;
                        focusControl(next);
                        return TRUE;
                    }
                    break;
                default:
                    break;
            }
        }
    }
    TranslateMessage(message);
    DispatchMessageW(message);
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    WindowManager* wm = currentWindowManager();
    auto window = wm ? wm->find(dialog) : nullptr;
    if (!isDialogWindow(window) || !rect) return FALSE;
    int unitX, unitY;
    {
        platform::LockGuard guard(currentKernelLock());
        unitX = window->dialog->baseUnitX;
        unitY = window->dialog->baseUnitY;
    }
    rect->left = rect->left * unitX / 4;
    rect->right = rect->right * unitX / 4;
    rect->top = rect->top * unitY / 8;
    rect->bottom = rect->bottom * unitY / 8;
    return TRUE;
}

LONG GetDialogBaseUnits() {
    int height = (9 * screenMetrics().dpi + 36) / 72;
    return MAKELONG((height + 1) / 2, height);
}
