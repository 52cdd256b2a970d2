// What needs painting, and the pictures painted: every top-level window has a surface of its own,
// which its children paint into through contexts clipped to their part of it.
#include "platform/windows/WindowManager.h"

#include <algorithm>

#include "platform/gdi/GdiRuntime.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/Kernel.h"

namespace platform {

void WindowManager::invalidate(HWND handle, const RECT* rect, bool erase) {
    std::shared_ptr<Window> window = find(handle);
    if (!window) return;
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        RECT client = clientRectLocked(*window);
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
        kernel_.wakeLocked(*window->thread);
        // Children paint over their parent, so they paint again after it.
        for (HWND child : window->children) {
            if (auto childWindow = lookup(child)) invalidateTreeLocked(*childWindow);
        }
    }
}

void WindowManager::invalidateTreeLocked(Window& window) {
    if (window.destroyed || !window.visible) return;
    window.needsPaint = window.needsErase = true;
    window.invalid = clientRectLocked(window);
    if (window.thread) kernel_.wakeLocked(*window.thread);
    for (HWND child : window.children) {
        if (auto childWindow = lookup(child)) invalidateTreeLocked(*childWindow);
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

HDC WindowManager::windowContext(HWND handle, bool forPaint, RECT* update, bool* erase) {
    std::shared_ptr<Window> window = find(handle);
    if (!window) return nullptr;
    std::shared_ptr<Surface> surface;
    POINT origin;
    RECT clip;
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        std::shared_ptr<Window> top = window;
        while (top && !top->isTopLevel()) top = lookup(top->parent);
        if (!top) return nullptr;
        int width = std::max<LONG>(1, top->rect.right - top->rect.left);
        int height = std::max<LONG>(1, top->rect.bottom - top->rect.top);
        if (!top->surface || top->surface->width() != width || top->surface->height() != height) {
            // A new picture starts white and everything on it paints again.
            top->surface = Surface::create(width, height, 0x00FFFFFF);
            if (!top->surface) return nullptr;
            if (top.get() != window.get()) invalidateTreeLocked(*top);
        }
        surface = top->surface;
        POINT client = clientOriginLocked(*window);
        origin = POINT{client.x - top->rect.left, client.y - top->rect.top};
        RECT own = clientRectLocked(*window);
        clip = RECT{origin.x, origin.y, origin.x + own.right, origin.y + own.bottom};
        // Never outside an ancestor's client area.
        for (auto each = window; each && !each->isTopLevel();) {
            each = lookup(each->parent);
            if (!each) break;
            POINT parentClient = clientOriginLocked(*each);
            RECT parentArea = clientRectLocked(*each);
            LONG left = parentClient.x - top->rect.left, topEdge = parentClient.y - top->rect.top;
            clip.left = std::max(clip.left, left);
            clip.top = std::max(clip.top, topEdge);
            clip.right = std::min(clip.right, left + parentArea.right);
            clip.bottom = std::min(clip.bottom, topEdge + parentArea.bottom);
        }
        if (clip.right < clip.left) clip.right = clip.left;
        if (clip.bottom < clip.top) clip.bottom = clip.top;
        if (forPaint) {
            if (update) *update = window->needsPaint ? window->invalid : clientRectLocked(*window);
            if (erase) *erase = window->needsErase;
            window->needsPaint = false;
            window->needsErase = false;
            window->invalid = RECT{};
        }
    }
    return createSurfaceDC(surface, origin, clip);
}

std::vector<std::pair<RECT, std::shared_ptr<Surface>>> WindowManager::visibleSurfaces() {
    std::vector<std::pair<RECT, std::shared_ptr<Surface>>> out;
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    for (auto it = topLevel_.rbegin(); it != topLevel_.rend(); ++it) {
        auto window = lookup(*it);
        if (!window || window->destroyed || !window->visible || window->minimized || !window->surface) continue;
        // An owned window (a menu bar, a dialog) is seen only while its owner is.
        bool ownerShown = true;
        for (auto owner = lookup(window->owner); owner;
             owner = lookup(owner->owner)) {
            if (owner->destroyed || !owner->visible || owner->minimized) {
                ownerShown = false;
                break;
            }
        }
        if (!ownerShown) continue;
        out.emplace_back(window->rect, window->surface);
    }
    return out;
}

}  // namespace platform
