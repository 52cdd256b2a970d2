#include "base/LaunchTarget.h"

namespace {

// The shell execution record's size on the phone.
constexpr DWORD ShellExecuteRecordSize = 60;

}  // namespace

void launchTarget(const WCHAR* target, const WCHAR* arguments) {
    SHELLEXECUTEINFO info{};
    info.cbSize = ShellExecuteRecordSize;
    info.fMask = 0;
    info.hwnd = nullptr;
    info.lpVerb = u"Open";
    info.lpFile = target;
    info.lpParameters = arguments;
    info.lpDirectory = u"\\";
    info.nShow = SW_SHOW;
    ShellExecuteEx(&info);
}
