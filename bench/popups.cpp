// Building the popups of a menu of 1,000 and 10,000 entries (owner-drawn, in pages of ten): the
// time per entry should stay flat. And the time from a "-showmenu" request to the first complete
// frame of a skinned popup of ten entries: the forwarding start, the show, every entry measured
// and painted, the screen composed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "look/KeySettings.h"
#include "menu/MenuTree.h"
#include "menu/PopupBuilder.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/EventLog.h"
#include "platform/registry/Registry.h"
#include "platform/windows.h"
#include "resources/ResourceImage.h"
#include "sim/DeviceFolder.h"
#include "sim/Phone.h"
#include "tests/menu/MenuBytes.h"

namespace {

constexpr int EntriesPerFolder = 50;

class BenchDevice {
public:
    BenchDevice() {
        char pattern[] = "/tmp/pomodan-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
        std::string error;
        sim::DeviceFolder::prepare(folder_, false, &error);
        platform::DeviceConfig config;
        config.folder = folder_;
        device_ = std::make_unique<platform::Device>(config);
        device_->install({sim::Phone::programPath, &BenchDevice::entry, pomoResources()});
        device_->boot(&error);
    }
    ~BenchDevice() {
        device_.reset();
        std::string command = "rm -rf '" + folder_ + "'";
        (void)std::system(command.c_str());
    }
    // Runs body as a program of its own on the device.
    void run(std::function<void()> body) {
        pending() = std::move(body);
        device_->startProcess(u"\\Windows\\benchbody.exe", u"");
        device_->waitIdle();
    }
    platform::Device& device() { return *device_; }
    void put(const std::string& devicePath, const std::string& bytes) {
        std::string path = folder_ + "/files";
        for (char c : devicePath) path += c == '\\' ? '/' : c;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    void install() { device_->install({u"\\Windows\\benchbody.exe", &BenchDevice::entry, pomoResources()}); }

private:
    static std::function<void()>& pending() {
        static std::function<void()> body;
        return body;
    }
    static int WINAPI entry(HINSTANCE, HINSTANCE, LPWSTR, int) {
        std::function<void()> body = std::move(pending());
        if (body) body();
        return 0;
    }
    std::string folder_;
    std::unique_ptr<platform::Device> device_;
};

LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* view = reinterpret_cast<const NMTREEVIEWW*>(lParam);
        if (view->hdr.code == TVN_DELETEITEMW) delete reinterpret_cast<MenuItem*>(view->itemOld.lParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A tree of `entries` entries under the right root (folders of EntriesPerFolder shortcuts) and
// the settings the build reads.
struct Editor {
    Editor() {
        WNDCLASSW description{};
        description.lpfnWndProc = hostProcedure;
        description.lpszClassName = u"BenchHost";
        RegisterClassW(&description);
        parent = CreateWindowExW(0, u"BenchHost", u"", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
        tree = CreateWindowExW(0, WC_TREEVIEW, u"", WS_CHILD | WS_VISIBLE, 2, 2, 236, 300, parent,
                               reinterpret_cast<HMENU>(1007), nullptr, nullptr);
        menus = std::make_unique<MenuTree>(parent, tree);
        keySettings = new KeySettings(parent);
        keySettings->MultiRowsEnabled = 1;
        keySettings->RowsNum = 10;
        keySettings->OwnerDrawEnabled[Right] = 1;
    }
    ~Editor() {
        menus.reset();
        destroyKeySettings();
        DestroyWindow(parent);
    }
    HTREEITEM add(HTREEITEM under, MenuItem* item, int image) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = under;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        insert.item.pszText = const_cast<WCHAR*>(item->caption.c_str());
        insert.item.iImage = insert.item.iSelectedImage = image;
        insert.item.lParam = reinterpret_cast<LPARAM>(item);
        return TreeView_InsertItem(tree, &insert);
    }
    void build(int entries) {
        HTREEITEM root = add(TVI_ROOT, new MenuItem(u"Pomodan", nullptr, nullptr, Folder), 3);
        menus->roots[Right] = root;
        HTREEITEM folder = nullptr;
        for (int i = 0; i < entries; ++i) {
            if (i % (EntriesPerFolder + 1) == 0) {
                folder = add(root, new MenuItem(u"文件夹", nullptr, nullptr, Folder), 1);
                continue;
            }
            add(folder, new MenuItem(u"Program", u"\\Program Files\\tool.exe", nullptr, Shortcut), 0);
        }
    }
    HWND parent = nullptr;
    HWND tree = nullptr;
    std::unique_ptr<MenuTree> menus;
};

void BM_BuildPopups(benchmark::State& state) {
    const int entries = int(state.range(0));
    BenchDevice phone;
    phone.install();
    phone.run([&] {
        Editor editor;
        editor.build(entries);
        for (auto _ : state) rebuildPopup(*editor.menus, Right);
        if (!editor.menus->itemOf(editor.menus->rightRoot())->popup) state.SkipWithError("no popup was built");
    });
    state.SetItemsProcessed(state.iterations() * entries);
    state.counters["time_per_entry"] = benchmark::Counter(double(state.iterations()) * entries,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::string skinPicture(int width, int height) {
    int stride = (width * 3 + 3) & ~3;
    std::string out = "BM";
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
    };
    put(uint32_t(54 + stride * height), 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(uint32_t(width), 4);
    put(uint32_t(height), 4);
    put(1, 2);
    put(24, 2);
    for (int i = 0; i < 6; ++i) put(0, 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < stride; ++x) out += char((x * 7 + y * 3) & 0xFF);
    return out;
}

void put(const std::string& folder, const std::string& devicePath, const std::string& bytes) {
    std::string path = folder + "/files";
    for (char c : devicePath) path += c == '\\' ? '/' : c;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void BM_RequestToFirstFrame(benchmark::State& state) {
    char pattern[] = "/tmp/pomodan-bench-XXXXXX";
    std::string folder = mkdtemp(pattern);
    {
        sim::PhoneOptions options;
        options.folder = folder;
        sim::Phone phone(options);
        std::string error;
        if (!phone.boot(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        platform::Device& device = phone.device();
        put(folder, "\\Program Files\\Pomodan\\skins\\bench.cfg",
            "[Right Menu]\nTextColor=255,255,255\nBackGroundColor=0,0,80\nBackGroundSelectedColor=80,0,0\n"
            "Offset=30\nOption=2560\nTextFontStyle=1\nSelectFontStyle=3\n");
        put(folder, "\\Program Files\\Pomodan\\skins\\bench.bmp", skinPicture(120, 160));
        using namespace menu_testing;
        Bytes menu = record(1, u"Pomodan");
        for (int i = 0; i < 10; ++i) {
            Bytes one = record(0, u"程序 " + std::u16string(1, char16_t(u'0' + i)), u"\\tool.exe");
            menu.insert(menu.end(), one.begin(), one.end());
        }
        menu = join({menu, end(), end()});
        put(folder, "\\Program Files\\Pomodan\\default.menu", std::string(menu.begin(), menu.end()));
        auto& registry = device.registry();
        registry.setValue(HKEY_CURRENT_USER, u"software\\pomo", u"AutoRegister", platform::RegistryValue::dword(0));
        registry.setValue(HKEY_CURRENT_USER, u"software\\pomo", u"OwnerDrawEnabled", platform::RegistryValue::dword(1));
        registry.setValue(HKEY_CURRENT_USER, u"software\\pomo", u"SkinName",
                          platform::RegistryValue::text(u"\\Program Files\\Pomodan\\skins\\bench.cfg"));
        device.startProcess(sim::Phone::programPath, u"");  // the resident process, with its editor
        device.waitIdle();
        size_t shown = 0;
        for (auto _ : state) {
            device.startProcess(sim::Phone::programPath, u"-showmenu");
            device.waitIdle();
            std::shared_ptr<platform::Surface> frame = device.screen();
            benchmark::DoNotOptimize(frame);
            state.PauseTiming();
            size_t popups = 0;
            for (const std::string& line : device.log().lines()) popups += line.find(" popup 240 ") != std::string::npos;
            if (popups != shown + 1) {
                state.SkipWithError("no popup");
                break;
            }
            ++shown;
            device.keyEvent(0x1B, true);
            device.waitIdle();
            device.keyEvent(0x1B, false);
            device.advance(300);
            device.waitIdle();
            state.ResumeTiming();
        }
        device.advance(300);
        device.waitIdle();
    }
    std::string command = "rm -rf '" + folder + "'";
    (void)std::system(command.c_str());
}

}  // namespace

BENCHMARK(BM_BuildPopups)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RequestToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
