// The heap a menu costs: a menu file of 1,000, 10,000 and 100,000 entries loaded into the tree
// view and its popups built, every byte allocated counted by this binary's own operator new. The
// bytes of the entries' texts are reported apart, so the cost per entry besides them shows.
// And what a shortcut to a program with its own icon costs on top: a menu of such shortcuts,
// loaded, built and given its pictures, against the same menu without the pictures.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "bench/BenchPhone.h"
#include "menu/MenuTree.h"
#include "menu/PopupBuilder.h"
#include "platform/windows.h"
#include "settings/KeySettings.h"

// ThreadSanitizer brings its own operator new, which may not be replaced: there nothing is counted.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define POMODAN_HEAP_UNCOUNTED 1
#endif
#endif

namespace {

std::atomic<long long> liveBytes{0};

void* counted(size_t size) {
    void* memory = std::malloc(size ? size : 1);
    if (!memory) throw std::bad_alloc();
    liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(memory)), std::memory_order_relaxed);
    return memory;
}

void uncounted(void* memory) {
    if (!memory) return;
    liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(memory)), std::memory_order_relaxed);
    std::free(memory);
}

}  // namespace

#ifndef POMODAN_HEAP_UNCOUNTED
void* operator new(size_t size) { return counted(size); }
void* operator new[](size_t size) { return counted(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { uncounted(memory); }
void operator delete[](void* memory) noexcept { uncounted(memory); }
void operator delete(void* memory, size_t) noexcept { uncounted(memory); }
void operator delete[](void* memory, size_t) noexcept { uncounted(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { uncounted(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { uncounted(memory); }
#endif

namespace {

const char16_t* const BenchFile = u"\\Program Files\\Pomodan\\memory.menu";
constexpr int EntriesPerFolder = 50;

struct Editor : bench::MenuEditor {
    Editor() : MenuEditor(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT), settings(parent) {
        settings.OwnerDrawEnabled[Right] = 1;
        menus->popupLayout = [this](int key) { return settings.popupLayout(key); };
    }
    ~Editor() { menus.reset(); }
    KeySettings settings;

    // `program`: every shortcut's target; otherwise each its own tool, which does not exist.
    void build(int entries, const WCHAR* program = nullptr) {
        HTREEITEM root = add(TVI_ROOT, new MenuItem(u"Pomodan", nullptr, nullptr, Folder), 3);
        menus->roots[Right] = root;
        HTREEITEM folder = nullptr;
        for (int i = 0; i < entries; ++i) {
            if (i % (EntriesPerFolder + 1) == 0) {
                folder = add(root, new MenuItem(u"文件夹 Tools", nullptr, nullptr, Folder), 1);
                continue;
            }
            std::u16string caption = u"Program " + std::u16string(1, char16_t(u'a' + i % 26));
            std::u16string target = u"\\Program Files\\Tools\\tool" + std::u16string(1, char16_t(u'a' + i % 26)) + u".exe";
            add(folder, new MenuItem(caption.c_str(), program ? program : target.c_str(), nullptr, Shortcut), 0);
        }
    }
};

bench::BenchDevice& device() {
    static bench::BenchDevice phone;
    return phone;
}

// The heap bytes of a text held by an entry (its own allocation, from this binary's operator new).
long long textBytes(const OwnedString& text) {
    if (text.empty()) return 0;
    return static_cast<long long>(malloc_usable_size(const_cast<WCHAR*>(text.c_str())));
}

long long textBytesUnder(MenuTree& tree, HWND view, HTREEITEM node) {
    long long bytes = 0;
    for (; node; node = TreeView_GetNextSibling(view, node)) {
        if (MenuItem* item = tree.itemOf(node))
            bytes += textBytes(item->caption) + textBytes(item->target) + textBytes(item->arguments);
        bytes += textBytesUnder(tree, view, TreeView_GetChild(view, node));
    }
    return bytes;
}

void BM_HeapPerEntry(benchmark::State& state) {
    const int entries = int(state.range(0));
#ifdef POMODAN_HEAP_UNCOUNTED
    state.SkipWithError("the heap is not counted under ThreadSanitizer");
    return;
#endif
    device().run([&] {
        Editor writer;
        writer.build(entries);
        writer.menus->writeMenuFile(BenchFile, writer.menus->rightRoot());
    });
    long long heap = 0, loaded = 0, texts = 0;
    device().run([&] {
        for (auto _ : state) {
            auto editor = std::make_unique<Editor>();
            long long before = liveBytes.load();
            HTREEITEM root = editor->menus->loadMenuFile(BenchFile, Right);
            editor->menus->roots[Right] = root;
            loaded = liveBytes.load() - before;
            rebuildPopup(*editor->menus, Right);
            heap = liveBytes.load() - before;
            state.PauseTiming();
            if (TreeView_GetCount(editor->tree) != UINT(entries + 1)) state.SkipWithError("entries went missing");
            if (!editor->menus->itemOf(root) || !editor->menus->itemOf(root)->popup) state.SkipWithError("no popup");
            texts = textBytesUnder(*editor->menus, editor->tree, root);
            editor.reset();
            state.ResumeTiming();
        }
    });
    state.counters["heap_per_entry"] = double(heap) / entries;
    state.counters["text_bytes_per_entry"] = double(texts) / entries;
    state.counters["besides_texts_per_entry"] = double(heap - texts) / entries;
    // Of which the tree (nodes and entries) and the popups.
    state.counters["tree_besides_texts_per_entry"] = double(loaded - texts) / entries;
    state.counters["popups_per_entry"] = double(heap - loaded) / entries;
}

// Shortcuts to the phone's messaging program, which has an icon of its own: the heap of the menu
// with its pictures given (the icon refresh), less the heap of it without, per shortcut.
void BM_HeapPerShortcutPicture(benchmark::State& state) {
    const int entries = int(state.range(0));
#ifdef POMODAN_HEAP_UNCOUNTED
    state.SkipWithError("the heap is not counted under ThreadSanitizer");
    return;
#endif
    device().run([&] {
        Editor writer;
        writer.build(entries, u"\\Windows\\tmail.exe");
        writer.menus->writeMenuFile(BenchFile, writer.menus->rightRoot());
    });
    long long plain = 0, pictured = 0;
    int pictures = 0;
    device().run([&] {
        for (auto _ : state) {
            // The first pass only warms up what a device makes once (texts, fonts), so the two
            // passes compared differ by the pictures alone.
            for (int pass : {0, 1, 2}) {
                const bool refresh = pass == 2;
                auto editor = std::make_unique<Editor>();
                long long before = liveBytes.load();
                HTREEITEM root = editor->menus->loadMenuFile(BenchFile, Right);
                editor->menus->roots[Right] = root;
                rebuildPopup(*editor->menus, Right);
                if (refresh) editor->menus->refreshIcons(Right);
                (refresh ? pictured : plain) = liveBytes.load() - before;  // pass 0's is overwritten
                state.PauseTiming();
                if (refresh) pictures = ImageList_GetImageCount(editor->menus->icons.handle()) - StripPictures;
                TVITEMW last{};
                last.mask = TVIF_IMAGE;
                last.hItem = TreeView_GetChild(editor->tree, TreeView_GetChild(editor->tree, root));
                if (!TreeView_GetItem(editor->tree, &last) || (refresh && last.iImage < StripPictures))
                    state.SkipWithError("the shortcut did not get the program's picture");
                editor.reset();
                state.ResumeTiming();
            }
        }
    });
    const int shortcuts = entries - (entries + EntriesPerFolder) / (EntriesPerFolder + 1);
    state.counters["picture_heap_per_shortcut"] = double(pictured - plain) / shortcuts;
    state.counters["pictures_added"] = pictures;
}

}  // namespace

BENCHMARK(BM_HeapPerShortcutPicture)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_HeapPerEntry)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
