// A list view of n rows (1,000, 10,000, 100,000): appending them, then moving the selection
// down through every one with the Down key. Each reports its time per row, which should stay
// flat as n grows: appending, a key press, a selection change and keeping the row in view each
// cost the same whatever the length of the list.
#include <benchmark/benchmark.h>

#include "bench/BenchPhone.h"
#include "platform/windows.h"

namespace {

LRESULT CALLBACK quietParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// A parent that hears every notification, and its list view of the batch dialogs' styles.
struct ListWindow {
    ListWindow() {
        WNDCLASSW description{};
        description.lpfnWndProc = quietParent;
        description.lpszClassName = u"ListBenchHost";
        RegisterClassW(&description);
        parent =
            CreateWindowExW(0, u"ListBenchHost", u"", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
        list =
            CreateWindowExW(0, WC_LISTVIEW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                            0, 0, 240, 300, parent, reinterpret_cast<HMENU>(1026), nullptr, nullptr);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<char16_t*>(u"文件名");
        column.cx = 220;
        ListView_InsertColumn(list, 0, &column);
    }
    ~ListWindow() { DestroyWindow(parent); }
    void append(int rows) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.pszText = const_cast<char16_t*>(u"notes.txt");
        for (int i = 0; i < rows; ++i) {
            item.iItem = i;
            item.lParam = i;
            ListView_InsertItem(list, &item);
        }
    }
    HWND parent = nullptr;
    HWND list = nullptr;
};

void BM_AppendRows(benchmark::State& state) {
    const int rows = int(state.range(0));
    bench::BenchDevice phone(u"\\Windows\\benchbody.exe");
    phone.run([&] {
        for (auto _ : state) {
            state.PauseTiming();
            auto window = std::make_unique<ListWindow>();
            state.ResumeTiming();
            window->append(rows);
            state.PauseTiming();
            window.reset();
            state.ResumeTiming();
        }
    });
    state.counters["per_row"] =
        benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MoveSelectionThroughRows(benchmark::State& state) {
    const int rows = int(state.range(0));
    bench::BenchDevice phone(u"\\Windows\\benchbody.exe");
    phone.run([&] {
        ListWindow window;
        window.append(rows);
        for (auto _ : state) {
            state.PauseTiming();
            ListView_SetItemState(window.list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            ListView_EnsureVisible(window.list, 0, FALSE);
            state.ResumeTiming();
            for (int i = 1; i < rows; ++i) SendMessageW(window.list, WM_KEYDOWN, VK_DOWN, 0);
        }
        if (ListView_GetNextItem(window.list, -1, LVNI_SELECTED) != rows - 1)
            state.SkipWithError("did not reach the end");
    });
    state.counters["per_row"] =
        benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_AppendRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveSelectionThroughRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
