// Records what a window receives, in order, while passing every message on to the window's own
// procedure; then compares it with an expected sequence written as data:
//
//     MessageRecorder recorder(editor, {WM_SHOWWINDOW, WM_ACTIVATE});   // only these are kept
//     ...act, idle...
//     EXPECT_TRUE(recorder.matches({{WM_SHOWWINDOW, FALSE}, {WM_ACTIVATE}}));
//
// The recorder subclasses the window through GWL_WNDPROC (any thread may) and puts the old
// procedure back when it goes, if nobody subclassed the window after it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows.h"

namespace testing_support {

struct RecordedMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct ExpectedMessage {
    UINT message = 0;
    std::optional<WPARAM> wParam;  // unset: any
    std::optional<LPARAM> lParam;  // unset: any

    ExpectedMessage(UINT m) : message(m) {}
    ExpectedMessage(UINT m, WPARAM w) : message(m), wParam(w) {}
    ExpectedMessage(UINT m, WPARAM w, LPARAM l) : message(m), wParam(w), lParam(l) {}
};

class MessageRecorder {
public:
    // Records every message, or only those in `only`.
    explicit MessageRecorder(HWND window, std::initializer_list<UINT> only = {});
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<RecordedMessage> messages() const;
    void clear();

    // The recorded sequence is exactly the expected one.
    ::testing::AssertionResult matches(const std::vector<ExpectedMessage>& expected) const;
    // The expected messages were received in this order, others in between allowed.
    ::testing::AssertionResult contains(const std::vector<ExpectedMessage>& expected) const;

    // A readable name for a message number ("WM_CLOSE", else its hexadecimal number).
    static std::string nameOf(UINT message);

private:
    static LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    std::string describe(const std::vector<ExpectedMessage>& expected) const;

    HWND window_;
    WNDPROC previous_ = nullptr;
    std::vector<UINT> only_;
    mutable std::mutex mutex_;
    std::vector<RecordedMessage> messages_;
};

}  // namespace testing_support
