// Loading and saving a menu file of 1,000, 10,000 and 100,000 entries into the tree view, and the
// first build of its popups after the load (owner-drawn, paging off, as a new phone has it): the
// time per entry should stay flat (the reader, the writer, the builder and the tree view are
// linear). The menu is a root with folders of 50 shortcuts each.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchPhone.h"
#include "menu/MenuTree.h"
#include "menu/PopupBuilder.h"
#include "platform/windows.h"
#include "settings/KeySettings.h"

namespace {

const char16_t* const BenchFile = u"\\Program Files\\Pomodan\\bench.menu";
constexpr int EntriesPerFolder = 50;

// A parent window with the tree view and a MenuTree on it.
struct Editor : bench::MenuEditor {
    Editor() : MenuEditor(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT), settings(parent) {
        settings.OwnerDrawEnabled[Right] = 1;
        menus->popupLayout = [this](int key) { return settings.popupLayout(key); };
    }
    ~Editor() { menus.reset(); }  // the tree goes before the settings it was built with
    KeySettings settings;

    // A root with `entries` entries: folders of EntriesPerFolder shortcuts.
    void build(int entries) {
        HTREEITEM root = add(TVI_ROOT, new MenuItem(u"Pomodan", nullptr, nullptr, Folder), 3);
        menus->roots[Right] = root;
        HTREEITEM folder = nullptr;
        for (int i = 0; i < entries; ++i) {
            if (i % (EntriesPerFolder + 1) == 0) {
                std::u16string name = u"文件夹 " + std::u16string(1, char16_t(u'A' + i % 26));
                folder = add(root, new MenuItem(name.c_str(), nullptr, nullptr, Folder), 1);
                continue;
            }
            std::u16string caption = u"Program " + std::u16string(1, char16_t(u'a' + i % 26));
            std::u16string target = u"\\Program Files\\Tools\\tool" + std::u16string(1, char16_t(u'a' + i % 26)) + u".exe";
            add(folder, new MenuItem(caption.c_str(), target.c_str(), i % 7 ? nullptr : u"-quiet", Shortcut), 0);
        }
    }
};

bench::BenchDevice& device() {
    static bench::BenchDevice phone;
    return phone;
}

void writeMenuOf(int entries) {
    device().run([&] {
        Editor editor;
        editor.build(entries);
        editor.menus->writeMenuFile(BenchFile, editor.menus->rightRoot());
    });
}

void BM_LoadMenuFile(benchmark::State& state) {
    const int entries = int(state.range(0));
    writeMenuOf(entries);
    device().run([&] {
        for (auto _ : state) {
            state.PauseTiming();
            auto editor = std::make_unique<Editor>();
            state.ResumeTiming();
            HTREEITEM root = editor->menus->loadMenuFile(BenchFile, Right);
            benchmark::DoNotOptimize(root);
            state.PauseTiming();
            if (TreeView_GetCount(editor->tree) != UINT(entries + 1)) state.SkipWithError("entries went missing");
            editor.reset();
            state.ResumeTiming();
        }
    });
    state.SetItemsProcessed(state.iterations() * entries);
    state.counters["time_per_entry"] = benchmark::Counter(double(state.iterations()) * entries,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void perEntry(benchmark::State& state, int entries) {
    state.SetItemsProcessed(state.iterations() * entries);
    state.counters["time_per_entry"] = benchmark::Counter(double(state.iterations()) * entries,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The first build of the popups after a load, the load itself not timed.
void BM_BuildLoadedMenu(benchmark::State& state) {
    const int entries = int(state.range(0));
    writeMenuOf(entries);
    device().run([&] {
        for (auto _ : state) {
            state.PauseTiming();
            auto editor = std::make_unique<Editor>();
            editor->menus->roots[Right] = editor->menus->loadMenuFile(BenchFile, Right);
            state.ResumeTiming();
            rebuildPopup(*editor->menus, Right);
            state.PauseTiming();
            if (editor->menus->popupCommands.items[Right].size() != size_t(entries - (entries + EntriesPerFolder) / (EntriesPerFolder + 1)))
                state.SkipWithError("entries went missing from the popups");
            editor.reset();
            state.ResumeTiming();
        }
    });
    perEntry(state, entries);
}

// What a start does with the menu: the load and the first build, together.
void BM_LoadAndBuildMenu(benchmark::State& state) {
    const int entries = int(state.range(0));
    writeMenuOf(entries);
    device().run([&] {
        for (auto _ : state) {
            state.PauseTiming();
            auto editor = std::make_unique<Editor>();
            state.ResumeTiming();
            HTREEITEM root = editor->menus->loadMenuFile(BenchFile, Right);
            editor->menus->roots[Right] = root;
            rebuildPopup(*editor->menus, Right);
            state.PauseTiming();
            MenuItem* rootItem = editor->menus->itemOf(root);
            if (TreeView_GetCount(editor->tree) != UINT(entries + 1) || !rootItem || !rootItem->popup)
                state.SkipWithError("the menu did not load and build whole");
            editor.reset();
            state.ResumeTiming();
        }
    });
    perEntry(state, entries);
}

void BM_SaveMenuFile(benchmark::State& state) {
    const int entries = int(state.range(0));
    device().run([&] {
        Editor editor;
        editor.build(entries);
        for (auto _ : state) {
            bool saved = editor.menus->writeMenuFile(BenchFile, editor.menus->rightRoot());
            if (!saved) state.SkipWithError("the save failed");
        }
    });
    state.SetItemsProcessed(state.iterations() * entries);
    state.counters["time_per_entry"] = benchmark::Counter(double(state.iterations()) * entries,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The tree view alone: n nodes inserted at TVI_FIRST under one parent, then that subtree deleted.
void BM_TreeInsertFirstThenDelete(benchmark::State& state) {
    const int nodes = int(state.range(0));
    device().run([&] {
        Editor editor;
        for (auto _ : state) {
            TVINSERTSTRUCTW insert{};
            insert.hParent = TVI_ROOT;
            insert.hInsertAfter = TVI_LAST;
            insert.item.mask = TVIF_TEXT;
            insert.item.pszText = const_cast<WCHAR*>(u"parent");
            HTREEITEM parent = TreeView_InsertItem(editor.tree, &insert);
            insert.hParent = parent;
            insert.hInsertAfter = TVI_FIRST;
            insert.item.pszText = const_cast<WCHAR*>(u"node");
            for (int i = 0; i < nodes; ++i) benchmark::DoNotOptimize(TreeView_InsertItem(editor.tree, &insert));
            TreeView_DeleteItem(editor.tree, parent);
        }
    });
    state.SetItemsProcessed(state.iterations() * nodes);
    state.counters["time_per_entry"] = benchmark::Counter(double(state.iterations()) * nodes,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_TreeInsertFirstThenDelete)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadMenuFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildLoadedMenu)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadAndBuildMenu)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveMenuFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
