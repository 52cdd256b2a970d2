#include "platform/controls/StaticControl.h"

#include <string>

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/ResourcePictures.h"
#include "platform/kernel/KernelApi.h"

namespace platform {

namespace {

// The window's extra words: the picture shown by SS_ICON and SS_BITMAP, and its kind.
constexpr int kImageSlot = 0;
constexpr int kKindSlot = int(sizeof(LONG_PTR));
// Marks, beside the kind, a picture the label loaded itself from its template and so destroys.
constexpr LONG_PTR kOwnedPicture = 0x10000;

LONG_PTR pictureKind(HWND window) { return GetWindowLongW(window, kKindSlot) & ~kOwnedPicture; }

DWORD kindOf(HWND window) { return DWORD(GetWindowLongW(window, GWL_STYLE)) & SS_TYPEMASK; }

std::u16string textOf(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::u16string text(size_t(length > 0 ? length : 0) + 1, u'\0');
    int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(size_t(copied > 0 ? copied : 0));
    return text;
}

LRESULT setImage(HWND window, WPARAM kind, HANDLE image) {
    auto previous = GetWindowLongW(window, kImageSlot);
    SetWindowLongW(window, kImageSlot, reinterpret_cast<LONG_PTR>(image));
    SetWindowLongW(window, kKindSlot, LONG_PTR(kind));
    InvalidateRect(window, nullptr, TRUE);
    return previous;
}

void paintPicture(HWND window, HDC dc, const RECT& client) {
    HANDLE image = reinterpret_cast<HANDLE>(GetWindowLongW(window, kImageSlot));
    if (!image) return;
    bool centred = (GetWindowLongW(window, GWL_STYLE) & SS_CENTERIMAGE) != 0;
    if (pictureKind(window) == IMAGE_ICON) {
        ICONINFO info{};
        int width = 16, height = 16;
        if (GetIconInfo(static_cast<HICON>(image), &info)) {
            BITMAP bitmap{};
            if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap)) {
                width = bitmap.bmWidth;
                height = bitmap.bmHeight;
            }
            if (info.hbmColor) DeleteObject(info.hbmColor);
            if (info.hbmMask) DeleteObject(info.hbmMask);
        }
        int x = centred ? (client.right - width) / 2 : 0;
        int y = centred ? (client.bottom - height) / 2 : 0;
        DrawIconEx(dc, x, y, static_cast<HICON>(image), 0, 0, 0, nullptr, DI_NORMAL);
        return;
    }
    BITMAP bitmap{};
    if (!GetObjectW(image, sizeof bitmap, &bitmap)) return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, image);
    int x = centred ? (client.right - bitmap.bmWidth) / 2 : 0;
    int y = centred ? (client.bottom - bitmap.bmHeight) / 2 : 0;
    BitBlt(dc, x, y, bitmap.bmWidth, bitmap.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

void paint(HWND window) {
    PAINTSTRUCT painting{};
    HDC dc = BeginPaint(window, &painting);
    if (dc) {
        RECT client{};
        GetClientRect(window, &client);
        // The parent picks the colours, as the phone's dialogs do for their labels.
        HWND parent = GetParent(window);
        auto brush = reinterpret_cast<HBRUSH>(
            parent ? SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window))
                   : 0);
        if (!brush) {
            brush = GetSysColorBrush(COLOR_STATIC);
            SetTextColor(dc, GetSysColor(COLOR_STATICTEXT));
        }
        FillRect(dc, &client, brush);
        DWORD style = DWORD(GetWindowLongW(window, GWL_STYLE));
        DWORD kind = style & SS_TYPEMASK;
        if (kind == SS_ICON || kind == SS_BITMAP) {
            paintPicture(window, dc, client);
        } else {
            auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
            HGDIOBJ previous = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
            if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            SetBkMode(dc, TRANSPARENT);
            UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
            if (kind == SS_CENTER) format |= DT_CENTER;
            else if (kind == SS_RIGHT) format |= DT_RIGHT;
            if (style & SS_CENTERIMAGE) format |= DT_SINGLELINE | DT_VCENTER;  // one line, centred
            else if (kind != SS_LEFTNOWORDWRAP) format |= DT_WORDBREAK;
            std::u16string text = textOf(window);
            DrawTextW(dc, text.c_str(), int(text.size()), &client, format);
            SelectObject(dc, previous);
        }
    }
    EndPaint(window, &painting);
}

}  // namespace

// A label: it keeps its text (or its picture), takes no focus and repaints when either changes.
LRESULT CALLBACK staticControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE: return DLGC_STATIC;
        case WM_CREATE: {
            // A picture static made from a template loads its picture by number and takes its
            // size, as the phone's does.
            auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            DWORD kind = kindOf(window);
            if (!create || !create->lpszName || IS_INTRESOURCE(create->lpszName) || create->lpszName[0] != 0xFFFF ||
                (kind != SS_ICON && kind != SS_BITMAP))
                return 0;
            LPCWSTR number = MAKEINTRESOURCE(create->lpszName[1]);
            HANDLE picture = kind == SS_ICON ? static_cast<HANDLE>(LoadIconW(create->hInstance, number))
                                             : static_cast<HANDLE>(LoadBitmapW(create->hInstance, number));
            if (!picture) return 0;
            setImage(window, kind == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP, picture);
            SetWindowLongW(window, kKindSlot, GetWindowLongW(window, kKindSlot) | kOwnedPicture);
            int width = 0, height = 0;
            if (kind == SS_ICON) {
                width = GetSystemMetrics(SM_CXICON);
                height = GetSystemMetrics(SM_CYICON);
            } else if (BITMAP bitmap{}; GetObjectW(picture, sizeof bitmap, &bitmap)) {
                width = bitmap.bmWidth;
                height = bitmap.bmHeight;
            }
            if (width > 0 && height > 0 && !(GetWindowLongW(window, GWL_STYLE) & SS_CENTERIMAGE))
                SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_PAINT:
            paint(window);
            return 0;
        case WM_ERASEBKGND: return 1;  // the painting fills the whole label
        case WM_DESTROY:
            if (GetWindowLongW(window, kKindSlot) & kOwnedPicture) {
                auto picture = reinterpret_cast<HANDLE>(GetWindowLongW(window, kImageSlot));
                if (pictureKind(window) == IMAGE_ICON) DestroyIcon(static_cast<HICON>(picture));
                else DeleteObject(picture);
                SetWindowLongW(window, kImageSlot, 0);
                SetWindowLongW(window, kKindSlot, 0);
            }
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_ENABLE:
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_SETFONT:
            DefWindowProcW(window, message, wParam, lParam);
            if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
            return 0;
        case STM_SETICON:
            return kindOf(window) == SS_ICON ? setImage(window, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam)) : 0;
        case STM_GETICON:
            return kindOf(window) == SS_ICON ? GetWindowLongW(window, kImageSlot) : 0;
        case STM_SETIMAGE:
            if (wParam != IMAGE_ICON && wParam != IMAGE_BITMAP) return 0;
            return setImage(window, wParam, reinterpret_cast<HANDLE>(lParam));
        case STM_GETIMAGE:
            return pictureKind(window) == LONG_PTR(wParam) ? GetWindowLongW(window, kImageSlot) : 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace platform
