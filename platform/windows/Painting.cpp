// Painting: every top-level window has a surface of its own, which its children paint into
// through contexts clipped to their part of it; BeginPaint takes the update area.
#include <algorithm>

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiRuntime.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/windows/WindowApi.h"
#include "platform/windows/WindowManager.h"

namespace platform {

HDC WindowManager::windowContext(HWND handle, bool forPaint, RECT* update, bool* erase) {
    std::shared_ptr<Window> window = find(handle);
    if (!window) return nullptr;
    std::shared_ptr<Surface> surface;
    POINT origin;
    RECT clip;
    // A child's frame (WS_BORDER, WS_EX_CLIENTEDGE) lies outside its client area; the phone
    // draws it with each paint.
    RECT frame{};
    int frameWidth = 0;
    RECT frameClip{-0x10000, -0x10000, 0x10000, 0x10000};
    {
        std::lock_guard<std::mutex> guard(kernel_.mutex);
        std::shared_ptr<Window> top = window;
        while (top && !top->isTopLevel()) top = table_.find(reinterpret_cast<uintptr_t>(top->parent));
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
        POINT client = clientOrigin(*window);
        origin = POINT{client.x - top->rect.left, client.y - top->rect.top};
        RECT own = clientRect(*window);
        clip = RECT{origin.x, origin.y, origin.x + own.right, origin.y + own.bottom};
        if (!window->isTopLevel()) {
            RECT outer = screenRect(*window);
            frame = RECT{outer.left - top->rect.left, outer.top - top->rect.top, outer.right - top->rect.left,
                         outer.bottom - top->rect.top};
            frameWidth = int(origin.x - frame.left);
        }
        // Never outside an ancestor's client area.
        for (auto each = window; each && !each->isTopLevel();) {
            each = table_.find(reinterpret_cast<uintptr_t>(each->parent));
            if (!each) break;
            POINT parentClient = clientOrigin(*each);
            RECT parentArea = clientRect(*each);
            LONG left = parentClient.x - top->rect.left, topEdge = parentClient.y - top->rect.top;
            for (RECT* area : {&clip, &frameClip}) {
                area->left = std::max(area->left, left);
                area->top = std::max(area->top, topEdge);
                area->right = std::min(area->right, left + parentArea.right);
                area->bottom = std::min(area->bottom, topEdge + parentArea.bottom);
            }
        }
        for (RECT* area : {&clip, &frameClip}) {
            if (area->right < area->left) area->right = area->left;
            if (area->bottom < area->top) area->bottom = area->top;
        }
        if (forPaint) {
            if (update) *update = window->needsPaint ? window->invalid : clientRect(*window);
            if (erase) *erase = window->needsErase;
            window->needsPaint = false;
            window->needsErase = false;
            window->invalid = RECT{};
        }
    }
    if (forPaint && frameWidth > 0) {
        frameClip.left = std::max(frameClip.left, frame.left);
        frameClip.top = std::max(frameClip.top, frame.top);
        frameClip.right = std::min(frameClip.right, frame.right);
        frameClip.bottom = std::min(frameClip.bottom, frame.bottom);
        if (frameClip.right > frameClip.left && frameClip.bottom > frameClip.top) {
            if (HDC frameDC = createSurfaceDC(surface, POINT{frame.left, frame.top}, frameClip)) {
                RECT ring{0, 0, frame.right - frame.left, frame.bottom - frame.top};
                // The outer line in the frame colour; a client edge's inner lines in shadow grey.
                for (int i = 0; i < frameWidth && ring.right > ring.left && ring.bottom > ring.top; ++i) {
                    FrameRect(frameDC, &ring, GetSysColorBrush(i == 0 ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW));
                    InflateRect(&ring, -1, -1);
                }
                releaseSurfaceDC(frameDC);
            }
        }
    }
    return createSurfaceDC(surface, origin, clip);
}

std::vector<std::pair<RECT, std::shared_ptr<Surface>>> WindowManager::visibleSurfaces() {
    std::vector<std::pair<RECT, std::shared_ptr<Surface>>> out;
    std::lock_guard<std::mutex> guard(kernel_.mutex);
    for (auto it = topLevel_.rbegin(); it != topLevel_.rend(); ++it) {
        auto window = table_.find(reinterpret_cast<uintptr_t>(*it));
        if (!window || window->destroyed || !window->visible || window->minimized || !window->surface) continue;
        // An owned window (a menu bar, a dialog) is seen only while its owner is.
        bool ownerShown = true;
        for (auto owner = table_.find(reinterpret_cast<uintptr_t>(window->owner)); owner;
             owner = table_.find(reinterpret_cast<uintptr_t>(owner->owner))) {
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

namespace {
HDC provideWindowDC(HWND window) {
    Device* device = Device::current();
    return device ? device->windows().windowContext(window, false) : nullptr;
}
}  // namespace

void installWindowPainting() { setWindowDCProvider(&provideWindowDC); }

}  // namespace platform

using namespace platform;

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    Device* device = Device::current();
    if (!device || !paint) return nullptr;
    RECT update{};
    bool erase = false;
    HDC dc = device->windows().windowContext(window, true, &update, &erase);
    paint->hdc = dc;
    paint->rcPaint = update;
    paint->fRestore = FALSE;
    paint->fIncUpdate = FALSE;
    paint->fErase = FALSE;
    if (!dc) return nullptr;
    if (erase) paint->fErase = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (!paint || !paint->hdc) return FALSE;
    releaseSurfaceDC(paint->hdc);
    if (Device* device = Device::current()) device->windows().screenChanged();
    return TRUE;
}
