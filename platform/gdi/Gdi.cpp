#include "platform/gdi/Gdi.h"

#include <atomic>

#include "platform/kernel/Device.h"

namespace platform {

namespace {

std::mutex instanceMutex;
std::atomic<Gdi*> instance{nullptr};

LOGFONTW systemFont(const char16_t* face) {
    LOGFONTW font{};
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = GB2312_CHARSET;
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) font.lfFaceName[i] = face[i];
    return font;
}

}  // namespace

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
    std::lock_guard<std::mutex> guard(mutex_);
    if (!sysColorBrushes_[index])
        // The brush names the colour rather than copying it, so it follows SetSysColors.
        sysColorBrushes_[index] = addStock(std::make_shared<BrushObject>(BS_SOLID, SYS_COLOR_INDEX_FLAG | index));
    return static_cast<HBRUSH>(sysColorBrushes_[index]);
}

FontEngine& Gdi::fonts() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!fonts_) fonts_ = std::make_unique<FontEngine>();
    return *fonts_;
}

int Gdi::screenWidth() const {
    Device* device = Device::current();
    return device ? device->config().screenWidth : 240;
}

int Gdi::screenHeight() const {
    Device* device = Device::current();
    return device ? device->config().screenHeight : 320;
}

int Gdi::dpi() const {
    Device* device = Device::current();
    return device && device->config().dpi > 0 ? device->config().dpi : 96;
}

std::shared_ptr<Surface> Gdi::screen() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!screen_) {
        screen_ = Surface::create(screenWidth(), screenHeight(), 0xFFFFFF);
        if (!screen_) screen_ = Surface::create(240, 320, 0xFFFFFF);
    }
    return screen_;
}

void Gdi::setScreen(std::shared_ptr<Surface> surface) {
    std::lock_guard<std::mutex> guard(mutex_);
    screen_ = std::move(surface);
}

Gdi& gdi() {
    Gdi* current = instance.load(std::memory_order_acquire);
    if (current) return *current;
    std::lock_guard<std::mutex> guard(instanceMutex);
    current = instance.load(std::memory_order_relaxed);
    if (!current) {
        current = new Gdi();
        instance.store(current, std::memory_order_release);
    }
    return *current;
}

void resetGdi() {
    std::lock_guard<std::mutex> guard(instanceMutex);
    delete instance.exchange(nullptr, std::memory_order_acq_rel);
}

}  // namespace platform
