// The Start menu program. At boot (an empty command line) it is loaded without showing;
// started with a command line, as the left soft key does, it shows its window.
#include "shell/ShellPrograms.h"
#include "shell/SimpleProgram.h"

namespace shell {

int WINAPI StartMenuMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    bool show = commandLine && commandLine[0] != u'\0';
    return runSimpleProgram(instance, {u"MSStart", u"Start", show});
}

}  // namespace shell
