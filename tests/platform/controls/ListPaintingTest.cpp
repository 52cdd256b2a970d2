// The list box and the spin box on the screen: entries in the font the control was given, the
// selection in the system's selection colours, the spin box's arrows at the up-down's sides; and
// the program's dialog templates with spin boxes, created and shown.
//
// With POMODAN_SCREENSHOTS set to a folder, the options dialog's picture is written there as
// spinner.png, for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/DialogTemplate.h"
#include "platform/gdi/Surface.h"
#include "resources/resource.h"
#include "tests/support/ListBoxHost.h"

namespace list_painting_test {

using list_testing::ListHost;
using list_testing::TestDevice;

namespace {

constexpr UINT runOnProgram = WM_APP + 1;  // lParam: a std::function<void()> to call there

// A program that keeps pumping messages, so that its windows paint and the test can look at the
// screen from its own thread; `call` runs code on the program's thread.
class PumpingProgram {
public:
    explicit PumpingProgram(std::function<void()> setUp) {
        phone.run([this, setUp = std::move(setUp)] {
            WNDCLASSW description{};
            description.lpfnWndProc = &PumpingProgram::procedure;
            description.lpszClassName = u"ListPaintingRunner";
            RegisterClassW(&description);
            runner = CreateWindowExW(0, u"ListPaintingRunner", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                     nullptr);
            setUp();
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                if (dialog && IsDialogMessageW(dialog, &message)) continue;
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        });
    }
    ~PumpingProgram() {
        call([] { PostQuitMessage(0); });
        phone.device().waitIdle();
    }
    void call(std::function<void()> body) {
        SendMessageW(runner, runOnProgram, 0, reinterpret_cast<LPARAM>(&body));
        phone.device().waitIdle();
    }
    std::vector<COLORREF> pixels(RECT area) {
        auto screen = phone.device().screen();
        std::vector<COLORREF> out;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) out.push_back(platform::colourFromPixel(screen->pixel(x, y)));
        return out;
    }
    // How many pixels of `area` (screen coordinates) have this colour.
    int count(RECT area, COLORREF colour) {
        auto screen = phone.device().screen();
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (platform::colourFromPixel(screen->pixel(x, y)) == colour) ++n;
        return n;
    }
    // The smallest rectangle of `area` holding pixels of `ink` (or, with `other`, of any colour
    // but `ink`; large faces are smoothed); empty when none.
    RECT inkBox(RECT area, COLORREF ink, bool other = false) {
        auto screen = phone.device().screen();
        RECT box{area.right, area.bottom, area.left, area.top};
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if ((platform::colourFromPixel(screen->pixel(x, y)) == ink) != other) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }

    TestDevice phone;
    HWND runner = nullptr;
    HWND dialog = nullptr;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == runOnProgram) {
            (*reinterpret_cast<std::function<void()>*>(lParam))();
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

RECT onScreen(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT rowOf(HWND list, int index) {
    RECT row{};
    SendMessageW(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&row));
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&row), 2);
    return row;
}

HFONT songTi(int pixels) {
    LOGFONTW face{};
    face.lfHeight = -pixels;
    face.lfWeight = FW_NORMAL;
    face.lfCharSet = GB2312_CHARSET;
    const char16_t name[] = u"宋体";
    std::copy(std::begin(name), std::end(name), face.lfFaceName);
    return CreateFontIndirectW(&face);
}

COLORREF sys(int index) { return GetSysColor(index); }

}  // namespace

TEST(ListPainting, EntriesInTheGivenFontAndTheSelectionInTheSelectionColours) {
    ListHost* host = nullptr;
    HFONT large = nullptr;
    PumpingProgram program([&] {
        host = new ListHost(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, {u"one", u"two", u"three"}, 120);
        SendMessageW(host->list, LB_SETCURSEL, 1, 0);
    });
    ASSERT_NE(host, nullptr);
    int systemRow = int(SendMessageW(host->list, LB_GETITEMHEIGHT, 0, 0));
    RECT systemInk = program.inkBox(rowOf(host->list, 0), sys(COLOR_WINDOW), true);
    for (int index : {0, 1, 2}) {
        RECT row = rowOf(host->list, index);
        bool selected = index == 1;
        int area = int((row.right - row.left) * (row.bottom - row.top));
        int background = program.count(row, sys(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        EXPECT_GT(background, area / 2) << "row " << index;
        EXPECT_LT(background, area) << "row " << index << " has its text";
        EXPECT_GT(program.count(row, sys(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT)), 10) << "row " << index;
        EXPECT_EQ(program.count(row, sys(COLOR_HIGHLIGHT)), selected ? background : 0) << "row " << index;
    }
    // Below the last entry the list is blank.
    RECT client = onScreen(host->list);
    RECT below{client.left, rowOf(host->list, 2).bottom, client.right, client.bottom};
    EXPECT_EQ(program.count(below, sys(COLOR_WINDOW)), (below.right - below.left) * (below.bottom - below.top));

    // A font given with WM_SETFONT makes taller rows and taller text.
    program.call([&] {
        large = songTi(24);
        SendMessageW(host->list, WM_SETFONT, reinterpret_cast<WPARAM>(large), TRUE);
    });
    int largeRow = int(SendMessageW(host->list, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_GE(largeRow, 24);
    EXPECT_GT(largeRow, systemRow);
    RECT ink = program.inkBox(rowOf(host->list, 0), sys(COLOR_WINDOW), true);
    EXPECT_GT(ink.right - ink.left, (systemInk.right - systemInk.left) * 3 / 2)
        << "the text is drawn in the large font";
    EXPECT_GT(ink.bottom - ink.top, systemInk.bottom - systemInk.top);
    program.call([&] {
        delete host;
        DeleteObject(large);
    });
}

TEST(ListPainting, TheSpinBoxMarksItsEntryWhenFocusedAndDrawsArrowsAtBothSides) {
    ListHost* host = nullptr;
    HWND other = nullptr;
    PumpingProgram program([&] {
        host = new ListHost(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_TABSTOP, {u"ocean", u"paper"}, 18,
                            ListHost::SpinStyle | UDS_WRAP);
        other = CreateWindowExW(0, u"Button", u"b", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 200, 40, 20, host->parent,
                                nullptr, nullptr, nullptr);
        SendMessageW(host->list, LB_SETCURSEL, 0, 0);
        SetFocus(other);
    });
    ASSERT_NE(host, nullptr);
    RECT list = onScreen(host->list), spin = onScreen(host->spin);
    EXPECT_EQ(program.count(list, sys(COLOR_HIGHLIGHT)), 0) << "not marked without the focus";
    RECT text = program.inkBox(list, sys(COLOR_WINDOWTEXT));
    ASSERT_LT(text.left, text.right) << "the entry shows";
    EXPECT_GT(text.top, list.top) << "the text is not cut at the top";
    EXPECT_LT(text.bottom, list.bottom) << "the text is not cut at the bottom";
    EXPECT_NEAR(text.right - text.left, 5 * 6, 3) << "all five letters";

    int middle = (spin.left + spin.right) / 2;
    RECT leftHalf{spin.left, spin.top, middle, spin.bottom}, rightHalf{middle, spin.top, spin.right, spin.bottom};
    RECT leftArrow = program.inkBox(leftHalf, sys(COLOR_WINDOWTEXT));
    RECT rightArrow = program.inkBox(rightHalf, sys(COLOR_WINDOWTEXT));
    EXPECT_GE(leftArrow.bottom - leftArrow.top, 5) << "a left arrow";
    EXPECT_GE(rightArrow.bottom - rightArrow.top, 5) << "a right arrow";
    // The left arrow points left: its widest column is its rightmost, and the other way round.
    auto columnHeight = [&](int x) {
        return program.count(RECT{x, spin.top, x + 1, spin.bottom}, sys(COLOR_WINDOWTEXT));
    };
    EXPECT_GT(columnHeight(leftArrow.right - 1), columnHeight(leftArrow.left));
    EXPECT_GT(columnHeight(rightArrow.left), columnHeight(rightArrow.right - 1));

    program.call([&] { SetFocus(host->list); });
    EXPECT_GT(program.count(list, sys(COLOR_HIGHLIGHT)), (list.right - list.left) * (list.bottom - list.top) / 2)
        << "marked with the focus";
    EXPECT_GT(program.count(list, sys(COLOR_HIGHLIGHTTEXT)), 10);
    // A step shows the next entry ("ocean" and "paper" are as wide, so look at every pixel).
    std::vector<COLORREF> before = program.pixels(list);
    program.call([&] { host->key(VK_RIGHT); });
    EXPECT_EQ(SendMessageW(host->list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_NE(program.pixels(list), before);
    EXPECT_GT(program.count(list, sys(COLOR_HIGHLIGHTTEXT)), 10);
    program.call([&] { delete host; });
}

// The options dialog and the batch step dialog are made of spin boxes: they create, every
// up-down finds its list box and sits at its right, and the options dialog shows its choices.
TEST(ListPainting, TheProgramsDialogsWithSpinBoxesCreateAndShow) {
    struct Spin {
        int list, upDown;
    };
    struct Case {
        int dialog;
        std::vector<Spin> spins;
    } cases[] = {
        {IDD_OPTIONS, {{1111, 40259}, {1045, 1041}, {1046, 1042}}},
        {IDD_BATCH_STEP, {{1014, 1013}}},
    };
    for (const Case& c : cases) {
        HFONT font = nullptr;
        HWND dialog = nullptr;
        PumpingProgram program([&] {
            HINSTANCE instance = GetModuleHandleW(nullptr);
            LPCDLGTEMPLATE dialogTemplate = findDialogTemplate(instance, c.dialog);
            ASSERT_NE(dialogTemplate, nullptr);
            auto procedure = [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; };
            dialog = CreateDialogIndirectParamW(instance, dialogTemplate, nullptr, procedure, 0);
            ASSERT_NE(dialog, nullptr) << "dialog " << c.dialog << ": error " << GetLastError();
            font = songTi(12);
            for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            const char16_t* choices[][3] = {{u"左软键", u"右软键", u"通话键"}, {u"ocean", u"paper", nullptr},
                                            {u"paper", u"ocean", nullptr}};
            for (size_t i = 0; i < c.spins.size(); ++i) {
                HWND list = GetDlgItem(dialog, c.spins[i].list);
                for (const char16_t* choice : choices[i])
                    if (choice) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
                SendMessageW(list, LB_SETCURSEL, 0, 0);
            }
            ShowWindow(dialog, SW_SHOW);
            SetFocus(GetDlgItem(dialog, c.spins.back().list));
            InvalidateRect(dialog, nullptr, TRUE);
            UpdateWindow(dialog);
        });
        ASSERT_NE(dialog, nullptr);
        for (const Spin& spin : c.spins) {
            HWND list = nullptr, upDown = nullptr;
            program.call([&] {
                list = GetDlgItem(dialog, spin.list);
                upDown = GetDlgItem(dialog, spin.upDown);
            });
            ASSERT_NE(list, nullptr) << c.dialog;
            ASSERT_NE(upDown, nullptr) << c.dialog;
            EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(upDown, UDM_GETBUDDY, 0, 0)), list) << c.dialog;
            RECT listFrame{}, spinFrame{};
            GetWindowRect(list, &listFrame);
            GetWindowRect(upDown, &spinFrame);
            EXPECT_EQ(spinFrame.top, listFrame.top) << c.dialog;
            EXPECT_EQ(spinFrame.bottom, listFrame.bottom) << c.dialog;
            EXPECT_EQ(spinFrame.left, listFrame.right) << c.dialog;
            RECT listArea = onScreen(list), spinArea = onScreen(upDown);
            EXPECT_GT(program.count(spinArea, sys(COLOR_WINDOWTEXT)), 6) << c.dialog << ": the arrows show";
            int text =
                program.count(listArea, sys(COLOR_WINDOWTEXT)) + program.count(listArea, sys(COLOR_HIGHLIGHTTEXT));
            EXPECT_GT(text, 20)
                << c.dialog << ": the choice shows";
        }
        if (const char* folder = std::getenv("POMODAN_SCREENSHOTS"); folder && c.dialog == IDD_OPTIONS) {
            std::string error;
            EXPECT_TRUE(program.phone.device().screenshot(std::string(folder) + "/spinner.png", &error)) << error;
        }
        program.call([&] {
            DestroyWindow(dialog);
            DeleteObject(font);
        });
    }
}

}  // namespace list_painting_test
