// The contacts program: its window for now.
#include "shell/ShellPrograms.h"
#include "shell/SimpleProgram.h"

namespace shell {

int WINAPI ContactsMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    return runSimpleProgram(instance, {u"Contacts", u"Contacts", true});
}

}  // namespace shell
