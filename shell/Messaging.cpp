// The messaging program ("tmail"): its window for now; composing messages comes later.
#include "shell/ShellPrograms.h"
#include "shell/SimpleProgram.h"

namespace shell {

int WINAPI MessagingMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    return runSimpleProgram(instance, {u"tmail", u"Text Messages", true});
}

}  // namespace shell
