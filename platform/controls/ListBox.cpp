#include "platform/controls/ListBox.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/ControlWindow.h"
#include "platform/controls/CommCtrl.h"
#include "platform/controls/ListBoxModel.h"
#include "platform/gdi/GdiApi.h"
#include "platform/input/InputApi.h"
#include "platform/text/WideText.h"

namespace platform {

namespace {

constexpr int entryMargin = 2;  // pixels between the edge and an entry's text

// One list box window: its entries, the selection and the first entry shown. Key presses move
// the selection and tell the parent (LBN_SELCHANGE, with LBS_NOTIFY); the messages that set the
// selection tell nobody, as on the phone.
class ListBoxControl {
public:
    explicit ListBoxControl(HWND window) : window_(window) {}

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD style() const { return DWORD(GetWindowLongW(window_, GWL_STYLE)); }
    int itemHeight();
    int clientHeight() const;
    int visibleRows();
    // A list box with room for one entry only shows the selected one, as a spin box's buddy.
    bool oneLine() { return clientHeight() < 2 * itemHeight(); }
    // The up-down control that steps this list box with the arrow keys, if any.
    HWND spinner() const;

    int insert(int index, LPCWSTR text, bool add);
    int remove(int index);
    int setSelection(int index);
    void moveSelection(int to);
    void keyDown(WPARAM key, LPARAM lParam);
    void ensureVisible(int index);
    void fitIntegralHeight();
    void notify(int code);
    void changed();
    void paint();
    HFONT font() const;

    HWND window_;
    ListBoxModel model_;
    int selection_ = -1;
    int top_ = 0;
    int itemHeight_ = 0;  // measured with the font on first use; 0 until then
    bool redraw_ = true;
};

HFONT ListBoxControl::font() const {
    auto set = reinterpret_cast<HFONT>(DefWindowProcW(window_, WM_GETFONT, 0, 0));
    return set ? set : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

int ListBoxControl::itemHeight() {
    if (itemHeight_ > 0) return itemHeight_;
    HDC dc = GetDC(window_);
    HGDIOBJ previous = SelectObject(dc, font());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window_, dc);
    itemHeight_ = metrics.tmHeight > 0 ? int(metrics.tmHeight) : 12;
    return itemHeight_;
}

int ListBoxControl::clientHeight() const {
    RECT client{};
    GetClientRect(window_, &client);
    return int(client.bottom - client.top);
}

int ListBoxControl::visibleRows() { return std::max(1, clientHeight() / itemHeight()); }

HWND ListBoxControl::spinner() const {
    HWND parent = GetParent(window_);
    if (!parent) return nullptr;
    for (HWND sibling = GetWindow(parent, GW_CHILD); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        WCHAR name[32] = {};
        if (GetClassNameW(sibling, name, 32) && _wcsicmp(name, UPDOWN_CLASSW) == 0 &&
            (GetWindowLongW(sibling, GWL_STYLE) & UDS_ARROWKEYS) &&
            reinterpret_cast<HWND>(SendMessageW(sibling, UDM_GETBUDDY, 0, 0)) == window_)
            return sibling;
    }
    return nullptr;
}

void ListBoxControl::notify(int code) {
    if (!(style() & LBS_NOTIFY)) return;
    HWND parent = GetParent(window_);
    if (!parent) return;
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(WORD(GetWindowLongW(window_, GWL_ID)), WORD(code)),
                 reinterpret_cast<LPARAM>(window_));
}

void ListBoxControl::changed() {
    if (redraw_) InvalidateRect(window_, nullptr, TRUE);
}

int ListBoxControl::insert(int index, LPCWSTR text, bool add) {
    std::u16string value = text ? std::u16string(text) : std::u16string();
    int at = add ? model_.add(std::move(value), (style() & LBS_SORT) != 0) : model_.insert(index, std::move(value));
    if (at < 0) return LB_ERR;
    if (selection_ >= at) ++selection_;
    changed();
    return at;
}

int ListBoxControl::remove(int index) {
    if (!model_.remove(index)) return LB_ERR;
    if (selection_ == index) selection_ = -1;
    else if (selection_ > index) --selection_;
    top_ = std::clamp(top_, 0, std::max(0, model_.count() - 1));
    changed();
    return model_.count();
}

int ListBoxControl::setSelection(int index) {
    if (index == -1) {
        selection_ = -1;
        changed();
        return LB_ERR;  // as on the phone: taking the selection away answers LB_ERR
    }
    if (!model_.valid(index)) return LB_ERR;
    selection_ = index;
    ensureVisible(index);
    changed();
    return index;
}

void ListBoxControl::ensureVisible(int index) {
    if (!model_.valid(index)) return;
    int rows = visibleRows();
    if (index < top_) top_ = index;
    else if (index >= top_ + rows) top_ = index - rows + 1;
}

// A selection moved by the user: the parent hears of it only when it changed.
void ListBoxControl::moveSelection(int to) {
    if (model_.count() == 0) return;
    to = std::clamp(to, 0, model_.count() - 1);
    if (to == selection_) return;
    setSelection(to);
    notify(LBN_SELCHANGE);
}

void ListBoxControl::keyDown(WPARAM key, LPARAM lParam) {
    bool single = oneLine();
    if (key == VK_LEFT || key == VK_RIGHT) {
        // The spin box's buddy leaves sideways steps to its up-down, which knows about wrapping.
        if (HWND upDown = spinner()) {
            SendMessageW(upDown, WM_KEYDOWN, key, lParam);
            return;
        }
    }
    // Nothing selected yet: the first step selects the first entry.
    int from = selection_;
    int page = visibleRows();
    switch (key) {
        case VK_UP:
        case VK_LEFT:
            if (single && key == VK_UP && spinner()) return;
            moveSelection(from < 0 ? 0 : from - 1);
            break;
        case VK_DOWN:
        case VK_RIGHT:
            if (single && key == VK_DOWN && spinner()) return;
            moveSelection(from < 0 ? 0 : from + 1);
            break;
        case VK_PRIOR: moveSelection(from < 0 ? 0 : from - page); break;
        case VK_NEXT: moveSelection(from < 0 ? 0 : from + page); break;
        case VK_HOME: moveSelection(0); break;
        case VK_END: moveSelection(model_.count() - 1); break;
        default: break;
    }
}

void ListBoxControl::fitIntegralHeight() {
    if (style() & LBS_NOINTEGRALHEIGHT) return;
    int height = clientHeight();
    int row = itemHeight();
    int fitted = std::max(1, height / row) * row;
    if (fitted == height) return;
    RECT frame{};
    GetWindowRect(window_, &frame);
    int frameHeight = int(frame.bottom - frame.top) - (height - fitted);
    SetWindowPos(window_, nullptr, 0, 0, int(frame.right - frame.left), frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ListBoxControl::paint() {
    PAINTSTRUCT painting{};
    HDC dc = BeginPaint(window_, &painting);
    if (!dc) {
        EndPaint(window_, &painting);
        return;
    }
    RECT client{};
    GetClientRect(window_, &client);
    HWND parent = GetParent(window_);
    HBRUSH brush = nullptr;
    if (parent)
        brush = reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                                      reinterpret_cast<LPARAM>(window_)));
    if (!brush) {
        brush = GetSysColorBrush(COLOR_WINDOW);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    }
    FillRect(dc, &client, brush);
    COLORREF normal = GetTextColor(dc);
    HGDIOBJ previousFont = SelectObject(dc, font());
    SetBkMode(dc, TRANSPARENT);
    int row = itemHeight();
    bool single = oneLine();
    bool focused = GetFocus() == window_;
    auto paintEntry = [&](int index, RECT area) {
        // A spin box marks its entry only while it has the focus; a list always shows its selection.
        if (index == selection_ && (focused || !single)) {
            FillRect(dc, &area, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, normal);
        }
        RECT text{area.left + entryMargin, area.top, area.right - entryMargin, area.bottom};
        const std::u16string& value = model_.at(index).text;
        DrawTextW(dc, value.c_str(), int(value.size()), &text,
                  DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    };
    if (single) {
        if (model_.valid(selection_)) paintEntry(selection_, client);
    } else {
        for (int index = top_, y = 0; index < model_.count() && y < client.bottom; ++index, y += row)
            paintEntry(index, RECT{0, y, client.right, y + row});
    }
    SelectObject(dc, previousFont);
    EndPaint(window_, &painting);
}

LRESULT ListBoxControl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    int index = int(wParam);
    switch (message) {
        case WM_CREATE:
            fitIntegralHeight();
            return 0;
        case LB_ADDSTRING:
            return insert(-1, reinterpret_cast<LPCWSTR>(lParam), true);
        case LB_INSERTSTRING:
            return insert(index, reinterpret_cast<LPCWSTR>(lParam), false);
        case LB_DELETESTRING:
            return remove(index);
        case LB_RESETCONTENT:
            model_.clear();
            selection_ = -1;
            top_ = 0;
            changed();
            return LB_OKAY;
        case LB_GETCOUNT:
            return model_.count();
        case LB_SETCURSEL:
            return setSelection(index);
        case LB_GETCURSEL:
            return selection_ < 0 ? LB_ERR : selection_;
        case LB_GETTEXT: {
            auto* buffer = reinterpret_cast<LPWSTR>(lParam);
            if (!model_.valid(index) || !buffer) return LB_ERR;
            const std::u16string& text = model_.at(index).text;
            std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
            return LRESULT(text.size());
        }
        case LB_GETTEXTLEN:
            return model_.valid(index) ? LRESULT(model_.at(index).text.size()) : LB_ERR;
        case LB_GETITEMDATA:
            return model_.valid(index) ? model_.at(index).data : LB_ERR;
        case LB_SETITEMDATA:
            if (!model_.valid(index)) return LB_ERR;
            model_.at(index).data = lParam;
            return LB_OKAY;
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
        case LB_SELECTSTRING: {
            auto* text = reinterpret_cast<LPCWSTR>(lParam);
            if (!text) return LB_ERR;
            int found = model_.find(index, text, message == LB_FINDSTRINGEXACT);
            if (found < 0) return LB_ERR;
            if (message == LB_SELECTSTRING) setSelection(found);
            return found;
        }
        case LB_GETTOPINDEX:
            return top_;
        case LB_SETTOPINDEX:
            if (!model_.valid(index) && !(index == 0 && model_.count() == 0)) return LB_ERR;
            top_ = index;
            changed();
            return LB_OKAY;
        case LB_GETITEMHEIGHT:
            return itemHeight();
        case LB_GETITEMRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            if (!rect || !model_.valid(index)) return LB_ERR;
            RECT client{};
            GetClientRect(window_, &client);
            int y = (index - top_) * itemHeight();
            *rect = RECT{0, y, client.right, y + itemHeight()};
            return 1;
        }
        case LB_ITEMFROMPOINT: {
            // The nearest entry in the low word; the high word 1 when the point lies outside
            // the client area.
            RECT client{};
            GetClientRect(window_, &client);
            POINT at{short(LOWORD(lParam)), short(HIWORD(lParam))};
            bool outside = !PtInRect(&client, at);
            int count = model_.count();
            if (count == 0) return MAKELONG(0, 1);
            int row = at.y < 0 ? -1 : at.y / itemHeight();
            int nearest = std::clamp(top_ + row, 0, count - 1);
            return MAKELONG(WORD(nearest), outside ? 1 : 0);
        }
        case WM_GETDLGCODE: {
            // A spin box's buddy leaves Up and Down to the dialog, to go to the next control.
            auto* keyMessage = reinterpret_cast<const MSG*>(lParam);
            if (keyMessage && keyMessage->message == WM_KEYDOWN &&
                (keyMessage->wParam == VK_UP || keyMessage->wParam == VK_DOWN) && oneLine() && spinner())
                return DLGC_WANTCHARS;
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        }
        case WM_KEYDOWN:
            keyDown(wParam, lParam);
            return 0;
        case WM_SETFOCUS:
            changed();
            notify(LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            changed();
            notify(LBN_KILLFOCUS);
            return 0;
        case WM_SETFONT:
            DefWindowProcW(window_, message, wParam, lParam);
            itemHeight_ = 0;  // measured again with the new font
            fitIntegralHeight();
            if (LOWORD(lParam)) InvalidateRect(window_, nullptr, TRUE);
            return 0;
        case WM_SETREDRAW:
            redraw_ = wParam != 0;
            changed();
            return 0;
        case WM_SIZE:
            ensureVisible(selection_);
            changed();
            return 0;
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the paint fills the whole control
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK listBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return controlWindowProcedure<ListBoxControl>(window, message, wParam, lParam);
}

}  // namespace platform
