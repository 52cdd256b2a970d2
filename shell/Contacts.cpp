// The contacts program: a window listing the phone's contacts by name.
#include "platform/windows.h"
#include "shell/Density.h"
#include "shell/ShellPrograms.h"
#include "shell/SimpleProgram.h"

namespace shell {

namespace {

constexpr const char16_t* contactNames[] = {u"Anna Lee", u"Ben Walker", u"Chen Jing", u"Diego Ruiz", u"Eva Novak"};

void buildContacts(HWND window, const std::u16string&) {
    RECT client{};
    GetClientRect(window, &client);
    int y = atDensity(32);
    int id = contactsFirstEntry;
    for (const char16_t* name : contactNames) {
        addControl(window, u"Static", name, 0, id++, atDensity(4), y, int(client.right) - atDensity(8), atDensity(18));
        y += atDensity(20);
    }
}

}  // namespace

int WINAPI ContactsMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    static const SimpleProgram program{u"Contacts", u"Contacts", true, buildContacts, nullptr};
    return runSimpleProgram(instance, program, commandLine);
}

}  // namespace shell
