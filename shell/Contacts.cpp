// The contacts program: a window listing the phone's contacts by name.
#include "platform/windows.h"
#include "shell/ShellPrograms.h"
#include "shell/SimpleProgram.h"

namespace shell {

namespace {

constexpr const char16_t* contactNames[] = {u"Anna Lee", u"Ben Walker", u"Chen Jing", u"Diego Ruiz", u"Eva Novak"};

// Lays the names out from top to bottom, one label for each. Ids count up from contactsFirstEntry
// in the order of the array, so moving a name changes its id.
void build(HWND window, const std::u16string&) {
    RECT client{};
    GetClientRect(window, &client);
    int y = 32;
    int id = contactsFirstEntry;
    for (const char16_t* name : contactNames) {
        addControl(window, u"Static", name, 0, id++, 4, y, int(client.right) - 8, 18);
        // Rows of 18 with a gap of 2: y runs 32, 52, 72, 92, 112.
        y += 20;
    }
}

}  // namespace

int WINAPI ContactsMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    static const SimpleProgram program{u"Contacts", u"Contacts", true, build, nullptr};
    return runSimpleProgram(instance, program, commandLine);
}

}  // namespace shell
