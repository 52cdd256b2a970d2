#include "app/ScriptRun.h"

#include <memory>
#include <optional>

#include "app/AppCore.h"
#include "app/KeyCapture.h"
#include "batch/BatchRunner.h"

struct WaitingScript {
    std::unique_ptr<BatchRun> run;
    HWND window = nullptr;  // the editor window: its timer and its End hot key
};

ScriptState::ScriptState() = default;
ScriptState::~ScriptState() = default;

namespace {

constexpr UINT_PTR ScriptTimerId = 0x5C41;

void takeEndKey(ScriptState& state, HWND window) {
    // With MOD_KEYUP, so that the release is taken as well as the press.
    if (RegisterHotKey(window, ScriptEndHotKeyId, MOD_KEYUP, VK_TEND)) state.endKeyWindow = window;
}

void letGoOfEndKey(ScriptState& state) {
    if (!state.endKeyWindow) return;
    UnregisterHotKey(state.endKeyWindow, ScriptEndHotKeyId);
    state.endKeyWindow = nullptr;
}

// The timer, the run and its file go; End stays taken when its press is still to be released.
void stopScript(ScriptState& state, bool keepEndKey) {
    if (!state.waiting) return;
    std::unique_ptr<WaitingScript> script = std::move(state.waiting);
    KillTimer(script->window, ScriptTimerId);
    if (!keepEndKey) letGoOfEndKey(state);
}

void CALLBACK nextStretch(HWND window, UINT, UINT_PTR id, DWORD);

// The script stopped at a wait of `milliseconds`: the timer takes it on from there. Without a
// timer there is no way to wait, and the script ends.
void waitFor(ScriptState& state, std::unique_ptr<WaitingScript> script, DWORD milliseconds) {
    HWND window = script->window;
    if (!SetTimer(window, ScriptTimerId, milliseconds, nextStretch)) return;
    takeEndKey(state, window);  // may be refused; the capture keys still end the script
    state.waiting = std::move(script);
}

void CALLBACK nextStretch(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    AppCore* app = runningApp();
    if (!app) return;
    ScriptState& state = app->script;
    if (!state.waiting || window != state.waiting->window) return;
    std::unique_ptr<WaitingScript> script = std::move(state.waiting);
    // The steps run as the first stretch did: End and the capture keys are the shell's meanwhile.
    letGoOfEndKey(state);
    releaseKeys(*app);
    if (std::optional<DWORD> wait = script->run->advance()) waitFor(state, std::move(script), *wait);
    grabKeys(*app);
}

}  // namespace

bool startScript(AppCore& app, const WCHAR* path) {
    endScript(app);
    auto script = std::make_unique<WaitingScript>();
    script->run = std::make_unique<BatchRun>(path);
    script->window = app.mainWindow;
    if (!script->run->isOpen()) return false;
    if (std::optional<DWORD> wait = script->run->advance()) waitFor(app.script, std::move(script), *wait);
    return true;
}

bool scriptWaiting(const AppCore& app) { return app.script.waiting != nullptr; }

void endScript(AppCore& app) {
    stopScript(app.script, false);
    letGoOfEndKey(app.script);
    app.script.endingKey = -1;
}

bool endScriptByKey(AppCore& app, int id, UINT flags) {
    ScriptState& state = app.script;
    bool release = (flags & MOD_KEYUP) != 0;
    if (id == state.endingKey) {
        // The key's repeats while it is held, and its release, go with the press that ended it.
        if (release) {
            state.endingKey = -1;
            if (id == ScriptEndHotKeyId) letGoOfEndKey(state);
        }
        return true;
    }
    if (id == ScriptEndHotKeyId) {
        if (!release && state.waiting) {
            state.endingKey = id;
            stopScript(state, true);
        }
        return true;  // End is taken only while a script waits: it does nothing else here
    }
    if (!state.waiting || (id != 0 && id != 1) || release) return false;
    state.endingKey = id;
    stopScript(state, false);
    return true;
}
