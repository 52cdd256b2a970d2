// Processes, threads, synchronisation, time and system information, as the phone's programs call them.
#pragma once

#include "platform/base/Types.h"

// The returned value becomes the thread's result; parameter is handed over untouched, so what it
// points to must live until the thread has finished with it.
typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);

#define WAIT_OBJECT_0 0x00000000L
#define WAIT_ABANDONED 0x00000080L
#define WAIT_TIMEOUT 0x00000102L
// Returned when the wait could not begin or the handle's object cannot be waited for, as opposed
// to WAIT_TIMEOUT, where it was merely not ready in time.
#define WAIT_FAILED 0xFFFFFFFFL
// This is 259, an ordinary number: a thread that returns 259 itself looks as if it were still
// running. Waiting with a timeout of 0 tells the two apart.
#define STILL_ACTIVE 0x00000103L
#define CREATE_SUSPENDED 0x00000004

HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, DWORD stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD flags, LPDWORD threadId);
// Does not return to its caller.
void ExitThread(DWORD code);
BOOL CloseHandle(HANDLE handle);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// This and GetCurrentProcess give constants that need no CloseHandle. Handed to another thread,
// such a value means that other thread.
HANDLE GetCurrentThread();
HANDLE GetCurrentProcess();
BOOL GetExitCodeThread(HANDLE thread, LPDWORD code);
BOOL GetExitCodeProcess(HANDLE process, LPDWORD code);
BOOL TerminateProcess(HANDLE process, UINT code);

void Sleep(DWORD milliseconds);
DWORD GetTickCount();

// Check GetLastError after success: ERROR_ALREADY_EXISTS means the name was in use and
// initialOwner had no effect.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Critical sections: a lock for the threads of one process, as on the phone.
typedef struct CRITICAL_SECTION_ {
    // A heap-allocated host mutex, made by InitializeCriticalSection and owned by the section
    // until DeleteCriticalSection. A copied struct would share that one mutex.
    void* lock;
} CRITICAL_SECTION, *LPCRITICAL_SECTION;
void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);

LONG InterlockedIncrement(LONG volatile* value);
LONG InterlockedDecrement(LONG volatile* value);
LONG InterlockedExchange(LONG volatile* target, LONG value);

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
HMODULE GetModuleHandleW(LPCWSTR moduleName);

// Starting another program by path (the shell's own way; programs use ShellExecuteEx).
typedef struct _PROCESS_INFORMATION {
    // Open on success when the process was found, and then the caller's to close.
    HANDLE hProcess;
    // Left null by CreateProcessW; the first thread is reported by id only.
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processSecurity,
                    LPSECURITY_ATTRIBUTES threadSecurity, BOOL inheritHandles, DWORD flags, LPVOID environment,
                    LPCWSTR currentDirectory, LPVOID startupInfo, LPPROCESS_INFORMATION information);

typedef struct _OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
} OSVERSIONINFOW, *LPOSVERSIONINFOW, OSVERSIONINFO;
#define VER_PLATFORM_WIN32_CE 3
BOOL GetVersionExW(LPOSVERSIONINFOW information);

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CYMENU 15
#define SM_CXSMICON 49
#define SM_CYSMICON 50
// Sizes are in pixels of the current screen; 0 for an index it does not know.
int GetSystemMetrics(int index);

typedef struct _SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    // 0 is Sunday, up to 6 for Saturday.
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
} SYSTEMTIME, *LPSYSTEMTIME;
void GetLocalTime(LPSYSTEMTIME time);

// Heap helpers the phone's programs use for small blocks.
#define LMEM_FIXED 0
#define LMEM_ZEROINIT 0x40
// The usual choice for a block that must start zeroed; without LMEM_ZEROINIT its contents are
// undefined.
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
LPVOID LocalAlloc(UINT flags, size_t bytes);
LPVOID LocalFree(LPVOID memory);
