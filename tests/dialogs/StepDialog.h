// The step dialog run by a program of its own on a phone: open it for a step, act on it with the
// phone's keys or its commands, look at its controls, and read what it gave back.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "base/ResidentProgram.h"
#include "dialogs/BatchStepDialog.h"
#include "platform/windows.h"
#include "resources/ResourceImage.h"
#include "resources/resource.h"
#include "sim/Phone.h"
#include "tests/support/PhoneKeys.h"
#include "tests/support/ProgramDevice.h"

namespace step_testing {

constexpr int KindList = 1014, KindSpin = 1013, FirstLabel = 1019, FirstEdit = 1002, FirstButton = 1003,
              SecondLabel = 1020, SecondEdit = 1012, SecondButton = 1004;
constexpr int FieldControls[6] = {FirstLabel, FirstEdit, FirstButton, SecondLabel, SecondEdit, SecondButton};
using phone_keys::SoftLeft, phone_keys::SoftRight, phone_keys::Back, phone_keys::Action, phone_keys::Left,
    phone_keys::Up, phone_keys::Right, phone_keys::Down, phone_keys::End;

class TestProgram : public ResidentProgram {
public:
    TestProgram(HINSTANCE instance, double scale) : ResidentProgram(instance) { displayScale = scale; }
    ~TestProgram() { publishResidentProgram(nullptr); }
};

class StepPhone {
public:
    explicit StepPhone(int dpi = 96, bool defaultContent = false, int screenWidth = 240, int screenHeight = 320)
        : dpi_(dpi), device_(options(dpi, defaultContent, screenWidth, screenHeight)) {}

    bool booted() const { return device_.booted(); }
    const std::string& error() const { return device_.error(); }
    testing_support::ProgramDevice& program() { return device_; }
    platform::Device& device() { return device_.device(); }

    // Opens the dialog for a step (text null for none) and returns its window once the phone is
    // idle, null when it did not open. The results land below when it closes.
    HWND open(WCHAR letter, const char16_t* text) {
        result = -2;
        std::u16string given = text ? text : u"";
        bool hasGiven = text != nullptr;
        device_.run([this, letter, given, hasGiven](HINSTANCE instance) {
            TestProgram program(instance, dpi_ / 96.0);
            publishResidentProgram(&program);
            BatchStepDialog dialog(letter, hasGiven ? given.c_str() : nullptr);
            INT_PTR answer = dialog.run(nullptr);
            givenLetter = dialog.letter;
            const WCHAR* out = dialog.stepText();
            givenText = out ? out : u"";
            givenHasText = out != nullptr;
            result = answer;
            return 0;
        });
        window = FindWindowW(u"Dialog", u"编辑批处理");
        return window;
    }

    void press(UINT key) {
        device().keyEvent(key, true);
        device().waitIdle();
        device().keyEvent(key, false);
        device().waitIdle();
    }
    void type(std::u16string_view text) {
        device().typeText(text);
        device().waitIdle();
    }
    void command(WPARAM wParam) {
        PostMessageW(window, WM_COMMAND, wParam, 0);
        device().waitIdle();
    }
    // The kind at a position of the list, as the spin box would choose it.
    void selectKind(int position) {
        SendMessageW(control(KindList), LB_SETCURSEL, WPARAM(position), 0);
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(KindList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(control(KindList)));
        device().waitIdle();
    }
    void setText(int id, const std::u16string& text) { SetDlgItemTextW(window, id, text.c_str()); }

    HWND control(int id) { return GetDlgItem(window, id); }
    std::u16string text(int id) {
        WCHAR buffer[1200] = {};
        GetWindowTextW(control(id), buffer, 1200);
        return buffer;
    }
    bool shown(int id) { return IsWindowVisible(control(id)) != FALSE; }
    bool enabled(int id) { return IsWindowEnabled(control(id)) != FALSE; }
    int inputMode() { return int(SendMessageW(control(FirstEdit), EM_GETINPUTMODE, 0, 0)); }
    int selectedKind() { return int(SendMessageW(control(KindList), LB_GETCURSEL, 0, 0)); }
    bool isOpen() { return IsWindow(window) != FALSE; }

    // The event log from a point on.
    size_t mark() { return device().log().lines().size(); }
    bool loggedSince(size_t from, const std::string& fragment) {
        auto lines = device().log().lines();
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].find(fragment) != std::string::npos) return true;
        return false;
    }

    HWND window = nullptr;
    std::atomic<INT_PTR> result{-2};
    WCHAR givenLetter = 0;
    std::u16string givenText;
    bool givenHasText = false;

private:
    static testing_support::ProgramDevice::Options options(int dpi, bool defaultContent, int width, int height) {
        testing_support::ProgramDevice::Options options;
        options.program = sim::Phone::programPath;
        options.resources = pomoResources();
        options.dpi = dpi;
        options.defaultContent = defaultContent;
        options.screenWidth = width;
        options.screenHeight = height;
        return options;
    }
    int dpi_;
    testing_support::ProgramDevice device_;
};

}  // namespace step_testing
