#include "platform/base/Mutex.h"
#include "platform/gdi/Gdi.h"

#include <atomic>

#include "platform/kernel/Device.h"

namespace platform {

namespace {

platform::Mutex detachedMutex;
std::unique_ptr<Gdi> detached GUARDED_BY(detachedMutex);  // for drawing while no device runs

LOGFONTW systemFont(const char16_t* face) {
    LOGFONTW font{};
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = GB2312_CHARSET;
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) font.lfFaceName[i] = face[i];
    return font;
}

// Contexts a thread looked up last. An entry stands while no context of any drawing state has
// been taken out of its table since the entry was made (contextsGone has not moved): the handle
// then still names the same context. The weak reference keeps nothing alive; a context gone
// fails to lock and is looked up again.
std::atomic<uint64_t> contextsGone{0};

struct ContextCache {
    struct Entry {
        const Gdi* owner = nullptr;
        HDC handle = nullptr;
        std::weak_ptr<DeviceContext> context;
        uint64_t gone = 0;
    };
    Entry entries[2];  // a blit reads one context and draws into another
    unsigned next = 0;
};
thread_local ContextCache lastContexts;

}  // namespace

std::shared_ptr<DeviceContext> Gdi::context(HDC dc) {
    // Read before the look-up, so a context taken out during it leaves the new entry stale.
    uint64_t gone = contextsGone.load(std::memory_order_acquire);
    ContextCache& cache = lastContexts;
    for (const ContextCache::Entry& entry : cache.entries) {
        if (entry.owner != this || entry.handle != dc || entry.gone != gone) continue;
        if (std::shared_ptr<DeviceContext> found = entry.context.lock()) return found;
    }
    std::shared_ptr<DeviceContext> found = contexts.find(handleKey(dc));
    if (found) {
        cache.entries[cache.next] = ContextCache::Entry{this, dc, found, gone};
        cache.next ^= 1;
    }
    return found;
}

std::shared_ptr<DeviceContext> Gdi::removeContext(HDC dc) {
    std::shared_ptr<DeviceContext> removed = contexts.remove(handleKey(dc));
    // After the removal: an entry made from a look-up before it carries the old count.
    if (removed) contextsGone.fetch_add(1, std::memory_order_release);
    return removed;
}

Gdi::Gdi() {
    auto brush = [](COLORREF c) { return std::make_shared<BrushObject>(BS_SOLID, c); };
    auto pen = [](int style, COLORREF c) { return std::make_shared<PenObject>(style, 1, c); };
    stock_[WHITE_BRUSH] = addStock(brush(RGB(255, 255, 255)));
    stock_[LTGRAY_BRUSH] = addStock(brush(RGB(192, 192, 192)));
    stock_[GRAY_BRUSH] = addStock(brush(RGB(128, 128, 128)));
    stock_[DKGRAY_BRUSH] = addStock(brush(RGB(64, 64, 64)));
    stock_[BLACK_BRUSH] = addStock(brush(RGB(0, 0, 0)));
    stock_[NULL_BRUSH] = addStock(std::make_shared<BrushObject>(BS_NULL, 0));
    stock_[WHITE_PEN] = addStock(pen(PS_SOLID, RGB(255, 255, 255)));
    stock_[BLACK_PEN] = addStock(pen(PS_SOLID, RGB(0, 0, 0)));
    stock_[NULL_PEN] = addStock(pen(PS_NULL, 0));
    stock_[SYSTEM_FONT] = addStock(std::make_shared<FontObject>(systemFont(u"System")));
    stock_[DEFAULT_GUI_FONT] = addStock(std::make_shared<FontObject>(systemFont(u"宋体")));
    defaultBitmap_ = addStock(std::make_shared<BitmapObject>(Surface::create(1, 1), 1, false));
}

Gdi::~Gdi() {
    contexts.clear();
    // A state made later at this address names none of these contexts.
    contextsGone.fetch_add(1, std::memory_order_release);
    imageLists.clear();
    icons.clear();
    objects.clear();
}

HGDIOBJ Gdi::addStock(std::shared_ptr<GdiObject> object) {
    object->stock = true;
    return add(std::move(object));
}

HGDIOBJ Gdi::stockObject(int index) const {
    if (index < 0 || index >= int(sizeof(stock_) / sizeof(stock_[0]))) return nullptr;
    return stock_[index];
}

HBRUSH Gdi::sysColorBrush(int index) {
    index &= ~SYS_COLOR_INDEX_FLAG;
    if (index < 0 || index >= SysColors::kCount) return nullptr;
    platform::LockGuard guard(mutex_);
    if (!sysColorBrushes_[index])
        // The brush names the colour rather than copying it, so it follows SetSysColors.
        sysColorBrushes_[index] = addStock(std::make_shared<BrushObject>(BS_SOLID, SYS_COLOR_INDEX_FLAG | index));
    return static_cast<HBRUSH>(sysColorBrushes_[index]);
}

HFONT Gdi::interfaceFont() {
    int dpi = screenMetrics().dpi;
    platform::LockGuard guard(mutex_);
    if (!interfaceFont_ || interfaceFontDpi_ != dpi) {
        LOGFONTW face = systemFont(u"System");
        face.lfHeight = -((9 * dpi + 36) / 72);  // 9 points, rounded as the dialog manager rounds
        interfaceFont_ = addStock(std::make_shared<FontObject>(face));
        interfaceFontDpi_ = dpi;
    }
    return static_cast<HFONT>(interfaceFont_);
}

FontEngine& Gdi::fonts() {
    platform::LockGuard guard(mutex_);
    if (!fonts_) fonts_ = std::make_unique<FontEngine>();
    return *fonts_;
}

std::shared_ptr<Surface> Gdi::screen() {
    platform::LockGuard guard(mutex_);
    if (!screen_) {
        ScreenMetrics metrics = screenMetrics();
        screen_ = Surface::create(metrics.width, metrics.height, 0xFFFFFF);
        if (!screen_) screen_ = Surface::create(240, 320, 0xFFFFFF);
    }
    return screen_;
}

void Gdi::setScreen(std::shared_ptr<Surface> surface) {
    platform::LockGuard guard(mutex_);
    screen_ = std::move(surface);
}

void Gdi::setWindowDCProvider(std::function<HDC(HWND)> provider) {
    platform::LockGuard guard(mutex_);
    windowDCProvider_ = std::move(provider);
}

HDC Gdi::windowDC(HWND window) {
    std::function<HDC(HWND)> provider;
    {
        platform::LockGuard guard(mutex_);
        provider = windowDCProvider_;
    }
    return provider ? provider(window) : nullptr;
}

Gdi& gdi() {
    if (Device* device = Device::current()) {
        if (Gdi* own = device->gdi()) return *own;
    }
    platform::LockGuard guard(detachedMutex);
    if (!detached) detached = std::make_unique<Gdi>();
    return *detached;
}

void resetGdi() {
    std::unique_ptr<Gdi> dying;
    platform::LockGuard guard(detachedMutex);
    dying = std::move(detached);
}

}  // namespace platform
