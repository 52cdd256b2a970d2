#include "app/ScriptRun.h"

#include <memory>

#include "app/AppCore.h"
#include "app/KeyCapture.h"
#include "batch/BatchRunner.h"

namespace {

constexpr UINT_PTR ScriptTimerId = 0x5C41;

struct WaitingScript {
    std::unique_ptr<BatchRun> run;
    HWND window = nullptr;  // the editor window: its timer and its End hot key
};
// One script at a time, for the resident process; none between processes.
std::unique_ptr<WaitingScript> waiting;
HWND endKeyWindow = nullptr;  // where End is registered, while it is
// The hot key whose press ended the script: its release is the launcher's too, so it opens nothing
// and reaches no other program.
int endingKey = -1;

void takeEndKey(HWND window) {
    // With MOD_KEYUP, so that the release is taken as well as the press.
    if (RegisterHotKey(window, ScriptEndHotKeyId, MOD_KEYUP, VK_TEND)) endKeyWindow = window;
}

void letGoOfEndKey() {
    if (!endKeyWindow) return;
    UnregisterHotKey(endKeyWindow, ScriptEndHotKeyId);
    endKeyWindow = nullptr;
}

// The timer, the run and its file go; End stays taken when its press is still to be released.
void stopScript(bool keepEndKey) {
    if (!waiting) return;
    std::unique_ptr<WaitingScript> script = std::move(waiting);
    KillTimer(script->window, ScriptTimerId);
    if (!keepEndKey) letGoOfEndKey();
}

void CALLBACK nextStretch(HWND window, UINT, UINT_PTR id, DWORD);

// The script stopped at a wait of `milliseconds`: the timer takes it on from there. Without a
// timer there is no way to wait, and the script ends.
void waitFor(std::unique_ptr<WaitingScript> script, DWORD milliseconds) {
    HWND window = script->window;
    if (!SetTimer(window, ScriptTimerId, milliseconds, nextStretch)) return;
    takeEndKey(window);  // may be refused; the capture keys still end the script
    waiting = std::move(script);
}

void CALLBACK nextStretch(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    if (!waiting || window != waiting->window) return;
    std::unique_ptr<WaitingScript> script = std::move(waiting);
    // The steps run as the first stretch did: End and the capture keys are the shell's meanwhile.
    letGoOfEndKey();
    releaseKeys();
    if (std::optional<DWORD> wait = script->run->advance()) waitFor(std::move(script), *wait);
    grabKeys();
}

}  // namespace

bool startScript(AppCore& app, const WCHAR* path) {
    endScript();
    auto script = std::make_unique<WaitingScript>();
    script->run = std::make_unique<BatchRun>(path);
    script->window = app.mainWindow;
    if (!script->run->isOpen()) return false;
    if (std::optional<DWORD> wait = script->run->advance()) waitFor(std::move(script), *wait);
    return true;
}

bool scriptWaiting() { return waiting != nullptr; }

void endScript() {
    stopScript(false);
    letGoOfEndKey();
    endingKey = -1;
}

bool endScriptByKey(int id, UINT flags) {
    bool release = (flags & MOD_KEYUP) != 0;
    if (id == endingKey) {
        // The key's repeats while it is held, and its release, go with the press that ended it.
        if (release) {
            endingKey = -1;
            if (id == ScriptEndHotKeyId) letGoOfEndKey();
        }
        return true;
    }
    if (id == ScriptEndHotKeyId) {
        if (!release && waiting) {
            endingKey = id;
            stopScript(true);
        }
        return true;  // End is taken only while a script waits: it does nothing else here
    }
    if (!waiting || (id != 0 && id != 1) || release) return false;
    endingKey = id;
    stopScript(false);
    return true;
}
