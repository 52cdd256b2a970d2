// The messaging program ("tmail"). Started with -service "SMS" it opens a new text message: a
// recipient field (filled from -to) and a body field (filled from -body, if given). Without a
// service it shows its message folders. A later start with a new -to opens a new message in the
// running program.
#include <string>

#include "platform/windows.h"
#include "shell/Density.h"
#include "shell/ShellPrograms.h"
#include "shell/SimpleProgram.h"

namespace shell {

namespace {

constexpr int recipientLabelId = 100;
constexpr int recipientId = messagingRecipientField;
constexpr int bodyLabelId = 102;
constexpr int bodyId = messagingBodyField;
constexpr int foldersId = 104;

struct Request {
    bool compose = false;
    std::u16string to;
    std::u16string body;
};

Request parseRequest(const std::u16string& commandLine) {
    Request request;
    std::vector<std::u16string> words = commandWords(commandLine);
    for (size_t i = 0; i < words.size(); ++i) {
        const std::u16string& word = words[i];
        bool hasValue = i + 1 < words.size();
        if (_wcsicmp(word.c_str(), u"-service") == 0 && hasValue) {
            request.compose = _wcsicmp(words[++i].c_str(), u"SMS") == 0 || request.compose;
        } else if (_wcsicmp(word.c_str(), u"-to") == 0 && hasValue) {
            request.to = words[++i];
        } else if (_wcsicmp(word.c_str(), u"-body") == 0 && hasValue) {
            request.body = words[++i];
        }
    }
    return request;
}

void clear(HWND window) {
    for (int id : {recipientLabelId, recipientId, bodyLabelId, bodyId, foldersId}) {
        if (HWND child = GetDlgItem(window, id)) DestroyWindow(child);
    }
}

void buildMessage(HWND window, const std::u16string& commandLine) {
    Request request = parseRequest(commandLine);
    clear(window);
    RECT client{};
    GetClientRect(window, &client);
    // Lengths of a 96-dpi screen, at the density.
    auto d = [](int pixels) { return atDensity(pixels); };
    int width = int(client.right) - d(8);
    if (!request.compose) {
        SetWindowTextW(window, u"Text Messages");
        addControl(window, u"Static", u"Inbox\nSent\nDrafts", 0, foldersId, d(4), d(32), width, d(60));
        return;
    }
    SetWindowTextW(window, u"New Message");
    addControl(window, u"Static", u"To:", 0, recipientLabelId, d(4), d(32), width, d(16));
    HWND to = addControl(window, u"Edit", request.to.c_str(), WS_BORDER | ES_AUTOHSCROLL, recipientId, d(4), d(50),
                         width, d(20));
    addControl(window, u"Static", u"Message:", 0, bodyLabelId, d(4), d(76), width, d(16));
    HWND body = addControl(window, u"Edit", request.body.c_str(), WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL, bodyId,
                           d(4), d(94), width, int(client.bottom) - d(100));
    // A message to a known number is typed at once; without one the number comes first.
    focusField(window, request.to.empty() ? to : body);
}

// Down leaves the one-line "To:" field for the message text, as the phone's fields go in order.
bool messageKey(HWND window, UINT virtualKey) {
    HWND to = GetDlgItem(window, recipientId);
    HWND body = GetDlgItem(window, bodyId);
    if (virtualKey != VK_DOWN || !to || !body || GetFocus() != to) return false;
    focusField(window, body);
    return true;
}

}  // namespace

int WINAPI MessagingMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    static const SimpleProgram program{u"tmail", u"Text Messages", true, buildMessage, buildMessage, messageKey};
    return runSimpleProgram(instance, program, commandLine);
}

}  // namespace shell
