// The phone shell's services for programs: full-screen dialogs, activation, the soft-key menu
// bar, opening files and programs, shortcuts and special folders.
#pragma once

#include "platform/base/Types.h"
#include "platform/input/KeyCodes.h"
#include "platform/windows/WindowApi.h"

// SHInitDialog.
#define SHIDIM_FLAGS 0x0001
#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010
#define SHIDIF_EMPTYMENU 0x0020
typedef struct tagSHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
} SHINITDLGINFO, *PSHINITDLGINFO;
BOOL SHInitDialog(PSHINITDLGINFO information);

// SHHandleWMActivate.
typedef struct tagSHACTIVATEINFO {
    DWORD cbSize;
    HWND hwndLastFocus;
    UINT fSipUp : 1;
    UINT fSipOnDeactivation : 1;
    UINT fActive : 1;
    UINT fReserved : 29;
} SHACTIVATEINFO, *PSHACTIVATEINFO;
#define SHA_INPUTDIALOG 0x00000001
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* information, DWORD flags);
BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* information);

// The soft-key menu bar.
#define SHCMBF_EMPTYBAR 0x0001
#define SHCMBF_HIDDEN 0x0002
#define SHCMBF_HIDESIPBUTTON 0x0004
#define SHCMBF_COLORBK 0x0008
#define SHCMBF_HMENU 0x0010
typedef struct tagSHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB;
    COLORREF clrBk;
} SHMENUBARINFO, *PSHMENUBARINFO;
BOOL SHCreateMenuBar(SHMENUBARINFO* information);
HWND SHFindMenuBar(HWND window);

#define SHCMBM_SETSUBMENU (WM_USER + 400)
#define SHCMBM_GETSUBMENU (WM_USER + 401)
#define SHCMBM_GETMENU (WM_USER + 402)
#define SHCMBM_OVERRIDEKEY (WM_USER + 403)
#define SHMBOF_NODEFAULT 0x00000001
#define SHMBOF_NOTIFY 0x00000002

void SHSendBackToFocusWindow(UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------------------------
// Opening programs and files, shortcuts and special folders (platform/shell/ShellExecute.cpp,
// Shortcut.cpp, SpecialFolders.cpp).

// ShellExecuteEx. The record has the phone's field order; programs fill cbSize with 60, the
// record's size on the phone, or with sizeof(SHELLEXECUTEINFO).
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_FLAG_NO_UI 0x00000400
// hInstApp after the call: above 32 on success, else one of these.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31
typedef struct _SHELLEXECUTEINFO {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    LPVOID lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
} SHELLEXECUTEINFO, *LPSHELLEXECUTEINFO;
BOOL ShellExecuteEx(LPSHELLEXECUTEINFO information);

// Special folders.
#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_STARTUP 0x0007
#define CSIDL_STARTMENU 0x000b
BOOL SHGetSpecialFolderPath(HWND owner, LPWSTR path, int folder, BOOL create);

// Writes the phone's one-line shortcut file `shortcut` for the command `target` (a path, quoted
// when it holds blanks, and its arguments).
BOOL SHCreateShortcut(LPWSTR shortcut, LPWSTR target);

// ---------------------------------------------------------------------------------------------
// Keys for the foreground program and documents (platform/shell/AllKeys.cpp, ShellExecute.cpp).

// AllKeys(TRUE): while a window of the calling thread is in front, every key reaches it as key
// messages (the soft keys, Back, Home and the volume keys included) instead of the shell acting
// on them. AllKeys(FALSE) gives the keys back to the shell.
BOOL AllKeys(BOOL allKeys);
// ShellExecuteEx opens documents with the program their extension names; ".txt" opens in notes
// ("\Windows\notes.exe" with the document's path as its argument).

// ---------------------------------------------------------------------------------------------
// File icons (platform/shell/FileInfo.cpp). Each program of the phone has an icon of its own and
// any other program the default program icon; a shortcut shows its target's icon, a folder the
// folder icon, "\" the root folder's icon; anything else has none (the call fails). Only paths
// that exist are asked about. The caller destroys the icon it receives (DestroyIcon).
#define SHGFI_LARGEICON 0x00000000
#define SHGFI_SMALLICON 0x00000001
#define SHGFI_ICON 0x00000100
#define SHGFI_DISPLAYNAME 0x00000200
#define SHGFI_TYPENAME 0x00000400
#define SHGFI_ATTRIBUTES 0x00000800
typedef struct _SHFILEINFO {
    HICON hIcon;
    int iIcon;
    DWORD dwAttributes;
    WCHAR szDisplayName[MAX_PATH];
    WCHAR szTypeName[80];
} SHFILEINFO, *LPSHFILEINFO;
// Nonzero on success. With SHGFI_ICON: hIcon, 16 × 16 with SHGFI_SMALLICON, else 32 × 32; with
// SHGFI_DISPLAYNAME the file's name without its folder; with SHGFI_ATTRIBUTES its attributes.
DWORD_PTR SHGetFileInfo(LPCWSTR path, DWORD fileAttributes, SHFILEINFO* information, UINT size, UINT flags);
