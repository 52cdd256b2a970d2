/*
 * Works out what starts when a file is opened, then starts it. ShellExecuteEx checks the record
 * and passes its texts to prepare, which resolves the name to a device path; prepareResolved then
 * follows shortcuts by calling itself until it reaches a program or a document with an
 * association. A failure travels as two values, an SE_ERR_ code that ends up in hInstApp and the
 * thread's last error, so a new failing path must set both.
 */
#include "platform/shell/ShellExecute.h"

#include "platform/base/Errors.h"
#include "platform/files/FileApi.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/KernelApi.h"
#include "platform/shell/ShellApi.h"
#include "platform/shell/Shortcut.h"

namespace platform {

namespace {

// A shortcut may point at a shortcut; a chain this long is a loop.
constexpr int maxShortcutDepth = 8;
// What the phone's shell record measures on the phone itself.
constexpr DWORD phoneRecordSize = 60;

char16_t lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; }

bool endsWithNoCase(std::u16string_view text, std::u16string_view suffix) {
    if (text.size() < suffix.size()) return false;
    text.remove_prefix(text.size() - suffix.size());
    for (size_t i = 0; i < suffix.size(); ++i) {
        if (lower(text[i]) != lower(suffix[i])) return false;
    }
    return true;
}

bool isFile(const std::u16string& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::u16string join(std::u16string_view folder, std::u16string_view name) {
    std::u16string out(folder);
    if (out.empty() || out.back() != u'\\') out.push_back(u'\\');
    out += name;
    return out;
}

// The phone's file associations: which program opens a document.
struct Association {
    const char16_t* extension;
    const char16_t* program;
};
constexpr Association associations[] = {
    {u".txt", u"\\Windows\\notes.exe"},
};

std::u16string_view orEmpty(LPCWSTR text) { return text ? std::u16string_view(text) : std::u16string_view(); }

}  // namespace

// With the directory "\Apps", "tmail" becomes "tmail.exe" and is tried as "\Apps\tmail.exe", then
// taken as "\Windows\tmail.exe". The result may name a file that does not exist; prepareResolved
// finds that out.
std::u16string ShellExecute::resolve(std::u16string_view file, std::u16string_view directory) {
    std::u16string name(file);
    size_t lastSlash = name.find_last_of(u'\\');
    std::u16string_view last = lastSlash == std::u16string::npos ? std::u16string_view(name)
                                                                 : std::u16string_view(name).substr(lastSlash + 1);
    // Only the last component is searched for a dot, so "\My.Docs\run" still gets ".exe". A name
    // ending in a backslash has an empty last component and stays as it is.
    if (!last.empty() && last.find(u'.') == std::u16string_view::npos) name += u".exe";

    if (!name.empty() && name.front() == u'\\') return name;
    if (name.find(u'\\') == std::u16string::npos) {
        if (!directory.empty()) {
            std::u16string inFolder = join(directory, name);
            if (isFile(inFolder)) return inFolder;
        }
        return join(u"\\Windows", name);
    }
    // Names with a folder part get no second try in "\Windows": "sub\a.txt" from "\My Documents"
    // is "\My Documents\sub\a.txt".
    return join(directory.empty() ? std::u16string_view(u"\\") : directory, name);
}

bool ShellExecute::prepare(std::u16string_view file, std::u16string_view parameters, std::u16string_view directory,
                           Target* target, int* shellError) {
    if (file.empty()) {
        *shellError = SE_ERR_FNF;
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return prepareResolved(resolve(file, directory), parameters, 0, target, shellError);
}

bool ShellExecute::prepareResolved(const std::u16string& path, std::u16string_view parameters, int depth,
                                   Target* target, int* shellError) {
    // Checked again at each step of a shortcut chain, so a shortcut to a deleted file fails here
    // too.
    if (!isFile(path)) {
        *shellError = SE_ERR_FNF;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    if (endsWithNoCase(path, u".lnk")) {
        std::optional<std::u16string> command = Shortcut::read(path);
        std::optional<Shortcut::Command> inner;
        if (command) inner = Shortcut::split(*command);
        // The path of the call itself has depth 0, so eight shortcuts are followed and a ninth, at
        // depth 8, is refused. This also ends a shortcut that points at itself.
        if (!inner || depth >= maxShortcutDepth) {
            *shellError = SE_ERR_FNF;
            SetLastError(ERROR_BAD_FORMAT);
            return false;
        }
        // The call's own parameters follow the ones the shortcut carries.
        std::u16string arguments = inner->arguments;
        if (!parameters.empty()) {
            // A shortcut carrying "-a" opened with "b" passes on "-a b"; the blank is added only
            // when both parts exist.
            if (!arguments.empty()) arguments.push_back(u' ');
            arguments += parameters;
        }
        // The shortcut's path is resolved from the root, not from the caller's directory, so a
        // shortcut means the same file whoever opens it.
        return prepareResolved(resolve(inner->path, u"\\"), arguments, depth + 1, target, shellError);
    }
    if (endsWithNoCase(path, u".exe")) {
        Device* device = Device::current();
        if (!device || !device->executable(path)) {
            // The file is there but the device has no program behind it.
            *shellError = SE_ERR_FNF;
            SetLastError(ERROR_BAD_FORMAT);
            return false;
        }
        target->program = path;
        target->commandLine = std::u16string(parameters);
        return true;
    }
    // A document opens in the program its extension is associated with, the document's path
    // (quoted when it holds blanks) as that program's argument.
    for (const Association& association : associations) {
        if (!endsWithNoCase(path, association.extension)) continue;
        Device* device = Device::current();
        // Leaving the loop here reports a missing associated program as SE_ERR_NOASSOC, the same
        // as an unknown extension.
        if (!device || !device->executable(association.program)) break;
        target->program = association.program;
        // "\a b.txt" is passed in quotes, so its blank does not split it into two arguments.
        target->commandLine = path.find(u' ') == std::u16string::npos ? path : u"\"" + path + u"\"";
        return true;
    }
    *shellError = SE_ERR_NOASSOC;
    SetLastError(ERROR_NO_ASSOCIATION);
    return false;
}

}  // namespace platform

BOOL ShellExecuteEx(LPSHELLEXECUTEINFO information) {
    using namespace platform;
    if (!information || (information->cbSize != phoneRecordSize && information->cbSize != sizeof(SHELLEXECUTEINFO))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string_view file = orEmpty(information->lpFile);
    std::u16string_view parameters = orEmpty(information->lpParameters);
    std::u16string_view directory = orEmpty(information->lpDirectory);
    int shellError = 0;
    ShellExecute::Target target;
    bool ok = ShellExecute::prepare(file, parameters, directory, &target, &shellError);
    // Taken at once, because the logging, process and handle calls below may change the last
    // error; it is put back just before returning.
    DWORD error = ok ? ERROR_SUCCESS : GetLastError();

    // The launch is logged before the program starts, so its own events follow this line.
    Device* device = Device::current();
    if (device) {
        device->log().event("launch").text(file).text(parameters).text(directory).word(ok ? "ok" : "failed");
    }
    // Started through the kernel's own call, which also gives the process handle.
    PROCESS_INFORMATION started{};
    bool running = false;
    if (ok) {
        // CreateProcessW takes a writable command line, so it gets a copy of its own.
        std::u16string commandLine = target.commandLine;
        running = CreateProcessW(target.program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, nullptr, &started) != FALSE;
        if (!running) {
            // A target that was prepared but did not start is reported as out of memory, whatever
            // error CreateProcessW left.
            shellError = SE_ERR_OOM;
            error = ERROR_NOT_ENOUGH_MEMORY;
        }
    }
    // Callers test for a value above 32; 42 is simply one such value, while the SE_ERR_ codes used
    // here all lie below it.
    information->hInstApp = reinterpret_cast<HINSTANCE>(uintptr_t(running ? 42 : shellError));
    information->hProcess = nullptr;
    if (running && (information->fMask & SEE_MASK_NOCLOSEPROCESS)) {
        // With SEE_MASK_NOCLOSEPROCESS the handle passes to the caller, who must close it;
        // otherwise it is closed here, which does not end the program.
        information->hProcess = started.hProcess;
    } else if (started.hProcess) {
        CloseHandle(started.hProcess);
    }
    if (started.hThread) CloseHandle(started.hThread);
    // Failures show no message here, with or without SEE_MASK_FLAG_NO_UI: the caller decides.
    SetLastError(error);
    return running ? TRUE : FALSE;
}
