// The device's drawing state: the handle tables of GDI objects, device contexts, icons and image
// lists, the stock objects, the system colours, the font engine and the screen surface.
//
// The running device owns one, made at boot and dropped with everything in it at shutdown, so the
// next device starts clean. Drawing with no device running (pictures drawn on their own, as the
// drawing tests do) uses a detached state that resetGdi() drops.
//
// Lock order: image list mutex, then device-context mutexes (two at once through std::scoped_lock),
// then the handle tables and the font engine (leaf locks).
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/base/Mutex.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/SysColors.h"
#include "platform/handles/HandleTable.h"

namespace platform {

// A drawing handle as the key of its table.
inline uintptr_t handleKey(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

class Gdi {
public:
    Gdi();
    ~Gdi();
    Gdi(const Gdi&) = delete;
    Gdi& operator=(const Gdi&) = delete;

    HandleTable<GdiObject> objects{0x47};
    HandleTable<DeviceContext> contexts{0x44};  // taken out of only through removeContext
    HandleTable<Icon> icons{0x49};
    HandleTable<ImageList> imageLists{0x4C};
    SysColors sysColors;

    FontEngine& fonts();

    HGDIOBJ stockObject(int index) const;
    // The font the phone writes its own parts in (menus, the soft-key labels): the system face at
    // 9 points of the screen's density, as dialogs get it from their templates. Made once for a
    // density and never deleted, like a stock object.
    HFONT interfaceFont();
    HBRUSH sysColorBrush(int index);
    // The 1 × 1 bitmap a new memory context starts with.
    HGDIOBJ defaultBitmap() const { return defaultBitmap_; }

    // The screen: GetDC(NULL) draws here. The compositor may hand in its own surface.
    std::shared_ptr<Surface> screen();
    void setScreen(std::shared_ptr<Surface> surface);

    // GetDC(window) asks this provider (the window system's); without one, or when it gives
    // null, the screen's context is returned.
    void setWindowDCProvider(std::function<HDC(HWND)> provider);
    HDC windowDC(HWND window);

    template <typename T>
    std::shared_ptr<T> object(HGDIOBJ handle, DWORD type) {
        auto found = objects.find(handleKey(handle));
        if (!found || found->type != type) return nullptr;
        return std::static_pointer_cast<T>(found);
    }
    // The context behind a handle. A thread drawing call after call into the same one or two
    // contexts finds them without the table's lock: see Gdi.cpp.
    std::shared_ptr<DeviceContext> context(HDC dc);
    // Takes a context out of the table: its handle and every copy of it find nothing from now on.
    std::shared_ptr<DeviceContext> removeContext(HDC dc);

    HGDIOBJ add(std::shared_ptr<GdiObject> object) {
        return reinterpret_cast<HGDIOBJ>(objects.add(std::move(object)));
    }

private:
    HGDIOBJ addStock(std::shared_ptr<GdiObject> object);

    platform::Mutex mutex_;  // the font engine's creation, the screen, the system-colour brushes
    std::unique_ptr<FontEngine> fonts_ GUARDED_BY(mutex_);
    std::shared_ptr<Surface> screen_ GUARDED_BY(mutex_);
    std::function<HDC(HWND)> windowDCProvider_;
    HGDIOBJ stock_[18] = {};  // made with the state and never changed: read without the lock
    HGDIOBJ sysColorBrushes_[SysColors::kCount] GUARDED_BY(mutex_) = {};
    HGDIOBJ defaultBitmap_ = nullptr;
    HGDIOBJ interfaceFont_ = nullptr;
    int interfaceFontDpi_ = 0;
};

// The running device's drawing state, or the detached one when no device runs.
Gdi& gdi();
// Drops the detached drawing state (a running device's is its own).
void resetGdi();

}  // namespace platform
