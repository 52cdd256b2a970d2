// The window calls of the phone's programs, on the device's window system.
#include "platform/windows/WindowApi.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Errors.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/windows/ThreadQueue.h"
#include "platform/windows/WindowManager.h"

using namespace platform;

namespace {

std::shared_ptr<Window> windowOf(HWND handle) {
    WindowManager* wm = currentWindowManager();
    auto window = wm ? wm->find(handle) : nullptr;
    if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

}  // namespace

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    WindowManager* wm = currentWindowManager();
    if (!wm || !windowClass) return 0;
    return wm->registerClass(*windowClass, false);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    WindowManager* wm = currentWindowManager();
    return wm && wm->unregisterClass(className);
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, LPWNDCLASSW out) {
    WindowManager* wm = currentWindowManager();
    auto windowClass = wm ? wm->findClass(className) : nullptr;
    if (!windowClass || !out) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    std::memset(out, 0, sizeof *out);
    out->style = windowClass->style;
    out->lpfnWndProc = windowClass->procedure;
    out->cbClsExtra = windowClass->classExtra;
    out->cbWndExtra = windowClass->windowExtra;
    out->hInstance = windowClass->instance;
    out->hIcon = windowClass->icon;
    out->hbrBackground = windowClass->background;
    out->lpszClassName = className;
    return TRUE;
}

int GetClassNameW(HWND handle, LPWSTR className, int size) {
    auto window = windowOf(handle);
    if (!window || !className || size <= 0) return 0;
    const std::u16string& name = window->windowClass->name;
    int count = int(std::min<size_t>(name.size(), size_t(size - 1)));
    std::memcpy(className, name.data(), size_t(count) * sizeof(WCHAR));
    className[count] = 0;
    return count;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID parameter) {
    WindowManager* wm = currentWindowManager();
    if (!wm) return nullptr;
    return wm->create(exStyle, className, windowName, style, x, y, width, height, parent, menuOrId, instance,
                      parameter);
}

BOOL DestroyWindow(HWND window) {
    WindowManager* wm = currentWindowManager();
    return wm && wm->destroy(window);
}

BOOL IsWindow(HWND window) {
    WindowManager* wm = currentWindowManager();
    return wm && wm->find(window) != nullptr;
}

BOOL IsWindowVisible(HWND handle) {
    auto window = windowOf(handle);
    if (!window) return FALSE;
    platform::LockGuard guard(currentWindowManager()->kernelLock());
    return currentWindowManager()->visibleOnScreenLocked(*window) || (window->visible && window->minimized);
}

BOOL IsWindowEnabled(HWND handle) {
    auto window = windowOf(handle);
    if (!window) return FALSE;
    platform::LockGuard guard(currentKernelLock());
    return (window->style & WS_DISABLED) == 0;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    WindowManager* wm = currentWindowManager();
    return wm && wm->enable(window, enable != 0);
}

BOOL IsChild(HWND parent, HWND handle) {
    auto window = windowOf(handle);
    while (window && window->parent) {
        if (window->parent == parent) return TRUE;
        window = currentWindowManager()->find(window->parent);
    }
    return FALSE;
}

HWND GetParent(HWND handle) {
    auto window = windowOf(handle);
    if (!window) return nullptr;
    platform::LockGuard guard(currentKernelLock());
    return window->parent ? window->parent : window->owner;
}

HWND SetParent(HWND child, HWND parent) {
    if (!windowOf(child) || (parent && !windowOf(parent))) return nullptr;
    return currentWindowManager()->setParent(child, parent);
}

HWND GetAncestor(HWND handle, UINT flags) {
    auto window = windowOf(handle);
    if (!window) return nullptr;
    WindowManager* wm = currentWindowManager();
    switch (flags) {
        case GA_PARENT: {
            // The parent, never the owner; a top-level window's is the desktop.
            HWND parent;
            {
                platform::LockGuard guard(currentKernelLock());
                parent = window->parent;
            }
            return parent ? parent : GetDesktopWindow();
        }
        case GA_ROOT:
        case GA_ROOTOWNER: {
            // Up the parents (and for GA_ROOTOWNER the owners too) to the last one.
            std::shared_ptr<Window> at = window;
            for (;;) {
                HWND next;
                {
                    platform::LockGuard guard(currentKernelLock());
                    next = at->parent ? at->parent : (flags == GA_ROOTOWNER ? at->owner : nullptr);
                }
                auto up = next ? wm->find(next) : nullptr;
                if (!up) return at->handle;
                at = up;
            }
        }
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

HWND GetWindow(HWND handle, UINT relation) {
    auto window = windowOf(handle);
    if (!window) return nullptr;
    WindowManager* wm = currentWindowManager();
    std::vector<HWND> siblings;
    if (window->parent) siblings = wm->childrenOf(window->parent);
    else siblings = wm->topLevelWindows();
    auto at = std::find(siblings.begin(), siblings.end(), handle);
    switch (relation) {
        case GW_HWNDFIRST: return siblings.empty() ? nullptr : siblings.front();
        case GW_HWNDLAST: return siblings.empty() ? nullptr : siblings.back();
        case GW_HWNDNEXT: return (at == siblings.end() || at + 1 == siblings.end()) ? nullptr : *(at + 1);
        case GW_HWNDPREV: return (at == siblings.end() || at == siblings.begin()) ? nullptr : *(at - 1);
        case GW_OWNER: return window->owner;
        case GW_CHILD: {
            auto children = wm->childrenOf(handle);
            return children.empty() ? nullptr : children.front();
        }
        default: return nullptr;
    }
}

HWND GetDesktopWindow() {
    WindowManager* wm = currentWindowManager();
    return wm ? wm->findTopLevel(u"DesktopExplorerWindow", nullptr) : nullptr;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    WindowManager* wm = currentWindowManager();
    return wm ? wm->findTopLevel(className, windowName) : nullptr;
}

DWORD GetWindowThreadProcessId(HWND handle, LPDWORD processId) {
    auto window = windowOf(handle);
    if (!window) return 0;
    if (processId) *processId = window->processId;
    return window->thread ? window->thread->id : 0;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM parameter) {
    WindowManager* wm = currentWindowManager();
    if (!wm || !callback) return FALSE;
    for (HWND handle : wm->topLevelWindows()) {
        if (!wm->find(handle)) continue;
        if (!callback(handle, parameter)) break;
    }
    return TRUE;
}

LONG_PTR GetWindowLongW(HWND handle, int index) {
    auto window = windowOf(handle);
    if (!window) return 0;
    platform::LockGuard guard(currentKernelLock());
    switch (index) {
        case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(window->procedure.load());
        case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
        case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(window->parent ? window->parent : window->owner);
        case GWL_STYLE: return LONG_PTR(LONG(window->style));
        case GWL_EXSTYLE: return LONG_PTR(LONG(window->exStyle));
        case GWL_USERDATA: return window->userData;
        case GWL_ID: return LONG_PTR(window->id);
        default: break;
    }
    if (window->dialog) {
        switch (index) {
            case DWL_MSGRESULT: return window->dialog->messageResult;
            case DWL_DLGPROC: return reinterpret_cast<LONG_PTR>(window->dialog->procedure);
            case DWL_USER: return window->dialog->user;
            default: break;
        }
    }
    if (index >= 0 && index + 4 <= window->windowClass->windowExtra) {
        auto it = window->extra.find(index);
        return it == window->extra.end() ? 0 : it->second;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

LONG_PTR SetWindowLongW(HWND handle, int index, LONG_PTR value) {
    auto window = windowOf(handle);
    if (!window) return 0;
    platform::LockGuard guard(currentKernelLock());
    LONG_PTR old = 0;
    switch (index) {
        case GWL_WNDPROC:
            // Any thread may subclass any window: the phone's programs share one address space.
            old = reinterpret_cast<LONG_PTR>(window->procedure.exchange(reinterpret_cast<WNDPROC>(value)));
            return old;
        case GWL_STYLE:
            old = LONG_PTR(LONG(window->style));
            window->style = DWORD(value) & ~WS_VISIBLE;
            if (window->visible) window->style |= WS_VISIBLE;
            return old;
        case GWL_EXSTYLE:
            old = LONG_PTR(LONG(window->exStyle));
            window->exStyle = DWORD(value);
            return old;
        case GWL_USERDATA:
            old = window->userData;
            window->userData = value;
            return old;
        case GWL_ID:
            old = LONG_PTR(window->id);
            window->id = UINT_PTR(value);
            return old;
        default: break;
    }
    if (window->dialog) {
        switch (index) {
            case DWL_MSGRESULT:
                old = window->dialog->messageResult;
                window->dialog->messageResult = value;
                return old;
            case DWL_DLGPROC:
                old = reinterpret_cast<LONG_PTR>(window->dialog->procedure);
                window->dialog->procedure = reinterpret_cast<DLGPROC>(value);
                return old;
            case DWL_USER:
                old = window->dialog->user;
                window->dialog->user = value;
                return old;
            default: break;
        }
    }
    if (index >= 0 && index + 4 <= window->windowClass->windowExtra) {
        old = window->extra[index];
        window->extra[index] = value;
        return old;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

BOOL ShowWindow(HWND window, int command) {
    WindowManager* wm = currentWindowManager();
    return wm && wm->show(window, command);
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    WindowManager* wm = currentWindowManager();
    return wm && wm->move(window, x, y, width, height, repaint != 0);
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    auto window = windowOf(handle);
    if (!window) return FALSE;
    WindowManager* wm = currentWindowManager();
    RECT rect;
    {
        platform::LockGuard guard(currentKernelLock());
        rect = window->rect;
    }
    if (flags & SWP_NOMOVE) x = rect.left, y = rect.top;
    if (flags & SWP_NOSIZE) width = rect.right - rect.left, height = rect.bottom - rect.top;
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
        wm->move(handle, x, y, width, height, !(flags & SWP_NOREDRAW));
    if (!(flags & SWP_NOZORDER) && window->isTopLevel() && (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST))
        wm->bringToTop(handle);
    if (flags & SWP_SHOWWINDOW) wm->show(handle, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) wm->show(handle, SW_HIDE);
    return TRUE;
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
    auto window = windowOf(handle);
    if (!window || !rect) return FALSE;
    platform::LockGuard guard(currentWindowManager()->kernelLock());
    *rect = currentWindowManager()->screenRectLocked(*window);
    return TRUE;
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
    auto window = windowOf(handle);
    if (!window || !rect) return FALSE;
    platform::LockGuard guard(currentWindowManager()->kernelLock());
    *rect = currentWindowManager()->clientRectLocked(*window);
    return TRUE;
}

BOOL ScreenToClient(HWND handle, LPPOINT point) {
    auto window = windowOf(handle);
    if (!window || !point) return FALSE;
    platform::LockGuard guard(currentWindowManager()->kernelLock());
    POINT origin = currentWindowManager()->clientOriginLocked(*window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND handle, LPPOINT point) {
    auto window = windowOf(handle);
    if (!window || !point) return FALSE;
    platform::LockGuard guard(currentWindowManager()->kernelLock());
    POINT origin = currentWindowManager()->clientOriginLocked(*window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT fromOrigin{0, 0}, toOrigin{0, 0};
    if (from) {
        auto window = windowOf(from);
        if (!window) return 0;
        platform::LockGuard guard(currentWindowManager()->kernelLock());
        fromOrigin = currentWindowManager()->clientOriginLocked(*window);
    }
    if (to) {
        auto window = windowOf(to);
        if (!window) return 0;
        platform::LockGuard guard(currentWindowManager()->kernelLock());
        toOrigin = currentWindowManager()->clientOriginLocked(*window);
    }
    int dx = fromOrigin.x - toOrigin.x, dy = fromOrigin.y - toOrigin.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(WORD(dx), WORD(dy));
}

BOOL BringWindowToTop(HWND window) {
    WindowManager* wm = currentWindowManager();
    if (!wm || !wm->find(window)) return FALSE;
    wm->bringToTop(window);
    return TRUE;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
    WindowManager* wm = currentWindowManager();
    if (!wm || !wm->find(window)) return FALSE;
    return wm->send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowTextW(HWND window, LPWSTR text, int size) {
    WindowManager* wm = currentWindowManager();
    if (!wm || !wm->find(window) || !text || size <= 0) return 0;
    return int(wm->send(window, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND window) {
    WindowManager* wm = currentWindowManager();
    if (!wm || !wm->find(window)) return 0;
    return int(wm->send(window, WM_GETTEXTLENGTH, 0, 0));
}

HWND SetFocus(HWND window) {
    WindowManager* wm = currentWindowManager();
    return wm ? wm->setFocus(window) : nullptr;
}

HWND GetFocus() {
    WindowManager* wm = currentWindowManager();
    return wm ? wm->focus() : nullptr;
}

HWND SetActiveWindow(HWND window) {
    WindowManager* wm = currentWindowManager();
    return wm ? wm->setActive(window) : nullptr;
}

HWND GetActiveWindow() {
    WindowManager* wm = currentWindowManager();
    return wm ? wm->active() : nullptr;
}

BOOL SetForegroundWindow(HWND window) {
    WindowManager* wm = currentWindowManager();
    return wm && wm->setForeground(window);
}

HWND GetForegroundWindow() {
    WindowManager* wm = currentWindowManager();
    return wm ? wm->foreground() : nullptr;
}

HWND SetCapture(HWND handle) {
    Thread* self = Kernel::currentThread();
    if (!self || !windowOf(handle)) return nullptr;
    platform::LockGuard guard(currentKernelLock());
    HWND old = queueOf(*self).capture;
    queueOf(*self).capture = handle;
    return old;
}

BOOL ReleaseCapture() {
    Thread* self = Kernel::currentThread();
    if (!self) return FALSE;
    platform::LockGuard guard(currentKernelLock());
    queueOf(*self).capture = nullptr;
    return TRUE;
}

HWND GetCapture() {
    Thread* self = Kernel::currentThread();
    if (!self) return nullptr;
    platform::LockGuard guard(currentKernelLock());
    return queueOf(*self).capture;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowManager* wm = currentWindowManager();
    return wm ? wm->send(window, message, wParam, lParam) : 0;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowManager* wm = currentWindowManager();
    return wm && wm->post(window, message, wParam, lParam);
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    Device* device = Device::current();
    auto thread = device ? device->kernel().thread(threadId) : nullptr;
    if (!thread) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MSG msg{nullptr, message, wParam, lParam, device->tickCount(), {}};
    return currentWindowManager()->postToThread(*thread, msg);
}

BOOL SendNotifyMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowManager* wm = currentWindowManager();
    return wm && wm->sendNotify(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    Thread* self = Kernel::currentThread();
    if (!self) return;
    platform::LockGuard guard(currentKernelLock());
    queueOf(*self).quitPosted = true;
    queueOf(*self).quitCode = exitCode;
}

BOOL GetMessageW(LPMSG message, HWND window, UINT first, UINT last) {
    WindowManager* wm = currentWindowManager();
    if (!wm || !message) return -1;
    if (wm->getMessage(message, window, first, last, true, true) != WindowManager::Got::Message) return FALSE;
    wm->placeKeypadContextMenu(*message);
    return TRUE;
}

BOOL PeekMessageW(LPMSG message, HWND window, UINT first, UINT last, UINT remove) {
    WindowManager* wm = currentWindowManager();
    if (!wm || !message) return FALSE;
    if (wm->getMessage(message, window, first, last, (remove & PM_REMOVE) != 0, false) == WindowManager::Got::None)
        return FALSE;
    wm->placeKeypadContextMenu(*message);
    return TRUE;
}

BOOL TranslateMessage(const MSG* message) {
    if (!message || message->message != WM_KEYDOWN) return FALSE;
    WPARAM vk = message->wParam;
    WCHAR character = 0;
    if (vk >= '0' && vk <= '9') character = WCHAR(vk);
    else if (vk >= 'A' && vk <= 'Z') character = WCHAR(vk - 'A' + 'a');
    else if (vk == 0x77) character = u'*';   // the star key
    else if (vk == 0x78) character = u'#';   // the pound key
    else if (vk == 0x08 || vk == 0x0D || vk == 0x20) character = WCHAR(vk);
    if (!character) return FALSE;
    Thread* self = Kernel::currentThread();
    if (!self) return FALSE;
    MSG charMessage = *message;
    charMessage.message = WM_CHAR;
    charMessage.wParam = character;
    return currentWindowManager()->postToThread(*self, charMessage, true);
}

LRESULT DispatchMessageW(const MSG* message) {
    WindowManager* wm = currentWindowManager();
    return wm ? wm->dispatch(message) : 0;
}

BOOL WaitMessage() {
    MSG message;
    WindowManager* wm = currentWindowManager();
    return wm && wm->getMessage(&message, nullptr, 0, 0, false, true) != WindowManager::Got::None;
}

UINT RegisterWindowMessageW(LPCWSTR name) {
    WindowManager* wm = currentWindowManager();
    return wm ? wm->registerMessage(name) : 0;
}

DWORD GetMessagePos() { return 0; }

LONG GetMessageTime() {
    Thread* self = Kernel::currentThread();
    return self ? LONG(queueOf(*self).lastMessage.time) : 0;
}

BOOL InSendMessage() {
    Thread* self = Kernel::currentThread();
    return self && queueOf(*self).inSendDepth > 0;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    WindowManager* wm = currentWindowManager();
    return wm ? wm->setTimer(window, id, elapse, procedure) : 0;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    WindowManager* wm = currentWindowManager();
    return wm && wm->killTimer(window, id);
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    WindowManager* wm = currentWindowManager();
    if (!wm || !wm->find(window)) return FALSE;
    wm->invalidate(window, rect, erase != 0);
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT*) {
    WindowManager* wm = currentWindowManager();
    if (!wm || !wm->find(window)) return FALSE;
    wm->validate(window);
    return TRUE;
}

BOOL UpdateWindow(HWND handle) {
    auto window = windowOf(handle);
    if (!window) return FALSE;
    bool paint;
    {
        platform::LockGuard guard(currentWindowManager()->kernelLock());
        paint = currentWindowManager()->paintDueLocked(*window);
    }
    if (paint) currentWindowManager()->send(handle, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL) {
    auto window = windowOf(handle);
    if (!window) return FALSE;
    platform::LockGuard guard(currentKernelLock());
    if (rect) *rect = window->needsPaint ? window->invalid : RECT{};
    return window->needsPaint;
}

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT destination, const RECT* source) {
    if (!destination || !source) return FALSE;
    *destination = *source;
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL IntersectRect(LPRECT destination, const RECT* a, const RECT* b) {
    if (!destination || !a || !b) return FALSE;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *destination = RECT{};
        return FALSE;
    }
    *destination = r;
    return TRUE;
}

BOOL UnionRect(LPRECT destination, const RECT* a, const RECT* b) {
    if (!destination || !a || !b) return FALSE;
    if (IsRectEmpty(a)) return CopyRect(destination, b) && !IsRectEmpty(b);
    if (IsRectEmpty(b)) return CopyRect(destination, a);
    *destination = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                        std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT point) {
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
