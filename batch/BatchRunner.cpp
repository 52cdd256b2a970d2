#include "batch/BatchRunner.h"

#include "base/LaunchTarget.h"
#include "batch/BatchScript.h"
#include "batch/BatchStepKind.h"
#include "platform/power/PowerApi.h"

namespace {

long numberOf(const WCHAR* argument) {
    return wcstol(argument, nullptr, 10);
}

// A key press or release goes with the low 8 bits of the code, which is also its scan code.
void sendKey(long code, DWORD flags) {
    BYTE key = BYTE(code & 0xFF);
    keybd_event(key, key, flags, 0);
}

void runStep(WCHAR letter, WCHAR* argument) {
    switch (letter) {
        case StepBeep: MessageBeep(MB_OK); break;
        case StepCopy: {
            StepParts parts = splitStepArgument(argument);
            if (parts.first && parts.second) CopyFileW(parts.first, parts.second, FALSE);
            break;
        }
        case StepKeyDown:
            if (long code = numberOf(argument)) sendKey(code, KEYEVENTF_SILENT);
            break;
        case StepKeyUp:
            if (long code = numberOf(argument)) sendKey(code, KEYEVENTF_KEYUP | KEYEVENTF_SILENT);
            break;
        case StepKey:
            if (long code = numberOf(argument)) {
                sendKey(code, KEYEVENTF_SILENT);
                sendKey(code, KEYEVENTF_KEYUP | KEYEVENTF_SILENT);
            }
            break;
        case StepRun: {
            StepParts parts = splitStepArgument(argument);
            if (parts.first) launchTarget(parts.first, parts.second);
            break;
        }
        case StepWait: {
            // A negative wait waits nothing: handed over as unsigned it would block for weeks.
            long milliseconds = numberOf(argument);
            if (milliseconds > 0) Sleep(DWORD(milliseconds));
            break;
        }
        case StepDelete: DeleteFileW(argument); break;
        default: break;
    }
}

}  // namespace

bool runBatch(const WCHAR* path) {
    BatchScriptReader script(path);
    if (!script.isOpen()) return false;
    while (script.nextLine()) runStep(script.letter(), script.argument());
    return true;
}
