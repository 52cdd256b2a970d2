#include "platform/windows/WindowManager.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Errors.h"
#include "platform/input/Input.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/text/WideText.h"

namespace platform {

namespace {

bool isAtom(LPCWSTR name) { return IS_INTRESOURCE(name); }

}  // namespace

WindowManager::WindowManager(Device& device) : device_(device), kernel_(device.kernel()) {}

WindowManager::~WindowManager() = default;

// --- Classes ---

const char16_t* WindowManager::classNameOfAtom(WORD atom) {
    switch (atom) {
        case 0x0080: return u"Button";
        case 0x0081: return u"Edit";
        case 0x0082: return u"Static";
        case 0x0083: return u"ListBox";
        case 0x0084: return u"ScrollBar";
        case 0x0085: return u"ComboBox";
        default: return nullptr;
    }
}

ATOM WindowManager::registerClass(const WNDCLASSW& description, bool systemClass) {
    if (!description.lpszClassName || isAtom(description.lpszClassName) || !description.lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Thread* self = Kernel::currentThread();
    DWORD process = systemClass ? 0 : (self ? self->process->id : 0);
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    for (auto& existing : classes_) {
        if (existing->ownerProcess == process && equalsNoCase(existing->name, description.lpszClassName)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = description.lpszClassName;
    windowClass->procedure = description.lpfnWndProc;
    windowClass->style = description.style;
    windowClass->classExtra = description.cbClsExtra;
    windowClass->windowExtra = description.cbWndExtra;
    windowClass->instance = description.hInstance;
    windowClass->icon = description.hIcon;
    windowClass->background = description.hbrBackground;
    windowClass->ownerProcess = process;
    windowClass->atom = nextAtom_++;
    classes_.push_back(windowClass);
    return windowClass->atom;
}

bool WindowManager::unregisterClass(LPCWSTR name) {
    Thread* self = Kernel::currentThread();
    DWORD process = self ? self->process->id : 0;
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    for (auto it = classes_.begin(); it != classes_.end(); ++it) {
        bool match = isAtom(name) ? (*it)->atom == WORD(reinterpret_cast<uintptr_t>(name))
                                  : equalsNoCase((*it)->name, name);
        if (match && (*it)->ownerProcess == process) {
            classes_.erase(it);
            return true;
        }
    }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return false;
}

std::shared_ptr<WindowClass> WindowManager::findClass(LPCWSTR nameOrAtom) {
    if (!nameOrAtom) return nullptr;
    std::u16string name;
    WORD atom = 0;
    if (isAtom(nameOrAtom)) {
        atom = WORD(reinterpret_cast<uintptr_t>(nameOrAtom));
        if (const char16_t* standard = classNameOfAtom(atom)) name = standard;
    } else {
        name = nameOrAtom;
    }
    Thread* self = Kernel::currentThread();
    DWORD process = self ? self->process->id : 0;
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    std::shared_ptr<WindowClass> system;
    for (auto& windowClass : classes_) {
        bool match = name.empty() ? windowClass->atom == atom : equalsNoCase(windowClass->name, name);
        if (!match) continue;
        if (windowClass->ownerProcess == process && process != 0) return windowClass;
        if (windowClass->ownerProcess == 0) system = windowClass;
    }
    return system;
}

// --- Windows ---

std::shared_ptr<Window> WindowManager::find(HWND handle) {
    if (!handle) return nullptr;
    auto window = table_.find(reinterpret_cast<uintptr_t>(handle));
    if (!window || window->destroyed) return nullptr;
    return window;
}

HWND WindowManager::create(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                           int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID parameter,
                           std::unique_ptr<DialogState> dialog) {
    Thread* self = Kernel::currentThread();
    if (!self) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    std::shared_ptr<WindowClass> windowClass = findClass(className);
    if (!windowClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return nullptr;
    }
    std::shared_ptr<Window> parentWindow;
    if (parent) {
        parentWindow = find(parent);
        if (!parentWindow) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    } else if (style & WS_CHILD) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const DeviceConfig& config = device_.config();
    if (x == CW_USEDEFAULT) x = 0, y = 0;
    if (width == CW_USEDEFAULT) width = config.screenWidth, height = config.screenHeight;

    auto window = std::make_shared<Window>();
    window->windowClass = windowClass;
    window->procedure = windowClass->procedure;
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->instance = instance;
    window->thread = self;
    window->processId = self->process->id;
    window->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    window->dialog = std::move(dialog);
    HWND handle = reinterpret_cast<HWND>(table_.add(window));
    window->handle = handle;
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        all_.push_back(window);
        if (style & WS_CHILD) {
            window->parent = parent;
            window->id = reinterpret_cast<UINT_PTR>(menuOrId);
            parentWindow->children.push_back(handle);  // new children go to the bottom of the z-order
        } else {
            // A top-level window's "parent" is its owner, always a top-level window.
            if (parentWindow) {
                while (parentWindow && !parentWindow->isTopLevel()) parentWindow = find(parentWindow->parent);
                window->owner = parentWindow ? parentWindow->handle : nullptr;
            }
            topLevel_.insert(topLevel_.begin(), handle);
        }
    }

    CREATESTRUCTW create{};
    create.lpCreateParams = parameter;
    create.hInstance = instance;
    create.hMenu = menuOrId;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = LONG(style);
    create.lpszName = title;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    if (!call(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        destroy(handle);
        return nullptr;
    }
    if (call(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        destroy(handle);
        return nullptr;
    }
    if (!find(handle)) return nullptr;  // destroyed itself while being created
    RECT client;
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        client = clientRect(*window);
    }
    call(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    call(window, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
    if (style & WS_VISIBLE) {
        if (window->isTopLevel()) {
            show(handle, SW_SHOW);
        } else {
            std::lock_guard<std::mutex> guard(kernel_.mutex);
            window->visible = true;
            window->style |= WS_VISIBLE;
            window->needsPaint = window->needsErase = true;
            window->invalid = clientRect(*window);
        }
    }
    return handle;
}

void WindowManager::destroyTree(const std::shared_ptr<Window>& window, std::vector<std::shared_ptr<Window>>& order) {
    order.push_back(window);
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        children = window->children;
    }
    for (HWND child : children) {
        if (auto childWindow = find(child)) destroyTree(childWindow, order);
    }
}

bool WindowManager::destroy(HWND handle) {
    std::shared_ptr<Window> window = find(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (window->thread != Kernel::currentThread()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        if (window->destroying) return true;
        window->destroying = true;
    }
    // Windows it owns go first.
    std::vector<HWND> owned;
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        for (HWND top : topLevel_) {
            auto other = table_.find(reinterpret_cast<uintptr_t>(top));
            if (other && other->owner == handle && other->thread == window->thread) owned.push_back(top);
        }
    }
    for (HWND other : owned) destroy(other);

    bool wasVisible;
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        wasVisible = window->visible;
    }
    if (wasVisible && window->isTopLevel()) {
        // Hidden first, so the next window is activated before this one goes.
        std::vector<std::pair<HWND, std::pair<WPARAM, LPARAM>>> notices;
        {
            std::unique_lock<std::mutex> lock(kernel_.mutex);
            window->visible = false;
            window->style &= ~WS_VISIBLE;
            if (foreground_ == handle || window->thread->active == handle) {
                HWND next = nextToActivate(handle);
                if (window->thread->active == handle) window->thread->active = nullptr;
                if (foreground_ == handle) foreground_ = nullptr;
                if (next) activateLocked(lock, next, true, notices);
            }
        }
        deliverActivation(notices);
        screenChanged();
    }

    std::vector<std::shared_ptr<Window>> order;
    destroyTree(window, order);
    // WM_DESTROY from the window down to its children, then WM_NCDESTROY from the leaves up.
    for (auto& each : order) call(each, WM_DESTROY, 0, 0);
    for (auto it = order.rbegin(); it != order.rend(); ++it) call(*it, WM_NCDESTROY, 0, 0);
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        for (auto& each : order) unlinkLocked(*each);
    }
    for (auto& each : order) table_.remove(reinterpret_cast<uintptr_t>(each->handle));
    if (wasVisible) screenChanged();
    return true;
}

void WindowManager::unlinkLocked(Window& window) {
    window.destroyed = true;
    device_.input().dropWindow(window.handle);
    window.visible = false;
    if (window.parent) {
        if (auto parent = table_.find(reinterpret_cast<uintptr_t>(window.parent))) {
            auto& siblings = parent->children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
        }
    }
    topLevel_.erase(std::remove(topLevel_.begin(), topLevel_.end(), window.handle), topLevel_.end());
    all_.erase(std::remove_if(all_.begin(), all_.end(), [&](auto& w) { return w.get() == &window; }), all_.end());
    if (foreground_ == window.handle) foreground_ = nullptr;
    if (Thread* thread = window.thread) {
        if (thread->focus == window.handle) thread->focus = nullptr;
        if (thread->active == window.handle) thread->active = nullptr;
        if (thread->capture == window.handle) thread->capture = nullptr;
        auto& timers = thread->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [&](auto& t) { return t.window == window.handle; }),
                     timers.end());
    }
}

void WindowManager::destroyThreadWindows(Thread& thread) {
    // A thread that ends takes its windows with it. They are destroyed as DestroyWindow would,
    // so window procedures free what they keep; on a thread that is being stopped a procedure
    // that waits for something unwinds, and what remains is dropped without messages.
    if (Kernel::currentThread() == &thread) {
        std::vector<HWND> windows;
        {
            std::lock_guard<std::mutex> guard(kernel_.mutex);
            for (HWND handle : topLevel_) {
                auto window = table_.find(reinterpret_cast<uintptr_t>(handle));
                if (window && window->thread == &thread && !window->destroying) windows.push_back(handle);
            }
        }
        for (HWND handle : windows) {
            try {
                if (find(handle)) destroy(handle);
            } catch (const ThreadExit&) {
                break;
            }
        }
    }
    dropThreadWindows(thread);
}

void WindowManager::dropThreadWindows(Thread& thread) {
    std::vector<std::shared_ptr<Window>> dying;
    bool foregroundLost = false;
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        for (auto& window : all_) {
            if (window->thread == &thread) dying.push_back(window);
        }
        for (auto& window : dying) {
            if (foreground_ == window->handle) foregroundLost = true;
            unlinkLocked(*window);
        }
    }
    for (auto& window : dying) table_.remove(reinterpret_cast<uintptr_t>(window->handle));
    if (foregroundLost) {
        std::vector<std::pair<HWND, std::pair<WPARAM, LPARAM>>> notices;
        {
            std::unique_lock<std::mutex> lock(kernel_.mutex);
            if (HWND next = nextToActivate(nullptr)) activateLocked(lock, next, true, notices);
        }
        deliverActivation(notices);
    }
    if (!dying.empty()) screenChanged();
}

HWND WindowManager::findTopLevel(LPCWSTR className, LPCWSTR title) {
    // Windows of every process are found, so the class is compared by name, not looked up among
    // the caller's own classes; only an atom needs the class table.
    std::u16string wanted;
    if (className) {
        if (isAtom(className)) {
            auto windowClass = findClass(className);
            if (!windowClass) return nullptr;
            wanted = windowClass->name;
        } else {
            wanted = className;
        }
    }
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    for (HWND handle : topLevel_) {
        auto window = table_.find(reinterpret_cast<uintptr_t>(handle));
        if (!window || window->destroyed) continue;
        if (className && !equalsNoCase(window->windowClass->name, wanted)) continue;
        if (title && window->text != title) continue;
        return handle;
    }
    return nullptr;
}

std::vector<HWND> WindowManager::topLevelWindows() {
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    return topLevel_;
}

std::vector<HWND> WindowManager::childrenOf(HWND parent) {
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    auto window = table_.find(reinterpret_cast<uintptr_t>(parent));
    return window ? window->children : std::vector<HWND>{};
}

// --- Geometry ---

namespace {
int borderOf(const Window& window) {
    if (window.isTopLevel()) return 0;  // the phone draws no frames around top-level windows
    int border = 0;
    if (window.style & WS_BORDER) border += 1;
    if (window.exStyle & WS_EX_CLIENTEDGE) border += 2;
    return border;
}
}  // namespace

POINT WindowManager::clientOrigin(const Window& window) {
    POINT origin{window.rect.left + borderOf(window), window.rect.top + borderOf(window)};
    if (window.parent) {
        if (auto parent = table_.find(reinterpret_cast<uintptr_t>(window.parent))) {
            POINT parentOrigin = clientOrigin(*parent);
            origin.x += parentOrigin.x;
            origin.y += parentOrigin.y;
        }
    }
    return origin;
}

RECT WindowManager::screenRect(const Window& window) {
    RECT rect = window.rect;
    if (window.parent) {
        if (auto parent = table_.find(reinterpret_cast<uintptr_t>(window.parent))) {
            POINT origin = clientOrigin(*parent);
            rect.left += origin.x;
            rect.right += origin.x;
            rect.top += origin.y;
            rect.bottom += origin.y;
        }
    }
    return rect;
}

RECT WindowManager::clientRect(const Window& window) {
    int border = borderOf(window);
    LONG width = std::max<LONG>(0, window.rect.right - window.rect.left - 2 * border);
    LONG height = std::max<LONG>(0, window.rect.bottom - window.rect.top - 2 * border);
    return RECT{0, 0, width, height};
}

bool WindowManager::visibleOnScreen(const Window& window) {
    const Window* each = &window;
    std::shared_ptr<Window> hold;
    while (each) {
        if (!each->visible || each->minimized || each->destroyed) return false;
        if (!each->parent) return true;
        hold = table_.find(reinterpret_cast<uintptr_t>(each->parent));
        each = hold.get();
    }
    return false;
}

bool WindowManager::move(HWND handle, int x, int y, int width, int height, bool repaint) {
    std::shared_ptr<Window> window = find(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    bool moved, sized;
    RECT client;
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        RECT old = window->rect;
        RECT now{x, y, x + std::max(0, width), y + std::max(0, height)};
        moved = old.left != now.left || old.top != now.top;
        sized = (old.right - old.left) != (now.right - now.left) || (old.bottom - old.top) != (now.bottom - now.top);
        window->rect = now;
        client = clientRect(*window);
        if (repaint && window->visible) {
            window->needsPaint = window->needsErase = true;
            window->invalid = client;
        }
    }
    WINDOWPOS position{handle, nullptr, x, y, width, height, 0};
    call(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    if (moved) call(window, WM_MOVE, 0, MAKELPARAM(x, y));
    if (sized) call(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    if (moved || sized) screenChanged();
    return true;
}

// --- Messages ---

LRESULT WindowManager::call(const std::shared_ptr<Window>& window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC procedure;
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        if (window->destroyed) return 0;
        procedure = window->procedure;
    }
    if (!procedure) return 0;
    return procedure(window->handle, message, wParam, lParam);
}

void WindowManager::complete(SentMessage& sent) {
    sent.done = true;
    if (sent.sender) kernel_.wake(*sent.sender);
    if (sent.hostWaiter) sent.hostWaiter->notify_all();
}

void WindowManager::processInbound(std::unique_lock<std::mutex>& lock, Thread& self) {
    while (!self.inbound.empty()) {
        std::shared_ptr<SentMessage> sent = self.inbound.front();
        self.inbound.pop_front();
        auto window = table_.find(reinterpret_cast<uintptr_t>(sent->window));
        lock.unlock();
        LRESULT result = 0;
        try {
            ++self.inSendDepth;
            if (window && !window->destroyed) result = call(window, sent->message, sent->wParam, sent->lParam);
            --self.inSendDepth;
        } catch (...) {
            --self.inSendDepth;
            lock.lock();
            complete(*sent);
            throw;
        }
        lock.lock();
        sent->result = result;
        complete(*sent);
    }
}

LRESULT WindowManager::send(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<Window> window = find(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    Thread* self = Kernel::currentThread();
    if (window->thread == self) return call(window, message, wParam, lParam);

    auto sent = std::make_shared<SentMessage>();
    sent->window = handle;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = self;
    std::condition_variable hostWaiter;
    if (!self) sent->hostWaiter = &hostWaiter;
    std::unique_lock<std::mutex> lock(kernel_.mutex);
    Thread* target = window->thread;
    if (window->destroyed || target->finished) return 0;
    target->inbound.push_back(sent);
    kernel_.wake(*target);
    if (self) {
        // While waiting, this thread answers what others send it, so two threads sending to
        // each other never deadlock.
        while (!sent->done) {
            if (!self->inbound.empty()) {
                processInbound(lock, *self);
                continue;
            }
            kernel_.block(lock, *self);
        }
    } else {
        hostWaiter.wait(lock, [&] { return sent->done; });
    }
    return sent->result;
}

bool WindowManager::sendNotify(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<Window> window = find(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (window->thread == Kernel::currentThread()) {
        call(window, message, wParam, lParam);
        return true;
    }
    auto sent = std::make_shared<SentMessage>();
    sent->window = handle;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->notify = true;
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    if (window->destroyed || window->thread->finished) return false;
    window->thread->inbound.push_back(sent);
    kernel_.wake(*window->thread);
    return true;
}

bool WindowManager::postToThread(Thread& thread, const MSG& message, bool front) {
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    if (thread.finished) return false;
    if (front) thread.posted.push_front(message);
    else thread.posted.push_back(message);
    kernel_.wake(thread);
    return true;
}

bool WindowManager::post(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{handle, message, wParam, lParam, kernel_.tickCount(), {}};
    if (!handle) {
        Thread* self = Kernel::currentThread();
        return self && postToThread(*self, msg);
    }
    std::shared_ptr<Window> window = find(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return postToThread(*window->thread, msg);
}

WindowManager::Got WindowManager::getMessage(MSG* message, HWND filter, UINT first, UINT last, bool remove, bool wait) {
    Thread* self = Kernel::currentThread();
    if (!self || !message) return Got::None;
    auto matches = [&](const MSG& m) {
        if (filter && m.hwnd != filter) {
            // A filter window also takes its children's messages.
            auto window = table_.find(reinterpret_cast<uintptr_t>(m.hwnd));
            bool child = false;
            while (window && window->parent) {
                if (window->parent == filter) {
                    child = true;
                    break;
                }
                window = table_.find(reinterpret_cast<uintptr_t>(window->parent));
            }
            if (!child) return false;
        }
        if (first == 0 && last == 0) return true;
        return m.message >= first && m.message <= last;
    };
    std::unique_lock<std::mutex> lock(kernel_.mutex);
    for (;;) {
        processInbound(lock, *self);
        for (auto it = self->posted.begin(); it != self->posted.end(); ++it) {
            if (!matches(*it)) continue;
            *message = *it;
            if (remove) self->posted.erase(it);
            self->lastMessage = *message;
            return message->message == WM_QUIT ? Got::Quit : Got::Message;
        }
        if (self->quitPosted) {
            *message = MSG{nullptr, WM_QUIT, WPARAM(self->quitCode), 0, kernel_.tickCount(), {}};
            if (remove) self->quitPosted = false;
            return Got::Quit;
        }
        uint64_t now = kernel_.now();
        std::optional<uint64_t> nextTimer;
        for (auto& timer : self->timers) {
            if (timer.due <= now) {
                MSG tick{timer.window, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.procedure),
                         kernel_.tickCount(), {}};
                if (!matches(tick)) continue;
                *message = tick;
                if (remove) timer.due = now + std::max<UINT>(1, timer.interval);
                return Got::Message;
            }
            if (!nextTimer || timer.due < *nextTimer) nextTimer = timer.due;
        }
        for (auto& window : all_) {
            if (window->thread != self || !window->needsPaint || window->destroyed) continue;
            if (!visibleOnScreen(*window)) continue;
            MSG paint{window->handle, WM_PAINT, 0, 0, kernel_.tickCount(), {}};
            if (!matches(paint)) continue;
            *message = paint;
            return Got::Message;
        }
        if (!wait) return Got::None;
        kernel_.block(lock, *self, nextTimer);
    }
}

LRESULT WindowManager::dispatch(const MSG* message) {
    if (!message) return 0;
    if (message->message == WM_TIMER && message->lParam) {
        auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
        procedure(message->hwnd, WM_TIMER, message->wParam, kernel_.tickCount());
        return 0;
    }
    std::shared_ptr<Window> window = find(message->hwnd);
    if (!window || window->thread != Kernel::currentThread()) return 0;
    return call(window, message->message, message->wParam, message->lParam);
}

UINT WindowManager::registerMessage(LPCWSTR name) {
    if (!name || !*name) return 0;
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    for (size_t i = 0; i < registeredMessages_.size(); ++i) {
        if (equalsNoCase(registeredMessages_[i], name)) return UINT(0xC000 + i);
    }
    registeredMessages_.push_back(name);
    return UINT(0xC000 + registeredMessages_.size() - 1);
}

// --- Timers ---

UINT_PTR WindowManager::setTimer(HWND handle, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    Thread* self = Kernel::currentThread();
    if (!self) return 0;
    if (handle) {
        auto window = find(handle);
        if (!window || window->thread != self) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    }
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    if (!handle && id == 0) {
        id = 1;
        for (auto& timer : self->timers) id = std::max(id, timer.id + 1);
    }
    uint64_t due = kernel_.now() + std::max<UINT>(1, elapse);
    for (auto& timer : self->timers) {
        if (timer.window == handle && timer.id == id) {
            timer.interval = elapse;
            timer.due = due;
            timer.procedure = reinterpret_cast<void*>(procedure);
            return id;
        }
    }
    self->timers.push_back(TimerEntry{handle, id, elapse, due, reinterpret_cast<void*>(procedure)});
    return id;
}

bool WindowManager::killTimer(HWND handle, UINT_PTR id) {
    Thread* self = Kernel::currentThread();
    if (!self) return false;
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    auto& timers = self->timers;
    auto it = std::remove_if(timers.begin(), timers.end(), [&](auto& t) { return t.window == handle && t.id == id; });
    bool found = it != timers.end();
    timers.erase(it, timers.end());
    return found;
}

// --- Visibility, activation, focus ---

void WindowManager::logShow(const Window& window, int command) {
    device_.log().event("show").text(window.windowClass->name).text(window.text).number(command);
}

HWND WindowManager::nextToActivate(HWND leaving) {
    auto leavingWindow = table_.find(reinterpret_cast<uintptr_t>(leaving));
    // The owner first, when it can take over.
    if (leavingWindow && leavingWindow->owner) {
        auto owner = table_.find(reinterpret_cast<uintptr_t>(leavingWindow->owner));
        if (owner && owner->visible && !owner->minimized && !owner->destroyed && !(owner->style & WS_DISABLED))
            return owner->handle;
    }
    for (HWND handle : topLevel_) {
        if (handle == leaving) continue;
        auto window = table_.find(reinterpret_cast<uintptr_t>(handle));
        if (!window || window->destroyed || !window->visible || window->minimized) continue;
        if (window->style & WS_DISABLED) continue;
        if (window->exStyle & WS_EX_NOACTIVATE) continue;
        return handle;
    }
    return nullptr;
}

void WindowManager::activateLocked(std::unique_lock<std::mutex>&, HWND handle, bool makeForeground,
                                   std::vector<std::pair<HWND, std::pair<WPARAM, LPARAM>>>& notices) {
    auto window = table_.find(reinterpret_cast<uintptr_t>(handle));
    if (!window || window->destroyed) return;
    Thread* thread = window->thread;
    HWND previousActive = thread->active;
    HWND previousForeground = foreground_;
    if (makeForeground && previousForeground && previousForeground != handle) {
        auto old = table_.find(reinterpret_cast<uintptr_t>(previousForeground));
        if (old && old->thread != thread && old->thread->active) {
            notices.push_back({old->thread->active, {MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(handle)}});
            old->thread->active = nullptr;
        }
    }
    if (previousActive != handle) {
        if (previousActive)
            notices.push_back({previousActive, {MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(handle)}});
        thread->active = handle;
        notices.push_back({handle, {MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(previousActive)}});
    }
    if (makeForeground) foreground_ = handle;
    raiseLocked(handle);
}

void WindowManager::raiseLocked(HWND handle) {
    // To the top of the z-order, with the windows it owns (its menu bar, its dialogs) just in
    // front of it, and the topmost windows in front of everything.
    auto it = std::find(topLevel_.begin(), topLevel_.end(), handle);
    if (it == topLevel_.end()) return;
    topLevel_.erase(it);
    std::vector<HWND> owned;
    for (auto each = topLevel_.begin(); each != topLevel_.end();) {
        auto window = table_.find(reinterpret_cast<uintptr_t>(*each));
        if (window && window->owner == handle) {
            owned.push_back(*each);
            each = topLevel_.erase(each);
        } else {
            ++each;
        }
    }
    std::vector<HWND> front = owned;
    front.push_back(handle);
    topLevel_.insert(topLevel_.begin(), front.begin(), front.end());
    std::stable_partition(topLevel_.begin(), topLevel_.end(), [&](HWND h) {
        auto window = table_.find(reinterpret_cast<uintptr_t>(h));
        return window && (window->exStyle & WS_EX_TOPMOST);
    });
}

void WindowManager::deliverActivation(std::vector<std::pair<HWND, std::pair<WPARAM, LPARAM>>>& notices) {
    for (auto& [handle, params] : notices) sendNotify(handle, WM_ACTIVATE, params.first, params.second);
    notices.clear();
}

bool WindowManager::show(HWND handle, int command) {
    std::shared_ptr<Window> window = find(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    bool wasVisible;
    bool topLevel = window->isTopLevel();
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        wasVisible = window->visible;
    }
    if (topLevel) logShow(*window, command);
    bool showing = command != SW_HIDE;
    if (showing != wasVisible) call(window, WM_SHOWWINDOW, showing ? TRUE : FALSE, 0);
    std::vector<std::pair<HWND, std::pair<WPARAM, LPARAM>>> notices;
    bool sizeAgain = false;
    RECT client{};
    {
        std::unique_lock<std::mutex> lock(kernel_.mutex);
        if (window->destroyed) return wasVisible;
        bool wasMinimized = window->minimized;
        switch (command) {
            case SW_HIDE:
                window->visible = false;
                window->style &= ~WS_VISIBLE;
                break;
            case SW_MINIMIZE:
                window->visible = true;
                window->style |= WS_VISIBLE;
                window->minimized = true;
                break;
            default:
                window->visible = true;
                window->style |= WS_VISIBLE;
                if (command == SW_RESTORE || command == SW_SHOWNORMAL || command == SW_MAXIMIZE) window->minimized = false;
                break;
        }
        if (window->visible && !window->minimized) {
            invalidateTreeLocked(*window);
            sizeAgain = !window->shownBefore || wasMinimized;
            window->shownBefore = true;
            client = clientRect(*window);
        }
        if (topLevel) {
            bool leaving = !window->visible || window->minimized;
            if (leaving && (foreground_ == handle || window->thread->active == handle)) {
                HWND next = nextToActivate(handle);
                if (window->thread->active == handle) window->thread->active = nullptr;
                if (foreground_ == handle) foreground_ = nullptr;
                if (next) activateLocked(lock, next, true, notices);
            } else if (!leaving && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE) {
                activateLocked(lock, handle, true, notices);
            }
        }
    }
    if (sizeAgain) {
        call(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        call(window, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
    }
    deliverActivation(notices);
    screenChanged();
    return wasVisible;
}

HWND WindowManager::setFocus(HWND handle) {
    Thread* self = Kernel::currentThread();
    if (!self) return nullptr;
    std::shared_ptr<Window> window;
    if (handle) {
        window = find(handle);
        if (!window || window->thread != self) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    }
    HWND previous;
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        previous = self->focus;
        if (previous == handle) return previous;
        self->focus = handle;
    }
    if (previous) {
        if (auto old = find(previous)) call(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    }
    if (window) call(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND WindowManager::focus() {
    Thread* self = Kernel::currentThread();
    if (!self) return nullptr;
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    return self->focus;
}

HWND WindowManager::setActive(HWND handle) {
    Thread* self = Kernel::currentThread();
    std::shared_ptr<Window> window = find(handle);
    if (!self || !window || window->thread != self || !window->isTopLevel()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND previous;
    std::vector<std::pair<HWND, std::pair<WPARAM, LPARAM>>> notices;
    {
        std::unique_lock<std::mutex> lock(kernel_.mutex);
        previous = self->active;
        auto foregroundWindow = table_.find(reinterpret_cast<uintptr_t>(foreground_));
        bool foregroundThread = !foregroundWindow || foregroundWindow->thread == self;
        activateLocked(lock, handle, foregroundThread, notices);
    }
    deliverActivation(notices);
    return previous;
}

HWND WindowManager::active() {
    Thread* self = Kernel::currentThread();
    if (!self) return nullptr;
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    return self->active;
}

bool WindowManager::setForeground(HWND handle) {
    std::shared_ptr<Window> window = find(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // A child window brings its top-level window forward.
    while (window && !window->isTopLevel()) window = find(window->parent);
    if (!window) return false;
    std::vector<std::pair<HWND, std::pair<WPARAM, LPARAM>>> notices;
    {
        std::unique_lock<std::mutex> lock(kernel_.mutex);
        activateLocked(lock, window->handle, true, notices);
    }
    deliverActivation(notices);
    screenChanged();
    return true;
}

HWND WindowManager::foreground() {
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    return foreground_;
}

void WindowManager::bringToTop(HWND handle) {
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    raiseLocked(handle);
}

bool WindowManager::enable(HWND handle, bool enable) {
    std::shared_ptr<Window> window = find(handle);
    if (!window) return false;
    bool wasDisabled;
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        wasDisabled = (window->style & WS_DISABLED) != 0;
        if (enable) window->style &= ~WS_DISABLED;
        else window->style |= WS_DISABLED;
    }
    if (wasDisabled == enable) call(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

// --- Painting ---

void WindowManager::invalidate(HWND handle, const RECT* rect, bool erase) {
    std::shared_ptr<Window> window = find(handle);
    if (!window) return;
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        RECT client = clientRect(*window);
        RECT area = rect ? *rect : client;
        if (window->needsPaint) {
            window->invalid.left = std::min(window->invalid.left, area.left);
            window->invalid.top = std::min(window->invalid.top, area.top);
            window->invalid.right = std::max(window->invalid.right, area.right);
            window->invalid.bottom = std::max(window->invalid.bottom, area.bottom);
        } else {
            window->invalid = area;
        }
        window->needsPaint = true;
        window->needsErase = window->needsErase || erase;
        kernel_.wake(*window->thread);
        // Children paint over their parent, so they paint again after it.
        for (HWND child : window->children) {
            if (auto childWindow = table_.find(reinterpret_cast<uintptr_t>(child))) invalidateTreeLocked(*childWindow);
        }
    }
}

void WindowManager::invalidateTreeLocked(Window& window) {
    if (window.destroyed || !window.visible) return;
    window.needsPaint = window.needsErase = true;
    window.invalid = clientRect(window);
    if (window.thread) kernel_.wake(*window.thread);
    for (HWND child : window.children) {
        if (auto childWindow = table_.find(reinterpret_cast<uintptr_t>(child))) invalidateTreeLocked(*childWindow);
    }
}

void WindowManager::validate(HWND handle) {
    std::shared_ptr<Window> window = find(handle);
    if (!window) return;
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        window->needsPaint = false;
        window->needsErase = false;
        window->invalid = RECT{};
    }
    screenChanged();
}

void WindowManager::screenChanged() {
    if (screenChanged_) screenChanged_();
}

HWND WindowManager::keyboardTarget() {
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    auto window = table_.find(reinterpret_cast<uintptr_t>(foreground_));
    if (!window || window->destroyed) return nullptr;
    Thread* thread = window->thread;
    if (thread->focus) return thread->focus;
    if (thread->active) return thread->active;
    return foreground_;
}

}  // namespace platform
