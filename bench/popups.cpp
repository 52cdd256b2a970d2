// Building the popups of a menu of 1,000 and 10,000 entries (owner-drawn, in pages of ten): the
// time per entry should stay flat. And the time from a "-showmenu" request to the first complete
// frame of a skinned popup of ten entries: the forwarding start, the show, every entry measured
// and painted, the screen composed.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "bench/BenchPhone.h"
#include "menu/MenuTree.h"
#include "menu/PopupBuilder.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/EventLog.h"
#include "platform/registry/Registry.h"
#include "platform/windows.h"
#include "settings/KeySettings.h"
#include "sim/Phone.h"
#include "tests/menu/MenuBytes.h"

namespace {

constexpr int EntriesPerFolder = 50;

// A tree of `entries` entries under the right root (folders of EntriesPerFolder shortcuts) and
// the settings the build reads.
struct Editor : bench::MenuEditor {
    Editor() : MenuEditor(WS_CHILD | WS_VISIBLE), settings(parent) {
        settings.MultiRowsEnabled = 1;
        settings.RowsNum = 10;
        settings.OwnerDrawEnabled[Right] = 1;
        menus->popupLayout = [this](int key) { return settings.popupLayout(key); };
    }
    ~Editor() {
        // The tree goes before the settings it was built with.
        menus.reset();
    }
    KeySettings settings;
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
};

void BM_BuildPopups(benchmark::State& state) {
    const int entries = int(state.range(0));
    bench::BenchDevice phone(u"\\Windows\\benchbody.exe");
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
    bench::TempFolder folder;
    std::unique_ptr<sim::Phone> phone = bench::bootPhone(state, folder.path(), false);
    if (!phone) return;
    platform::Device& device = phone->device();
    put(folder.path(), "\\Program Files\\Pomodan\\skins\\bench.cfg",
        "[Right Menu]\nTextColor=255,255,255\nBackGroundColor=0,0,80\nBackGroundSelectedColor=80,0,0\n"
        "Offset=30\nOption=2560\nTextFontStyle=1\nSelectFontStyle=3\n");
    put(folder.path(), "\\Program Files\\Pomodan\\skins\\bench.bmp", skinPicture(120, 160));
    using namespace menu_testing;
    Bytes menu = record(1, u"Pomodan");
    for (int i = 0; i < 10; ++i) {
        Bytes one = record(0, u"程序 " + std::u16string(1, char16_t(u'0' + i)), u"\\tool.exe");
        menu.insert(menu.end(), one.begin(), one.end());
    }
    menu = join({menu, end(), end()});
    put(folder.path(), "\\Program Files\\Pomodan\\default.menu", std::string(menu.begin(), menu.end()));
    auto& registry = device.registry();
    registry.setValue(HKEY_CURRENT_USER, u"software\\pomo", u"AutoRegister", platform::RegistryValue::dword(0));
    registry.setValue(HKEY_CURRENT_USER, u"software\\pomo", u"OwnerDrawEnabled", platform::RegistryValue::dword(1));
    registry.setValue(HKEY_CURRENT_USER, u"software\\pomo", u"SkinName",
                      platform::RegistryValue::text(u"\\Program Files\\Pomodan\\skins\\bench.cfg"));
    device.startProcess(sim::Phone::programPath, u"");  // the resident process, with its editor
    device.waitIdle();
    for (auto _ : state) {
        uint64_t from = device.log().recorded();  // the log keeps only its latest lines
        device.startProcess(sim::Phone::programPath, u"-showmenu");
        device.waitIdle();
        std::shared_ptr<platform::Surface> frame = device.screen();
        benchmark::DoNotOptimize(frame);
        state.PauseTiming();
        size_t popups = 0;
        for (const std::string& line : device.log().linesFrom(from)) popups += line.find(" popup 240 ") != std::string::npos;
        if (popups != 1) {
            state.SkipWithError("no popup");
            break;
        }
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

}  // namespace

BENCHMARK(BM_BuildPopups)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RequestToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
