// The notes program: one text field filling its window. Started with a document's path (as the
// shell opens ".txt" files), it shows the document's text; a later start with another document
// shows that one in the running program.
#include <vector>

#include "platform/windows.h"
#include "shell/NoteText.h"
#include "shell/Density.h"
#include "shell/ShellPrograms.h"
#include "shell/SimpleProgram.h"

namespace shell {

namespace {

// The document's text, or nothing when it cannot be read.
std::u16string readDocument(const std::u16string& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return u"";
    std::vector<uint8_t> bytes(NoteText::maximumBytes);
    DWORD total = 0;
    while (total < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(file, bytes.data() + total, DWORD(bytes.size() - total), &got, nullptr) || got == 0) break;
        total += got;
    }
    CloseHandle(file);
    return NoteText::decode(bytes.data(), total);
}

void openDocument(HWND window, const std::u16string& commandLine) {
    HWND field = GetDlgItem(window, notesField);
    std::vector<std::u16string> words = commandWords(commandLine);
    if (!field || words.empty()) return;
    std::u16string text = readDocument(words[0]);
    SetWindowTextW(field, text.c_str());
    size_t slash = words[0].find_last_of(u'\\');
    std::u16string name = slash == std::u16string::npos ? words[0] : words[0].substr(slash + 1);
    SetWindowTextW(window, (name + u" - Notes").c_str());
}

void buildNotes(HWND window, const std::u16string& commandLine) {
    RECT client{};
    GetClientRect(window, &client);
    HWND field = addControl(window, u"Edit", u"", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, notesField, atDensity(2),
                            atDensity(30), int(client.right) - atDensity(4), int(client.bottom) - atDensity(32));
    SendMessageW(field, EM_LIMITTEXT, 0, 0);
    focusField(window, field);
    openDocument(window, commandLine);
}

}  // namespace

int WINAPI NotesMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    static const SimpleProgram program{u"Notes", u"Notes", true, buildNotes, openDocument};
    return runSimpleProgram(instance, program, commandLine);
}

}  // namespace shell
