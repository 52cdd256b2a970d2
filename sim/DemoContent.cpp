#include "sim/DemoContent.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "menu/MenuFile.h"
#include "menu/MenuItem.h"
#include "menu/ToolCode.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Shortcut.h"
#include "platform/text/Utf.h"
#include "shell/ShellPrograms.h"
#include "sim/DeviceFolder.h"

namespace fs = std::filesystem;

namespace sim {

namespace {

const char16_t* const bindingShortcut = u"\\Program Files\\Pomodan\\pomo.lnk";
const char16_t* const contactsShortcut = u"\\Windows\\Start Menu\\Contacts.lnk";
const char16_t* const noteScript = u"\\Program Files\\Pomodan\\toolkit\\写便笺.btr";
const char16_t* const beepScript = u"\\Program Files\\Pomodan\\toolkit\\鸣音.btr";
const char16_t* const smsScript = u"\\Program Files\\Pomodan\\toolkit\\发短信.btr";

// One line of a menu: how deep it sits below the root (the root is 0), what it is and what it
// runs. A folder holds the lines below it that sit deeper.
struct Line {
    int depth;
    MenuItemKind kind;
    std::u16string caption;
    std::u16string target;
    std::u16string arguments;
};

Line folder(int depth, const char16_t* caption) { return {depth, Folder, caption, u"", u""}; }
Line separator(int depth) { return {depth, Separator, u"[--]", u"", u""}; }
Line entry(int depth, const char16_t* caption, const char16_t* target, const char16_t* arguments = u"") {
    return {depth, Shortcut, caption, target, arguments};
}
// A tool's target is the bar and the character whose code is the tool's number.
Line tool(int depth, const char16_t* caption, ToolCode code) {
    return {depth, Shortcut, caption, std::u16string(u"|") + char16_t(code), u""};
}

// The right soft key's menu: folders in folders, a folder long enough for pages, separators,
// every tool, a script and the editor entry.
std::vector<Line> rightMenu() {
    std::vector<Line> lines = {
        folder(0, u"Pomodan"),
        entry(1, u"联系人", contactsShortcut),
        entry(1, u"短信", shell::messagingPath),
        folder(1, u"程序"),
        entry(2, u"计算器", shell::calculatorPath),
        entry(2, u"相机", shell::cameraPath),
        entry(2, u"浏览器", shell::browserPath),
        separator(2),
        folder(2, u"办公"),
        entry(3, u"便笺", shell::notesPath),
        entry(3, u"计算器", shell::calculatorPath),
        entry(3, u"写便笺", noteScript),
        folder(2, u"娱乐"),
        entry(3, u"相机", shell::cameraPath),
        entry(3, u"浏览器", shell::browserPath),
        folder(1, u"工具"),
        tool(2, u"关机", ToolCode::PowerOff),
        tool(2, u"重启", ToolCode::Restart),
        separator(2),
        tool(2, u"新建短信", ToolCode::NewSms),
        tool(2, u"切换背光", ToolCode::ToggleBacklight),
        separator(2),
        tool(2, u"复制", ToolCode::Copy),
        tool(2, u"粘贴", ToolCode::Paste),
        tool(2, u"Shift", ToolCode::Shift),
        folder(1, u"网址"),
    };
    // Fourteen bookmarks: more than a page holds, so the folder goes on behind "更多".
    static const char16_t* const sites[][2] = {
        {u"新闻", u"news"},   {u"天气", u"weather"}, {u"地图", u"maps"},   {u"邮箱", u"mail"},
        {u"搜索", u"search"}, {u"音乐", u"music"},   {u"视频", u"video"},  {u"论坛", u"forum"},
        {u"博客", u"blog"},   {u"百科", u"wiki"},    {u"词典", u"dict"},   {u"股票", u"stocks"},
        {u"体育", u"sports"}, {u"购物", u"shop"},
    };
    for (const auto& site : sites) {
        std::u16string address = std::u16string(u"http://") + site[1] + u".example.com/";
        lines.push_back({2, Shortcut, site[0], shell::browserPath, address});
    }
    std::vector<Line> rest = {
        separator(1),
        entry(1, u"便笺", shell::notesPath),
        entry(1, u"写便笺", noteScript),
        separator(1),
        entry(1, u"Pomodan编辑界面", DeviceFolder::programPath),
    };
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

// The left menu, held on the Talk key: shorter, with the scripts in a folder of their own.
std::vector<Line> leftMenu() {
    return {
        folder(0, u"Lomodan"),
        entry(1, u"便笺", shell::notesPath),
        entry(1, u"计算器", shell::calculatorPath),
        entry(1, u"浏览器", shell::browserPath),
        separator(1),
        folder(1, u"脚本"),
        entry(2, u"写便笺", noteScript),
        entry(2, u"鸣音", beepScript),
        entry(2, u"发短信", smsScript),
        tool(1, u"切换背光", ToolCode::ToggleBacklight),
        separator(1),
        entry(1, u"Pomodan编辑界面", DeviceFolder::programPath),
    };
}

void appendEnd(std::string& bytes) { bytes.append(4, '\0'); }

// The menu file's bytes: every record as the program writes it, a folder's children after it and
// an end marker behind them, then the file's own end marker.
bool menuFileBytes(const std::vector<Line>& lines, std::string* bytes, std::string* error) {
    std::vector<int> openFolders;  // depths of the folders whose children are being written
    for (const Line& line : lines) {
        while (!openFolders.empty() && openFolders.back() >= line.depth) {
            appendEnd(*bytes);
            openFolders.pop_back();
        }
        MenuItem item(line.caption.c_str(), line.target.c_str(), line.arguments.c_str(), line.kind);
        BYTE record[RecordLimit];
        size_t length = item.writeRecord(record, sizeof record);
        if (length == 0) {
            *error = "the demo menu entry \"" + platform::toUtf8(line.caption) + "\" does not fit a record";
            return false;
        }
        bytes->append(reinterpret_cast<const char*>(record), length);
        if (line.kind == Folder) openFolders.push_back(line.depth);
    }
    for (size_t i = 0; i < openFolders.size(); ++i) appendEnd(*bytes);
    appendEnd(*bytes);
    return true;
}

bool writeFile(const std::string& dir, std::u16string_view devicePath, const std::string& bytes,
               std::string* error) {
    fs::path path = DeviceFolder::hostPathOf(dir, devicePath);
    std::error_code code;
    fs::create_directories(path.parent_path(), code);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool writeMenu(const std::string& dir, const char16_t* name, const std::vector<Line>& lines, std::string* error) {
    std::string bytes;
    if (!menuFileBytes(lines, &bytes, error)) return false;
    return writeFile(dir, std::u16string(DeviceFolder::programFolder) + name, bytes, error);
}

struct Setting {
    const char16_t* name;
    platform::RegistryValue value;
};

}  // namespace

bool DemoContent::install(const std::string& dir, std::string* error) {
    if (!writeMenu(dir, u"default.menu", rightMenu(), error)) return false;
    if (!writeMenu(dir, u"left.menu", leftMenu(), error)) return false;

    // The settings key exists, so the launcher's first start takes it for a later one and makes
    // no Start menu shortcut of its own: the demo makes it, as that start would have.
    std::u16string quotedProgram = std::u16string(u"\"") + DeviceFolder::programPath + u"\"";
    if (!writeFile(dir, u"\\Windows\\Start Menu\\Pomodan.lnk", platform::Shortcut::format(quotedProgram), error))
        return false;
    // The right soft key's binding, as the launcher writes it: the shortcut beside the program
    // that starts it with "-showmenu", and the home screen's key values pointing there.
    if (!writeFile(dir, bindingShortcut, platform::Shortcut::format(quotedProgram + u" -showmenu"), error))
        return false;

    using platform::RegistryValue;
    const Setting settings[] = {
        {u"UsingLeftKey", RegistryValue::dword(0)},
        {u"AutoRegister", RegistryValue::dword(1)},
        {u"Enabled", RegistryValue::dword(0)},
        {u"Key", RegistryValue::dword(0)},
        {u"Enabled2", RegistryValue::dword(1)},
        {u"Key2", RegistryValue::dword(leftCaptureKey)},
        {u"Delay", RegistryValue::dword(pressDelay)},
        {u"MultiRowsEnabled", RegistryValue::dword(1)},
        {u"RowsNum", RegistryValue::dword(rowsPerPage)},
        {u"OwnerDrawEnabled", RegistryValue::dword(1)},
        {u"OwnerDrawEnabled2", RegistryValue::dword(1)},
        {u"SkinName", RegistryValue::text(rightSkin)},
        {u"SkinName2", RegistryValue::text(leftSkin)},
    };
    platform::Registry registry;
    if (!registry.open(DeviceFolder::registryFile(dir), error)) return false;
    for (const Setting& setting : settings) {
        if (!registry.setValue(HKEY_CURRENT_USER, settingsKey, setting.name, setting.value)) {
            *error = "cannot write the demo settings: " + registry.lastSaveError();
            return false;
        }
    }
    const char16_t* homeKey = u"Software\\Microsoft\\home\\keys\\113";
    if (!registry.setValue(HKEY_CURRENT_USER, homeKey, u"", RegistryValue::text(u"Pomodan")) ||
        !registry.setValue(HKEY_CURRENT_USER, homeKey, u"Open", RegistryValue::text(bindingShortcut))) {
        *error = "cannot bind the right soft key: " + registry.lastSaveError();
        return false;
    }
    return true;
}

}  // namespace sim
