// The common controls: class names, messages, notifications and records, with the phone's
// names and numbers. Only the wide forms exist; the plain names stand for them.
#pragma once

#include "platform/base/Types.h"
#include "platform/windows/Messages.h"
#include "platform/windows/WindowApi.h"

// ---------------------------------------------------------------------------------------------
// The tree view ("SysTreeView32").

#define WC_TREEVIEW u"SysTreeView32"

// Styles.
#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_RTLREADING 0x0040
#define TVS_NOTOOLTIPS 0x0080
#define TVS_CHECKBOXES 0x0100
#define TVS_TRACKSELECT 0x0200
#define TVS_SINGLEEXPAND 0x0400
#define TVS_INFOTIP 0x0800
#define TVS_FULLROWSELECT 0x1000
#define TVS_NOSCROLL 0x2000
#define TVS_NONEVENHEIGHT 0x4000

// Node handles. The four places are the phone's 32-bit values; a node's own handle is never one
// of them, never 0 to 3 and never 2048 to 2051.
#define TVI_ROOT ((HTREEITEM)(ULONG_PTR)0xFFFF0000)
#define TVI_FIRST ((HTREEITEM)(ULONG_PTR)0xFFFF0001)
#define TVI_LAST ((HTREEITEM)(ULONG_PTR)0xFFFF0002)
#define TVI_SORT ((HTREEITEM)(ULONG_PTR)0xFFFF0003)

// Which fields of a TVITEMW are used.
#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040

// Node states.
#define TVIS_FOCUSED 0x0001
#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040
#define TVIS_EXPANDPARTIAL 0x0080
#define TVIS_OVERLAYMASK 0x0F00
#define TVIS_STATEIMAGEMASK 0xF000
#define TVIS_USERMASK 0xF000

// TVM_GETNEXTITEM and TVM_SELECTITEM.
#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
#define TVGN_CARET 0x0009
#define TVGN_LASTVISIBLE 0x000A

// TVM_EXPAND.
#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
#define TVE_TOGGLE 0x0003
#define TVE_EXPANDPARTIAL 0x4000
#define TVE_COLLAPSERESET 0x8000

// TVM_HITTEST results.
#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
#define TVHT_ABOVE 0x0100
#define TVHT_BELOW 0x0200
#define TVHT_TORIGHT 0x0400
#define TVHT_TOLEFT 0x0800

// TVM_SETIMAGELIST and TVM_GETIMAGELIST.
#define TVSIL_NORMAL 0
#define TVSIL_STATE 2

// How a selection or expansion came about (NMTREEVIEWW.action).
#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

// Messages.
#define TV_FIRST 0x1100
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#define TVM_INSERTITEMW (TV_FIRST + 50)
#define TVM_GETITEMW (TV_FIRST + 62)
#define TVM_SETITEMW (TV_FIRST + 63)
#define TVM_INSERTITEM TVM_INSERTITEMW
#define TVM_GETITEM TVM_GETITEMW
#define TVM_SETITEM TVM_SETITEMW

// Notifications, sent to the parent window as WM_NOTIFY with an NMTREEVIEWW.
#define TVN_FIRST (0U - 400U)
#define TVN_SELCHANGINGW (TVN_FIRST - 50)
#define TVN_SELCHANGEDW (TVN_FIRST - 51)
#define TVN_GETDISPINFOW (TVN_FIRST - 52)
#define TVN_SETDISPINFOW (TVN_FIRST - 53)
#define TVN_ITEMEXPANDINGW (TVN_FIRST - 54)
#define TVN_ITEMEXPANDEDW (TVN_FIRST - 55)
#define TVN_BEGINDRAGW (TVN_FIRST - 56)
#define TVN_BEGINRDRAGW (TVN_FIRST - 57)
#define TVN_DELETEITEMW (TVN_FIRST - 58)
#define TVN_BEGINLABELEDITW (TVN_FIRST - 59)
#define TVN_ENDLABELEDITW (TVN_FIRST - 60)
#define TVN_KEYDOWN (TVN_FIRST - 12)
#define TVN_SELCHANGING TVN_SELCHANGINGW
#define TVN_SELCHANGED TVN_SELCHANGEDW
#define TVN_ITEMEXPANDING TVN_ITEMEXPANDINGW
#define TVN_ITEMEXPANDED TVN_ITEMEXPANDEDW
#define TVN_DELETEITEM TVN_DELETEITEMW

// One node's fields, read and written by TVM_GETITEM and TVM_SETITEM.
typedef struct tagTVITEMW {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
} TVITEMW, *LPTVITEMW, TVITEM, *LPTVITEM;

typedef struct tagTVINSERTSTRUCTW {
    HTREEITEM hParent;       // TVI_ROOT (or null) for the top level
    HTREEITEM hInsertAfter;  // TVI_FIRST, TVI_LAST, TVI_SORT or a sibling
    TVITEMW item;
} TVINSERTSTRUCTW, *LPTVINSERTSTRUCTW, TVINSERTSTRUCT, *LPTVINSERTSTRUCT;

typedef struct tagNMTREEVIEWW {
    NMHDR hdr;
    UINT action;
    TVITEMW itemOld;
    TVITEMW itemNew;
    POINT ptDrag;
} NMTREEVIEWW, *LPNMTREEVIEWW, NMTREEVIEW, *LPNMTREEVIEW;

typedef struct tagTVHITTESTINFO {
    POINT pt;  // client coordinates
    UINT flags;
    HTREEITEM hItem;
} TVHITTESTINFO, *LPTVHITTESTINFO;

// The message helpers of the phone's headers, for the messages above.
#define TreeView_InsertItem(w, insert) \
    ((HTREEITEM)SendMessageW((w), TVM_INSERTITEMW, 0, (LPARAM)(const TVINSERTSTRUCTW*)(insert)))
#define TreeView_DeleteItem(w, node) ((BOOL)SendMessageW((w), TVM_DELETEITEM, 0, (LPARAM)(HTREEITEM)(node)))
#define TreeView_DeleteAllItems(w) ((BOOL)SendMessageW((w), TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT))
#define TreeView_Expand(w, node, code) ((BOOL)SendMessageW((w), TVM_EXPAND, (WPARAM)(code), (LPARAM)(HTREEITEM)(node)))
#define TreeView_GetCount(w) ((UINT)SendMessageW((w), TVM_GETCOUNT, 0, 0))
#define TreeView_GetImageList(w, which) ((HIMAGELIST)SendMessageW((w), TVM_GETIMAGELIST, (WPARAM)(which), 0))
#define TreeView_SetImageList(w, list, which) \
    ((HIMAGELIST)SendMessageW((w), TVM_SETIMAGELIST, (WPARAM)(which), (LPARAM)(HIMAGELIST)(list)))
#define TreeView_GetNextItem(w, node, code) \
    ((HTREEITEM)SendMessageW((w), TVM_GETNEXTITEM, (WPARAM)(code), (LPARAM)(HTREEITEM)(node)))
#define TreeView_GetChild(w, node) TreeView_GetNextItem(w, node, TVGN_CHILD)
#define TreeView_GetNextSibling(w, node) TreeView_GetNextItem(w, node, TVGN_NEXT)
#define TreeView_GetPrevSibling(w, node) TreeView_GetNextItem(w, node, TVGN_PREVIOUS)
#define TreeView_GetParent(w, node) TreeView_GetNextItem(w, node, TVGN_PARENT)
#define TreeView_GetSelection(w) TreeView_GetNextItem(w, NULL, TVGN_CARET)
#define TreeView_GetRoot(w) TreeView_GetNextItem(w, NULL, TVGN_ROOT)
#define TreeView_GetFirstVisible(w) TreeView_GetNextItem(w, NULL, TVGN_FIRSTVISIBLE)
#define TreeView_GetNextVisible(w, node) TreeView_GetNextItem(w, node, TVGN_NEXTVISIBLE)
#define TreeView_GetPrevVisible(w, node) TreeView_GetNextItem(w, node, TVGN_PREVIOUSVISIBLE)
#define TreeView_GetLastVisible(w) TreeView_GetNextItem(w, NULL, TVGN_LASTVISIBLE)
#define TreeView_Select(w, node, code) ((BOOL)SendMessageW((w), TVM_SELECTITEM, (WPARAM)(code), (LPARAM)(HTREEITEM)(node)))
#define TreeView_SelectItem(w, node) TreeView_Select(w, node, TVGN_CARET)
#define TreeView_GetItem(w, item) ((BOOL)SendMessageW((w), TVM_GETITEMW, 0, (LPARAM)(TVITEMW*)(item)))
#define TreeView_SetItem(w, item) ((BOOL)SendMessageW((w), TVM_SETITEMW, 0, (LPARAM)(const TVITEMW*)(item)))
#define TreeView_HitTest(w, hit) ((HTREEITEM)SendMessageW((w), TVM_HITTEST, 0, (LPARAM)(LPTVHITTESTINFO)(hit)))
#define TreeView_EnsureVisible(w, node) ((BOOL)SendMessageW((w), TVM_ENSUREVISIBLE, 0, (LPARAM)(HTREEITEM)(node)))
#define TreeView_GetVisibleCount(w) ((UINT)SendMessageW((w), TVM_GETVISIBLECOUNT, 0, 0))
#define TreeView_GetItemHeight(w) ((int)SendMessageW((w), TVM_GETITEMHEIGHT, 0, 0))
#define TreeView_GetIndent(w) ((UINT)SendMessageW((w), TVM_GETINDENT, 0, 0))
// The node goes in through the rectangle itself: its handle fills the first bytes of the RECT.
inline BOOL TreeView_GetItemRect(HWND window, HTREEITEM node, RECT* rect, BOOL textOnly) {
    static_assert(sizeof(HTREEITEM) <= sizeof(RECT));
    if (!rect) return FALSE;
    __builtin_memcpy(rect, &node, sizeof node);
    return (BOOL)SendMessageW(window, TVM_GETITEMRECT, (WPARAM)textOnly, (LPARAM)rect);
}

// ---------------------------------------------------------------------------------------------
// The up-down control ("msctls_updown32"); on the phone, with UDS_HORZ beside a one-line list
// box, the spin box.

#define UPDOWN_CLASSW u"msctls_updown32"
#define UPDOWN_CLASS UPDOWN_CLASSW

// Styles.
#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
#define UDS_EXPANDABLE 0x0200

#define UD_MAXVAL 0x7FFF
#define UD_MINVAL (-UD_MAXVAL)

// Messages.
#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)

// Notifications, sent to the parent window as WM_NOTIFY with an NMUPDOWN; a non-zero answer to
// UDN_DELTAPOS refuses the step.
#define UDN_FIRST (0U - 721U)
#define UDN_DELTAPOS (UDN_FIRST - 1)

typedef struct _NM_UPDOWN {
    NMHDR hdr;
    int iPos;    // the position before the step
    int iDelta;  // the step: +1 for Right (or Up), -1 for Left (or Down), also when it wraps
} NMUPDOWN, *LPNMUPDOWN;
