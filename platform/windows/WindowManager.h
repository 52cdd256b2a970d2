// The window system: classes, the window tree and z-order, message delivery between threads,
// activation, foreground and focus. All window state is kept under the kernel lock (the lock order
// is in kernel/Kernel.h); window procedures are always called without it. find() needs no lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Mutex.h"
#include "platform/base/Types.h"
#include "platform/handles/HandleTable.h"
#include "platform/kernel/Kernel.h"  // the kernel lock, which the helpers named …Locked need held
#include "platform/windows/Window.h"
#include "platform/windows/WindowApi.h"

namespace platform {

class Device;
class Kernel;
class Thread;
struct SentMessage;
class ThreadQueue;

// A WM_ACTIVATE to deliver once the kernel lock is released.
struct ActivationNotice {
    HWND window;
    WPARAM wParam;
    LPARAM lParam;
};
using ActivationNotices = std::vector<ActivationNotice>;

class WindowManager {
public:
    explicit WindowManager(Device& device);
    ~WindowManager();

    // --- Classes ---
    ATOM registerClass(const WNDCLASSW& description, bool systemClass);
    bool unregisterClass(LPCWSTR name);
    std::shared_ptr<WindowClass> findClass(LPCWSTR nameOrAtom);
    // The standard controls written as atoms in dialog templates.
    static const char16_t* classNameOfAtom(WORD atom);

    // --- Windows ---
    std::shared_ptr<Window> find(HWND handle);
    HWND create(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width, int height,
                HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID parameter,
                std::unique_ptr<DialogState> dialog = nullptr);
    bool destroy(HWND handle);
    // Destroys every window of a thread that ends (on that thread), then drops what is left
    // without messages.
    void destroyThreadWindows(Thread& thread);
    void dropThreadWindows(Thread& thread);
    HWND findTopLevel(LPCWSTR className, LPCWSTR title);
    std::vector<HWND> topLevelWindows();  // front to back
    std::vector<HWND> childrenOf(HWND parent);
    // Moves a child window under another parent (to the top of its children); returns the old one.
    HWND setParent(HWND child, HWND parent);

    // --- Geometry ---
    RECT screenRectLocked(const Window& window) REQUIRES(kernel_.mutex);    // the window rectangle in screen coordinates (lock held)
    RECT clientRectLocked(const Window& window) REQUIRES(kernel_.mutex);    // client rectangle in its own coordinates (lock held)
    POINT clientOriginLocked(const Window& window) REQUIRES(kernel_.mutex); // the client area's top left in screen coordinates (lock held)
    bool move(HWND handle, int x, int y, int width, int height, bool repaint);
    bool visibleOnScreenLocked(const Window& window) REQUIRES(kernel_.mutex);  // it and every ancestor visible, not minimized (lock held)
    // It needs painting and can be seen: visible, and not wholly off the screen (lock held).
    bool paintDueLocked(const Window& window) REQUIRES(kernel_.mutex);

    // --- Messages ---
    LRESULT send(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    bool sendNotify(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    bool post(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    bool postToThread(Thread& thread, const MSG& message, bool front = false);
    enum class Got { Message, Quit, None };
    Got getMessage(MSG* message, HWND filter, UINT first, UINT last, bool remove, bool wait);
    LRESULT dispatch(const MSG* message);
    // The message dispatch() is delivering on the calling thread now (a copy), and a number that
    // tells one delivery from the next (0: none). A window procedure on the phone cannot tell a
    // posted message from a sent one; the tests' message recorder reads it here.
    struct Dispatching {
        MSG message{};
        uint64_t serial = 0;
    };
    static Dispatching dispatching();
    LRESULT call(const std::shared_ptr<Window>& window, UINT message, WPARAM wParam, LPARAM lParam);
    UINT registerMessage(LPCWSTR name);

    // --- Timers ---
    UINT_PTR setTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
    bool killTimer(HWND window, UINT_PTR id);

    // --- Visibility, activation, focus ---
    bool show(HWND handle, int command);
    HWND setFocus(HWND handle);
    HWND focus();
    HWND setActive(HWND handle);
    HWND active();
    bool setForeground(HWND handle);
    HWND foreground();
    void bringToTop(HWND handle);
    bool enable(HWND handle, bool enable);

    // --- Painting ---
    // A context on the window's part of its top-level window's surface; for painting, the
    // update area is taken (validated) and reported through `update` and `erase`.
    HDC windowContext(HWND handle, bool forPaint, RECT* update = nullptr, bool* erase = nullptr);
    // A top-level window shows `picture` as its own from now on, and paints into it (a popup
    // menu's window and the picture its rows are painted into). False unless it is the window's
    // size.
    bool setPicture(HWND handle, std::shared_ptr<Surface> picture);
    // The pictures of the windows on screen, back to front, each with its screen rectangle.
    std::vector<std::pair<RECT, std::shared_ptr<Surface>>> visibleSurfaces();
    // Marks a top-level window as a soft-key menu bar (see Window::softKeyBar).
    void setSoftKeyBar(HWND handle);
    // The window in front: the first top-level window on the screen that can be activated (menu
    // bars and popup menus never are); null when there is none.
    HWND frontWindow();
    // Whether that soft-key bar is on the screen now.
    bool softKeyBarShown(HWND bar);
    void invalidate(HWND handle, const RECT* rect, bool erase);
    void validate(HWND handle);
    // Called whenever what the screen shows may have changed, on whichever thread changed it. The
    // listener may be set or cleared while the device runs; once the setter returns, the old one
    // is not running and will not be called again. It must not call back into the window system.
    void setScreenChangedListener(std::function<void()> listener);
    void screenChanged();
    // Called, without the kernel lock, for each window once it is gone (what others keep for it
    // can then go too).
    void setWindowGoneListener(std::function<void(HWND)> listener) { windowGone_ = std::move(listener); }

    // Where a window's selection is on the screen: a context menu asked for from the keypad
    // (WM_CONTEXTMENU at -1, -1) is placed there when its thread takes it from the queue.
    void setSelectionPointFinder(std::function<POINT(HWND)> finder) { selectionPoint_ = std::move(finder); }
    // Called, without any lock held, as a thread asks for its next message with GetMessage: the
    // changes its last message made are complete then (the registry saves them, once).
    void setBeforeWaitHook(std::function<void()> hook) { beforeWait_ = std::move(hook); }
    void placeKeypadContextMenu(MSG& message);

    // DefWindowProc's WM_CANCELMODE ends the menu loop of the calling thread, which the menus
    // above the window system keep.
    void setCancelModeHandler(std::function<void()> handler) { cancelMode_ = std::move(handler); }
    void cancelMode() {
        if (cancelMode_) cancelMode_();
    }

    // The cursor set with SetCursor; busy while it is the wait cursor. Returns the one before
    // (and whether that one was busy).
    HCURSOR setCursor(HCURSOR cursor, bool busy, bool& wasBusy);
    HCURSOR cursor();
    bool busy();

    // The window that keyboard input reaches now: the focus window of the foreground thread.
    HWND keyboardTarget();

    Kernel& kernel() { return kernel_; }
    // The kernel lock, under which the …Locked helpers run.
    KernelLock& kernelLock() RETURN_CAPABILITY(kernel_.mutex) { return kernel_.mutex; }
    Device& device() { return device_; }

private:
    // The window behind a handle, also while it is being destroyed; null for a stale handle.
    std::shared_ptr<Window> lookup(HWND handle) const;
    void processInboundLocked(std::unique_lock<KernelLock>& lock, Thread& self) REQUIRES(kernel_.mutex);
    void completeLocked(SentMessage& sent) REQUIRES(kernel_.mutex);
    void unlinkLocked(Window& window) REQUIRES(kernel_.mutex);
    void announceGone(const std::vector<std::shared_ptr<Window>>& windows);
    void destroyTree(const std::shared_ptr<Window>& window, std::vector<std::shared_ptr<Window>>& order);
    HWND nextToActivateLocked(HWND leaving) REQUIRES(kernel_.mutex);
    // The window that takes the activation meant for `handle`: itself, or, while it is disabled,
    // the enabled window it owns that holds it (a modal dialog or box).
    HWND enabledPopupLocked(HWND handle) REQUIRES(kernel_.mutex);
    void activateLocked(std::unique_lock<KernelLock>& lock, HWND handle, bool makeForeground,
                        ActivationNotices& notices) REQUIRES(kernel_.mutex);
    void deliverActivation(ActivationNotices& notices);
    void logShow(const Window& window, int command);
    void invalidateTreeLocked(Window& window) REQUIRES(kernel_.mutex);
    bool shownLocked(const Window& window) REQUIRES(kernel_.mutex);  // visible, not minimized, and so are its owners
    HWND frontWindowLocked() REQUIRES(kernel_.mutex);
    bool softKeyBarShownLocked(const Window& bar, HWND front) REQUIRES(kernel_.mutex);
    void raiseLocked(HWND handle) REQUIRES(kernel_.mutex);

    Device& device_;
    Kernel& kernel_;
    HandleTable<Window> table_{0x57};
    std::vector<std::shared_ptr<Window>> all_ GUARDED_BY(kernel_.mutex);  // creation order (parents before children)
    std::vector<HWND> topLevel_ GUARDED_BY(kernel_.mutex);                // front to back
    std::vector<std::shared_ptr<WindowClass>> classes_ GUARDED_BY(kernel_.mutex);
    std::vector<std::u16string> registeredMessages_ GUARDED_BY(kernel_.mutex);
    HWND foreground_ GUARDED_BY(kernel_.mutex) = nullptr;
    ATOM nextAtom_ GUARDED_BY(kernel_.mutex) = 0xC000;
    platform::Mutex screenChangedMutex_;  // a leaf: held only around the listener and its setting
    std::function<void()> screenChanged_ GUARDED_BY(screenChangedMutex_);
    std::function<void(HWND)> windowGone_;
    std::function<POINT(HWND)> selectionPoint_;
    std::function<void()> cancelMode_;
    std::function<void()> beforeWait_;
    HCURSOR cursor_ = nullptr;
    bool busy_ = false;
    // Moves on whenever a window of any manager is marked destroyed, and when a manager goes: a
    // thread's remembered look-up (see send) is good only while this has not moved.
    static inline std::atomic<uint64_t> windowsGone_{0};
};

// The window manager of the device running on this thread, or null when none does; and that
// device's kernel lock (on a device thread only).
WindowManager* currentWindowManager();
KernelLock& currentKernelLock();

}  // namespace platform
