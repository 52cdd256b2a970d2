// A script picked from a popup runs on the launcher's interface thread, a stretch at a time: the
// steps up to a wait run at once, and the wait is a timer of the editor window, so the launcher
// goes on serving keys, requests and its editor while a script waits, and closes when asked.
//
// While a script waits, End is a hot key of the editor window, and a press of it or of a capture
// key (the keys that open the popups) ends the script; so does showing a popup, whose keys the
// script's next steps would otherwise press. Each later stretch runs as the first did, with the
// capture keys and End handed back, so the keys a script presses go where they always went.
#pragma once

#include <memory>

#include "platform/windows.h"

class AppCore;
struct WaitingScript;

// The script picked last, while it waits; one at a time, kept by the application object.
struct ScriptState {
    ScriptState();
    ~ScriptState();
    std::unique_ptr<WaitingScript> waiting;
    HWND endKeyWindow = nullptr;  // where End is registered, while it is
    // The hot key whose press ended the script: its release is the launcher's too, so it opens
    // nothing and reaches no other program.
    int endingKey = -1;
};

// Hot-key id of End on the editor window while a script waits.
constexpr int ScriptEndHotKeyId = 101;

// Runs the script's first stretch; when it stops at a wait, the rest follows on the timer. A
// script already waiting ends first. False when the script cannot be opened.
bool startScript(AppCore& app, const WCHAR* path);
// Whether a script is waiting for its next stretch.
bool scriptWaiting(const AppCore& app);
// Ends the waiting script, if any: its timer and End are let go, the file closed. The capture
// keys are left as they are.
void endScript(AppCore& app);
// The editor window's WM_HOTKEY, first: true when the message is the script's (a press of End or
// of a capture key that ends the waiting script, or the release of that press); nothing else is
// to be done with it then.
bool endScriptByKey(AppCore& app, int id, UINT flags);
