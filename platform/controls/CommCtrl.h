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
// In a TVN_GETDISPINFO answer: the control keeps what the parent gave and never asks again.
#define TVIF_DI_SETITEM 0x1000

// An iImage or iSelectedImage the parent keeps: the control asks for it with TVN_GETDISPINFO
// each time it shows the node, until an answer carries TVIF_DI_SETITEM.
#define I_IMAGECALLBACK (-1)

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
#define TVM_SORTCHILDREN (TV_FIRST + 19)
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
#define TVN_GETDISPINFO TVN_GETDISPINFOW

// One node's fields, read and written by TVM_GETITEM and TVM_SETITEM.
typedef struct tagTVITEMW {
    // TVIF_ bits. A field whose bit is missing is not part of the request, so its contents mean
    // nothing to the receiver.
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    // Chooses which bits of `state` count. To make a node bold without disturbing its expansion,
    // set both `state` and this to TVIS_BOLD (0x0010); to clear bold, keep the mask and set
    // `state` to 0.
    UINT stateMask;
    LPWSTR pszText;
    // Size of the caller's buffer at pszText when text is read, in 16-bit characters and not
    // bytes, with room for the terminator.
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
} TVITEMW, *LPTVITEMW, TVITEM, *LPTVITEM;

// TVN_GETDISPINFO: `item` names the node (hItem, state, lParam) and in its mask the field
// wanted; the parent fills that field in.
typedef struct tagNMTVDISPINFOW {
    NMHDR hdr;
    TVITEMW item;
} NMTVDISPINFOW, *LPNMTVDISPINFOW, NMTVDISPINFO, *LPNMTVDISPINFO;

// The argument of TreeView_InsertItem. The new node's place comes from the two handles and its
// contents from `item`, where the TVIF_ bits in `item.mask` must name the fields filled in.
typedef struct tagTVINSERTSTRUCTW {
    HTREEITEM hParent;       // TVI_ROOT (or null) for the top level
    HTREEITEM hInsertAfter;  // TVI_FIRST, TVI_LAST, TVI_SORT or a sibling
    TVITEMW item;
} TVINSERTSTRUCTW, *LPTVINSERTSTRUCTW, TVINSERTSTRUCT, *LPTVINSERTSTRUCT;

typedef struct tagNMTREEVIEWW {
    // Must stay the first member: WM_NOTIFY hands the parent a pointer to an NMHDR, and the parent
    // casts it to this record once it has seen the code.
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
// Emptying the tree has no message of its own; it is TVM_DELETEITEM with the root place instead of
// a node. A handle that happens to hold TVI_ROOT therefore clears everything when given to
// TreeView_DeleteItem.
#define TreeView_DeleteAllItems(w) ((BOOL)SendMessageW((w), TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT))
#define TreeView_Expand(w, node, code) ((BOOL)SendMessageW((w), TVM_EXPAND, (WPARAM)(code), (LPARAM)(HTREEITEM)(node)))
#define TreeView_GetCount(w) ((UINT)SendMessageW((w), TVM_GETCOUNT, 0, 0))
#define TreeView_GetImageList(w, which) ((HIMAGELIST)SendMessageW((w), TVM_GETIMAGELIST, (WPARAM)(which), 0))
#define TreeView_SetImageList(w, list, which) \
    ((HIMAGELIST)SendMessageW((w), TVM_SETIMAGELIST, (WPARAM)(which), (LPARAM)(HIMAGELIST)(list)))
// The relation wanted (a TVGN_ code) travels in wParam and the starting node in lParam. The
// wrappers below pass NULL for the codes that ask about the tree as a whole, such as the root, the
// selection or the first visible node.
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
// Takes the same TVGN_ codes as the lookup above, but to set: TVGN_CARET moves the selection,
// TVGN_DROPHILITE marks a drop target and TVGN_FIRSTVISIBLE scrolls the node to the top.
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
// Notification codes every common control shares, and the list view ("SysListView32").

#define NM_FIRST (0U - 0U)
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)

#define WC_LISTVIEW u"SysListView32"

// Styles.
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_NOLABELWRAP 0x0080
#define LVS_AUTOARRANGE 0x0100
#define LVS_EDITLABELS 0x0200
#define LVS_OWNERDRAWFIXED 0x0400
#define LVS_ALIGNLEFT 0x0800
#define LVS_OWNERDATA 0x1000
#define LVS_NOSCROLL 0x2000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000

// Extended styles (LVM_SETEXTENDEDLISTVIEWSTYLE).
#define LVS_EX_GRIDLINES 0x0001
#define LVS_EX_SUBITEMIMAGES 0x0002
#define LVS_EX_CHECKBOXES 0x0004
#define LVS_EX_TRACKSELECT 0x0008
#define LVS_EX_HEADERDRAGDROP 0x0010
#define LVS_EX_FULLROWSELECT 0x0020
#define LVS_EX_ONECLICKACTIVATE 0x0040

// Which fields of an LVITEMW are used.
#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIF_INDENT 0x0010
#define LVIF_NORECOMPUTE 0x0800

// Item states.
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
#define LVIS_OVERLAYMASK 0x0F00
#define LVIS_STATEIMAGEMASK 0xF000

// LVM_FINDITEM.
#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_PARTIAL 0x0008
#define LVFI_WRAP 0x0020
#define LVFI_NEARESTXY 0x0040
typedef struct tagLVFINDINFOW {
    UINT flags;
    LPCWSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
} LVFINDINFOW, *LPFINDINFOW, LVFINDINFO;

// LVM_SORTITEMS: negative when the first row goes before the second.
typedef int(CALLBACK* PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);

// LVM_GETNEXTITEM.
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_CUT 0x0004
#define LVNI_DROPHILITED 0x0008
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200
#define LVNI_TOLEFT 0x0400
#define LVNI_TORIGHT 0x0800

// LVM_SETIMAGELIST and LVM_GETIMAGELIST.
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

// Columns.
#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCF_IMAGE 0x0010
#define LVCF_ORDER 0x0020
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVCFMT_JUSTIFYMASK 0x0003
#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)

// LVM_GETITEMRECT.
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3

// LVM_HITTEST results.
#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
#define LVHT_ABOVE 0x0008
#define LVHT_BELOW 0x0010
#define LVHT_TORIGHT 0x0020
#define LVHT_TOLEFT 0x0040

// Messages.
#define LVM_FIRST 0x1000
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETITEMW (LVM_FIRST + 75)
#define LVM_SETITEMW (LVM_FIRST + 76)
#define LVM_INSERTITEMW (LVM_FIRST + 77)
#define LVM_FINDITEMW (LVM_FIRST + 83)
#define LVM_FINDITEM LVM_FINDITEMW
#define LVM_GETCOLUMNW (LVM_FIRST + 95)
#define LVM_SETCOLUMNW (LVM_FIRST + 96)
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)
#define LVM_GETITEMTEXTW (LVM_FIRST + 115)
#define LVM_SETITEMTEXTW (LVM_FIRST + 116)
#define LVM_GETITEM LVM_GETITEMW
#define LVM_SETITEM LVM_SETITEMW
#define LVM_INSERTITEM LVM_INSERTITEMW
#define LVM_GETCOLUMN LVM_GETCOLUMNW
#define LVM_SETCOLUMN LVM_SETCOLUMNW
#define LVM_INSERTCOLUMN LVM_INSERTCOLUMNW
#define LVM_GETITEMTEXT LVM_GETITEMTEXTW
#define LVM_SETITEMTEXT LVM_SETITEMTEXTW

// Notifications, sent to the parent window as WM_NOTIFY.
#define LVN_FIRST (0U - 100U)
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define LVN_KEYDOWN (LVN_FIRST - 55)

typedef struct tagLVITEMW {
    UINT mask;
    int iItem;
    // 0 is the item itself, shown in the first column; 1 and up are the further columns of a
    // report view.
    int iSubItem;
    UINT state;
    // Limits `state` to the LVIS_ bits set here, as in TVITEMW; bits outside it are left as they
    // were.
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
} LVITEMW, *LPLVITEMW, LVITEM, *LPLVITEM;

typedef struct tagLVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    // The subitem whose text the column shows. It is separate from the column's place on screen,
    // which is iOrder.
    int iSubItem;
    int iImage;
    int iOrder;
} LVCOLUMNW, *LPLVCOLUMNW, LVCOLUMN, *LPLVCOLUMN;

// The NMHDR comes first so the pointer from WM_NOTIFY can be cast to this record.
typedef struct tagNMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    // Compare both states to see what happened: going from 0x0001 (focused) to 0x0003, uNewState &
    // ~uOldState gives 0x0002, so the row has just been selected. Swapping the two finds a row
    // that lost its selection.
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;  // LVIF_ bits of what changed
    POINT ptAction;
    LPARAM lParam;
} NMLISTVIEW, *LPNMLISTVIEW;

// NM_CLICK and NM_DBLCLK: the list view's fields, then the modifier keys held.
typedef struct tagNMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    // Added after the fields of NMLISTVIEW, which are repeated above in the same order, so code
    // that reads only those can treat either record alike. Keep the two in step.
    UINT uKeyFlags;
} NMITEMACTIVATE, *LPNMITEMACTIVATE;

// Packed to single bytes, as the phone's headers declare it.
#pragma pack(push, 1)
typedef struct tagLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    // With the packing this starts right after the two bytes of wVKey, where two bytes of padding
    // would otherwise sit. It can be misaligned, so read it through the record and not through a
    // UINT pointer.
    UINT flags;
} NMLVKEYDOWN, *LPNMLVKEYDOWN;
#pragma pack(pop)

// The caller sets `pt`; the LVHT_ bits, the row and the column come back in the other fields.
typedef struct tagLVHITTESTINFO {
    POINT pt;  // client coordinates
    UINT flags;
    int iItem;
    int iSubItem;
} LVHITTESTINFO, *LPLVHITTESTINFO;

// The message helpers of the phone's headers, for the list view messages above.
#define ListView_GetItemCount(w) ((int)SendMessageW((w), LVM_GETITEMCOUNT, 0, 0))
#define ListView_InsertItem(w, item) ((int)SendMessageW((w), LVM_INSERTITEMW, 0, (LPARAM)(const LVITEMW*)(item)))
#define ListView_SetItem(w, item) ((BOOL)SendMessageW((w), LVM_SETITEMW, 0, (LPARAM)(const LVITEMW*)(item)))
#define ListView_GetItem(w, item) ((BOOL)SendMessageW((w), LVM_GETITEMW, 0, (LPARAM)(LVITEMW*)(item)))
#define ListView_DeleteItem(w, i) ((BOOL)SendMessageW((w), LVM_DELETEITEM, (WPARAM)(int)(i), 0))
#define ListView_DeleteAllItems(w) ((BOOL)SendMessageW((w), LVM_DELETEALLITEMS, 0, 0))
// Searches after row `i`, not at it. To walk the selected rows, start with -1 and LVNI_SELECTED,
// pass each answer back in, and stop at -1. The cast to int first lets -1 widen with its sign.
#define ListView_GetNextItem(w, i, flags) ((int)SendMessageW((w), LVM_GETNEXTITEM, (WPARAM)(int)(i), (LPARAM)(flags)))
#define ListView_GetItemState(w, i, mask) ((UINT)SendMessageW((w), LVM_GETITEMSTATE, (WPARAM)(i), (LPARAM)(mask)))
#define ListView_GetSelectedCount(w) ((UINT)SendMessageW((w), LVM_GETSELECTEDCOUNT, 0, 0))
#define ListView_EnsureVisible(w, i, partial) \
    ((BOOL)SendMessageW((w), LVM_ENSUREVISIBLE, (WPARAM)(int)(i), (LPARAM)(partial)))
// Both ends are included, so a single row is redrawn by giving its index twice.
#define ListView_RedrawItems(w, first, last) \
    ((BOOL)SendMessageW((w), LVM_REDRAWITEMS, (WPARAM)(int)(first), (LPARAM)(int)(last)))
#define ListView_GetTopIndex(w) ((int)SendMessageW((w), LVM_GETTOPINDEX, 0, 0))
#define ListView_GetCountPerPage(w) ((int)SendMessageW((w), LVM_GETCOUNTPERPAGE, 0, 0))
#define ListView_SetImageList(w, list, which) \
    ((HIMAGELIST)SendMessageW((w), LVM_SETIMAGELIST, (WPARAM)(which), (LPARAM)(HIMAGELIST)(list)))
#define ListView_GetImageList(w, which) ((HIMAGELIST)SendMessageW((w), LVM_GETIMAGELIST, (WPARAM)(which), 0))
#define ListView_InsertColumn(w, i, column) \
    ((int)SendMessageW((w), LVM_INSERTCOLUMNW, (WPARAM)(int)(i), (LPARAM)(const LVCOLUMNW*)(column)))
#define ListView_DeleteColumn(w, i) ((BOOL)SendMessageW((w), LVM_DELETECOLUMN, (WPARAM)(int)(i), 0))
#define ListView_GetColumnWidth(w, i) ((int)SendMessageW((w), LVM_GETCOLUMNWIDTH, (WPARAM)(int)(i), 0))
#define ListView_SetColumnWidth(w, i, cx) ((BOOL)SendMessageW((w), LVM_SETCOLUMNWIDTH, (WPARAM)(int)(i), (LPARAM)(cx)))
// The zero in wParam means no mask: `ex` replaces the whole set of extended styles. To add one,
// read the present set with ListView_GetExtendedListViewStyle and pass it back with the new bit.
#define ListView_SetExtendedListViewStyle(w, ex) \
    ((DWORD)SendMessageW((w), LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)(ex)))
#define ListView_GetExtendedListViewStyle(w) ((DWORD)SendMessageW((w), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0))
// The row goes in wParam, and only the state pair of the zeroed item is filled in, since this
// message needs no `mask`. An index of -1 means every row: state 0 with mask LVIS_SELECTED clears
// the whole selection. The message's answer is dropped, so a caller cannot see a failure.
inline void ListView_SetItemState(HWND window, int index, UINT state, UINT mask) {
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    SendMessageW(window, LVM_SETITEMSTATE, (WPARAM)index, (LPARAM)&item);
}
inline void ListView_SetItemText(HWND window, int index, int subItem, LPCWSTR text) {
    LVITEMW item{};
    item.iSubItem = subItem;
    // The cast only drops const, because LVITEMW uses one pointer type for both reading and
    // writing text.
    item.pszText = (LPWSTR)text;
    SendMessageW(window, LVM_SETITEMTEXTW, (WPARAM)index, (LPARAM)&item);
}
// `size` counts characters, including the terminator, and `text` must have room for that many. The
// message's answer is dropped, so a caller that must notice a failed read should empty the buffer
// beforehand.
inline void ListView_GetItemText(HWND window, int index, int subItem, LPWSTR text, int size) {
    LVITEMW item{};
    item.iSubItem = subItem;
    item.pszText = text;
    item.cchTextMax = size;
    SendMessageW(window, LVM_GETITEMTEXTW, (WPARAM)index, (LPARAM)&item);
}
// The part of the row wanted goes in through the rectangle's left edge.
inline BOOL ListView_GetItemRect(HWND window, int index, RECT* rect, int part) {
    if (!rect) return FALSE;
    // The LVIR_ code replaces the left edge until the answer overwrites it, so set it anew for
    // each call and use the rectangle only after TRUE.
    rect->left = part;
    return (BOOL)SendMessageW(window, LVM_GETITEMRECT, (WPARAM)index, (LPARAM)rect);
}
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

// The limits are -32767 and 32767, which fit the signed 16-bit halves that UDM_SETRANGE packs into
// lParam. Wider ranges need the messages ending in 32.
#define UD_MAXVAL 0x7FFF
#define UD_MINVAL (-UD_MAXVAL)

// Messages.
#define UDM_SETRANGE (WM_USER + 101)
// Numbers from WM_USER up have meaning only within one window class, so send these to an up-down
// control alone; another class may use the same number for something else.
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
// Works out to 0xFFFFFD2E, 722 below zero in unsigned arithmetic.
#define UDN_DELTAPOS (UDN_FIRST - 1)

typedef struct _NM_UPDOWN {
    NMHDR hdr;
    // Adding iDelta gives the new position only away from the ends. In a wrapping range of 0 to 9,
    // a step up from 9 arrives as 9 and +1, though the control goes to 0 and not 10.
    int iPos;    // the position before the step
    int iDelta;  // the step: +1 for Right (or Up), -1 for Left (or Down), also when it wraps
} NMUPDOWN, *LPNMUPDOWN;
