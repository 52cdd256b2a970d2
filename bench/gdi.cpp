// Drawing costs that bound the phone's frame time: a 16 × 16 icon from an image list, a caption,
// and filling and copying a whole 240 × 320 screen.
#include <benchmark/benchmark.h>

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiRuntime.h"

namespace {

struct Screen {
    std::shared_ptr<platform::Surface> surface = platform::Surface::create(240, 320, 0xFFFFFF);
    HDC dc = platform::createSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 240, 320});
    ~Screen() { platform::releaseSurfaceDC(dc); }
};

void BM_ImageListDrawIcon(benchmark::State& state) {
    Screen screen;
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 12, 4);
    HDC memory = CreateCompatibleDC(screen.dc);
    HBITMAP strip = CreateCompatibleBitmap(screen.dc, 16 * 12, 16);
    HGDIOBJ old = SelectObject(memory, strip);
    RECT all{0, 0, 16 * 12, 16};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (int k = 0; k < 12; ++k) {
        HBRUSH brush = CreateSolidBrush(RGB(k * 20, 100, 200));
        RECT r{16 * k + 2, 2, 16 * k + 14, 14};
        FillRect(memory, &r, brush);
        DeleteObject(brush);
    }
    SelectObject(memory, old);
    ImageList_AddMasked(list, strip, RGB(255, 255, 255));
    int i = 0;
    for (auto _ : state) {
        ImageList_Draw(list, i % 12, screen.dc, 4, 40 + (i % 16) * 16, ILD_TRANSPARENT);
        ++i;
    }
    DeleteObject(strip);
    DeleteDC(memory);
    ImageList_Destroy(list);
}
BENCHMARK(BM_ImageListDrawIcon);

void BM_DrawCaption(benchmark::State& state) {
    Screen screen;
    LOGFONTW font{};
    font.lfHeight = -12;
    font.lfWeight = state.range(0) ? FW_BOLD : FW_NORMAL;
    HFONT handle = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(screen.dc, handle);
    SetBkMode(screen.dc, TRANSPARENT);
    for (auto _ : state) {
        RECT r{24, 40, 236, 56};
        DrawTextW(screen.dc, u"Pomodan 工具箱 Settings", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
    SelectObject(screen.dc, old);
    DeleteObject(handle);
}
BENCHMARK(BM_DrawCaption)->Arg(0)->Arg(1);

void BM_FillScreen(benchmark::State& state) {
    Screen screen;
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    RECT all{0, 0, 240, 320};
    for (auto _ : state) FillRect(screen.dc, &all, brush);
    DeleteObject(brush);
}
BENCHMARK(BM_FillScreen);

void BM_BlitScreen(benchmark::State& state) {
    Screen screen, back;
    for (auto _ : state) BitBlt(screen.dc, 0, 0, 240, 320, back.dc, 0, 0, SRCCOPY);
}
BENCHMARK(BM_BlitScreen);

void BM_TransparentBlitScreen(benchmark::State& state) {
    Screen screen, back;
    for (auto _ : state) TransparentBlt(screen.dc, 0, 0, 240, 320, back.dc, 0, 0, 240, 320, RGB(255, 0, 255));
}
BENCHMARK(BM_TransparentBlitScreen);

}  // namespace
