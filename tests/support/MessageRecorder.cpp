#include "tests/support/MessageRecorder.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace testing_support {

namespace {

// Which recorder listens on which window; the recording procedure finds itself here.
std::mutex recordersMutex;
std::map<HWND, MessageRecorder*>& recorders() {
    static std::map<HWND, MessageRecorder*> map;
    return map;
}

struct MessageName {
    UINT message;
    const char* name;
};

constexpr MessageName messageNames[] = {
    {WM_CREATE, "WM_CREATE"},           {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"},               {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},       {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},     {WM_ENABLE, "WM_ENABLE"},
    {WM_SETTEXT, "WM_SETTEXT"},         {WM_GETTEXT, "WM_GETTEXT"},
    {WM_PAINT, "WM_PAINT"},             {WM_CLOSE, "WM_CLOSE"},
    {WM_QUIT, "WM_QUIT"},               {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},   {WM_SETTINGCHANGE, "WM_SETTINGCHANGE"},
    {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"}, {WM_SETFONT, "WM_SETFONT"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_NOTIFY, "WM_NOTIFY"},           {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCDESTROY, "WM_NCDESTROY"},     {WM_NCACTIVATE, "WM_NCACTIVATE"},
    {WM_GETDLGCODE, "WM_GETDLGCODE"},   {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},             {WM_CHAR, "WM_CHAR"},
    {WM_INITDIALOG, "WM_INITDIALOG"},   {WM_COMMAND, "WM_COMMAND"},
    {WM_TIMER, "WM_TIMER"},             {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
    {WM_HOTKEY, "WM_HOTKEY"},
};

bool fits(const RecordedMessage& got, const ExpectedMessage& want) {
    return got.message == want.message && (!want.wParam || *want.wParam == got.wParam) &&
           (!want.lParam || *want.lParam == got.lParam);
}

std::string hex(uintptr_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string show(const RecordedMessage& message) {
    return MessageRecorder::nameOf(message.message) + " " + hex(message.wParam) + " " +
           hex(uintptr_t(message.lParam));
}

std::string show(const ExpectedMessage& message) {
    return MessageRecorder::nameOf(message.message) + " " + (message.wParam ? hex(*message.wParam) : "*") + " " +
           (message.lParam ? hex(uintptr_t(*message.lParam)) : "*");
}

}  // namespace

MessageRecorder::MessageRecorder(HWND window, std::initializer_list<UINT> only) : window_(window), only_(only) {
    {
        std::lock_guard<std::mutex> guard(recordersMutex);
        recorders()[window_] = this;
    }
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongW(window_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageRecorder::recordingProc)));
    if (!previous_) ADD_FAILURE() << "MessageRecorder: cannot subclass window " << window_;
}

MessageRecorder::~MessageRecorder() {
    if (previous_ && IsWindow(window_) &&
        GetWindowLongW(window_, GWL_WNDPROC) == reinterpret_cast<LONG_PTR>(&MessageRecorder::recordingProc)) {
        SetWindowLongW(window_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    }
    std::lock_guard<std::mutex> guard(recordersMutex);
    auto it = recorders().find(window_);
    if (it != recorders().end() && it->second == this) recorders().erase(it);
}

LRESULT CALLBACK MessageRecorder::recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageRecorder* recorder = nullptr;
    {
        std::lock_guard<std::mutex> guard(recordersMutex);
        auto it = recorders().find(window);
        if (it != recorders().end()) recorder = it->second;
    }
    if (!recorder) return DefWindowProcW(window, message, wParam, lParam);
    WNDPROC previous = recorder->previous_;
    {
        std::lock_guard<std::mutex> guard(recorder->mutex_);
        if (recorder->only_.empty() ||
            std::find(recorder->only_.begin(), recorder->only_.end(), message) != recorder->only_.end()) {
            recorder->messages_.push_back({message, wParam, lParam});
        }
    }
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

std::vector<RecordedMessage> MessageRecorder::messages() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return messages_;
}

void MessageRecorder::clear() {
    std::lock_guard<std::mutex> guard(mutex_);
    messages_.clear();
}

std::string MessageRecorder::nameOf(UINT message) {
    for (const MessageName& known : messageNames) {
        if (known.message == message) return known.name;
    }
    if (message >= WM_USER) return "WM_USER+" + std::to_string(message - WM_USER);
    return hex(message);
}

std::string MessageRecorder::describe(const std::vector<ExpectedMessage>& expected) const {
    std::vector<RecordedMessage> got = messages();
    std::string out = "\n  #   expected                              received\n";
    size_t rows = std::max(got.size(), expected.size());
    for (size_t i = 0; i < rows; ++i) {
        std::string want = i < expected.size() ? show(expected[i]) : "-";
        std::string have = i < got.size() ? show(got[i]) : "-";
        bool same = i < expected.size() && i < got.size() && fits(got[i], expected[i]);
        char number[8];
        std::snprintf(number, sizeof number, "%3zu", i);
        want.resize(std::max<size_t>(want.size(), 36), ' ');
        out += std::string(same ? "  " : "! ") + number + " " + want + "  " + have + "\n";
    }
    return out;
}

::testing::AssertionResult MessageRecorder::matches(const std::vector<ExpectedMessage>& expected) const {
    std::vector<RecordedMessage> got = messages();
    bool same = got.size() == expected.size();
    for (size_t i = 0; same && i < got.size(); ++i) same = fits(got[i], expected[i]);
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window received another sequence:" << describe(expected);
}

::testing::AssertionResult MessageRecorder::contains(const std::vector<ExpectedMessage>& expected) const {
    std::vector<RecordedMessage> got = messages();
    size_t next = 0;
    for (const RecordedMessage& message : got) {
        if (next < expected.size() && fits(message, expected[next])) ++next;
    }
    if (next == expected.size()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "missing from the sequence, in order: " << show(expected[next])
                                         << describe(expected);
}

}  // namespace testing_support
