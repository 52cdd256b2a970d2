// The phone's small accessories: the calculator, the browser and the camera. Each opens a
// window that says what it is.
#include "platform/windows.h"
#include "shell/ShellPrograms.h"
#include "shell/SimpleProgram.h"

namespace shell {

namespace {

void label(HWND window, const char16_t* text) {
    RECT client{};
    GetClientRect(window, &client);
    addControl(window, u"Static", text, 0, accessoryLabel, 4, 32, int(client.right) - 8, 18);
}

void calculator(HWND window, const std::u16string&) { label(window, u"0"); }
void browser(HWND window, const std::u16string&) { label(window, u"Home page"); }
void camera(HWND window, const std::u16string&) { label(window, u"Viewfinder"); }

}  // namespace

int WINAPI CalculatorMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    static const SimpleProgram program{u"Calculator", u"Calculator", true, calculator, nullptr};
    return runSimpleProgram(instance, program, commandLine);
}

int WINAPI BrowserMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    static const SimpleProgram program{u"Browser", u"Browser", true, browser, nullptr};
    return runSimpleProgram(instance, program, commandLine);
}

int WINAPI CameraMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    static const SimpleProgram program{u"Camera", u"Camera", true, camera, nullptr};
    return runSimpleProgram(instance, program, commandLine);
}

}  // namespace shell
