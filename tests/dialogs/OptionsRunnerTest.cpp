// The options dialog driven through the scenario runner as a user drives it: which values each
// answer leaves in the registry file, and the Startup shortcut it makes or removes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "sim/DeviceFolder.h"
#include "sim/ScenarioRunner.h"

namespace options_runner_test {

namespace fs = std::filesystem;

namespace {

// Focus order from the first field: 开机自动运行 0, 使用按键 1, the key choice 2, 多页菜单 3,
// rows 4, delay 5, right skin box 6, right skin list 7, right hot key box 8, its field 9, its
// button 10, left skin box 11, left skin list 12, left hot key box 13, its field 14, its button 15.
std::string downs(int count) {
    std::string steps;
    for (int i = 0; i < count; ++i) steps += "press down\n";
    return steps;
}
const std::string openOptions = "press softleft\npress down\npress down\npress action\n";  // 文件 → 选项
const std::string confirm = "press softleft\n";
const std::string erase4 = "press back\npress back\npress back\npress back\n";

const std::string pomoKey = "[HKEY_CURRENT_USER\\software\\pomo]";
const std::string blueSkin = R"("\\Program Files\\Pomodan\\skins\\blue.cfg")";
const std::string blueskySkin = R"("\\Program Files\\Pomodan\\skins\\bluesky.cfg")";
const std::string startupShortcut = "/files/Windows/StartUp/pomo.lnk";

std::string dword(unsigned value) {
    char text[32];
    snprintf(text, sizeof text, "dword:%08x", value);
    return text;
}

class OptionsRunner : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pomodan-options-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        temp_ = pattern;
    }
    void TearDown() override {
        std::error_code code;
        fs::remove_all(temp_, code);
    }

    // A new phone with two skins whose titles begin alike, and, when given, the program's key
    // as a previous run left it and a Startup shortcut made by hand.
    void newPhone(const std::string& storedValues = "", bool handMadeShortcut = false) {
        std::error_code code;
        fs::remove_all(device(), code);
        std::string error;
        ASSERT_TRUE(sim::DeviceFolder::prepare(device(), false, &error)) << error;
        std::string skins = device() + "/files/Program Files/Pomodan/skins";
        fs::create_directories(skins);
        for (const char* name : {"bluesky.cfg", "blue.cfg"})
            std::ofstream(skins + "/" + name) << "[Right Menu]\nTextColor=0,0,255\n";
        if (!storedValues.empty()) {
            std::string registry = device() + "/registry.reg";
            bool existed = fs::exists(registry);
            std::ofstream out(registry, std::ios::binary | std::ios::app);
            if (!existed) out << "Windows Registry Editor Version 5.00\n";
            out << "\n" << pomoKey << "\n" << storedValues << "\n";
        }
        if (handMadeShortcut) std::ofstream(device() + startupShortcut) << "made by hand";
    }

    // Starts the editor and runs `steps` on it.
    int run(const std::string& steps) {
        std::string scriptPath = temp_ + "/scenario.txt";
        std::ofstream(scriptPath, std::ios::binary) << "start\nwait 500\n" << steps << "wait 100\n";
        sim::ScenarioRunner::Options options;
        options.script = scriptPath;
        options.phone.folder = device();
        std::ostringstream out, err;
        int status = sim::ScenarioRunner::run(options, out, err);
        log = out.str() + err.str();
        return status;
    }

    // The values of the program's key in the registry file, name to the text after "=".
    std::map<std::string, std::string> stored() const {
        std::ifstream in(device() + "/registry.reg", std::ios::binary);
        std::string line;
        std::map<std::string, std::string> values;
        bool inKey = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line[0] == '[') {
                inKey = line == pomoKey;
                continue;
            }
            size_t equals = line.find("\"=");
            if (inKey && line.size() > 1 && line[0] == '"' && equals != std::string::npos)
                values[line.substr(1, equals - 1)] = line.substr(equals + 2);
        }
        return values;
    }
    std::string storedValue(const std::string& name) const {
        auto values = stored();
        auto found = values.find(name);
        return found == values.end() ? "(none)" : found->second;
    }
    bool shortcutExists() const { return fs::exists(device() + startupShortcut); }
    std::string shortcutText() const {
        std::ifstream in(device() + startupShortcut, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool logHas(const std::string& fragment) const { return log.find(fragment) != std::string::npos; }

    std::string device() const { return temp_ + "/device"; }
    std::string temp_;
    std::string log;
};

TEST_F(OptionsRunner, TheDelayIsZeroOrFiftyToFiveThousandAndTakesFourDigits) {
    // A refused delay keeps the dialog open with the focus in the field: erasing it and typing
    // 60 there is what then gets saved.
    struct Case {
        const char* typed;
        bool refused;
        unsigned saved;
    };
    const Case cases[] = {
        {"0", false, 0},       {"49", true, 60},     {"50", false, 50},
        {"5000", false, 5000}, {"5001", true, 60},   {"12345", false, 1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        newPhone();
        std::string steps = openOptions + downs(5) + "type " + c.typed + "\n" + confirm;
        if (c.refused) steps += erase4 + "type 60\n" + confirm;
        ASSERT_EQ(run(steps), sim::ScenarioRunner::ok) << log;
        EXPECT_EQ(storedValue("Delay"), dword(c.saved)) << log;
        EXPECT_FALSE(logHas("message-box")) << log;
    }
}

TEST_F(OptionsRunner, ARowCountOutsideTwoToTwentyIsRefusedWithAWarning) {
    // A refused count stops before anything is written, the delay typed with it included.
    struct Case {
        const char* typed;
        bool refused;
    };
    const Case cases[] = {{"1", true}, {"21", true}, {"2", false}, {"20", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        newPhone();
        ASSERT_EQ(run(openOptions + downs(4) + "type " + c.typed + "\npress down\ntype 800\n" + confirm +
                      "press action\n"),
                  sim::ScenarioRunner::ok)
            << log;
        EXPECT_EQ(logHas("message-box \"警告\" \"行数必须为2到20之间\" 64"), c.refused) << log;
        EXPECT_EQ(storedValue("RowsNum"), c.refused ? "(none)" : dword(std::stoi(c.typed))) << log;
        EXPECT_EQ(storedValue("Delay"), c.refused ? "(none)" : dword(800)) << log;
    }
}

TEST_F(OptionsRunner, AHotKeyNeedsAKeyAndSwitchedOffKeepsIt) {
    // Checked without a key: OK stops in the key field, nothing is saved.
    newPhone();
    ASSERT_EQ(run(openOptions + downs(8) + "press action\n" + confirm), sim::ScenarioRunner::ok) << log;
    EXPECT_EQ(storedValue("Enabled"), "(none)") << log;

    // From the key field the button is next: the prompt takes 5 (0x35), then OK saves it.
    newPhone();
    std::string chooseKey = openOptions + downs(8) + "press action\n" + confirm + "press down\npress action\npress 5\n" + confirm;
    ASSERT_EQ(run(chooseKey), sim::ScenarioRunner::ok) << log;
    EXPECT_EQ(storedValue("Enabled"), dword(1)) << log;
    EXPECT_EQ(storedValue("Key"), dword(0x35)) << log;
    EXPECT_EQ(storedValue("Enabled2"), dword(0)) << log;

    // Switched off again: the key code stays.
    ASSERT_EQ(run(openOptions + downs(8) + "press action\n" + confirm), sim::ScenarioRunner::ok) << log;
    EXPECT_EQ(storedValue("Enabled"), dword(0)) << log;
    EXPECT_EQ(storedValue("Key"), dword(0x35)) << log;
}

TEST_F(OptionsRunner, SkinPicksStoreTheFilePathAndDefaultStoresNothing) {
    // The lists hold 默认, blue, bluesky (the search's order); right steps forward, left back.
    struct Case {
        const char* name;
        std::string steps;
        std::string right, left;
    };
    const Case cases[] = {
        {"blue on the right", downs(7) + "press right\n", blueSkin, "\"\""},
        {"bluesky on the left", downs(12) + "press right\npress right\n", "\"\"", blueskySkin},
        {"back to 默认", downs(7) + "press right\npress left\n", "\"\"", "\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newPhone();
        ASSERT_EQ(run(openOptions + c.steps + confirm), sim::ScenarioRunner::ok) << log;
        EXPECT_EQ(storedValue("SkinName"), c.right) << log;
        EXPECT_EQ(storedValue("SkinName2"), c.left) << log;
    }
    // A stored skin shows selected again: one step back from blue is 默认 (from 默认 it would
    // wrap round to the last skin), one step on from 默认 is blue.
    newPhone();
    ASSERT_EQ(run(openOptions + downs(7) + "press right\n" + confirm), sim::ScenarioRunner::ok) << log;
    ASSERT_EQ(run(openOptions + downs(7) + "press left\n" + downs(5) + "press right\n" + confirm),
              sim::ScenarioRunner::ok)
        << log;
    EXPECT_EQ(storedValue("SkinName"), "\"\"") << log;
    EXPECT_EQ(storedValue("SkinName2"), blueSkin) << log;
}

TEST_F(OptionsRunner, AnUntouchedConfirmWritesBackWhatTheDialogShowed) {
    const std::string numbers = "\"UsingLeftKey\"=dword:00000002\n\"Enabled\"=dword:00000000\n"
                                "\"Enabled2\"=dword:00000001\n\"OwnerDrawEnabled\"=dword:00000000\n"
                                "\"OwnerDrawEnabled2\"=dword:00000001\n\"Key\"=dword:00000035\n"
                                "\"Key2\"=dword:00000074\n\"Delay\"=dword:000002bc\n\"RowsNum\"=dword:00000007\n"
                                "\"AutoRegister\"=dword:00000000\n\"MultiRowsEnabled\"=dword:00000001\n";
    struct Case {
        const char* name;
        std::string right, left;          // stored before
        std::string savedRight, savedLeft;  // after the confirm
    };
    const Case cases[] = {
        {"blue and bluesky kept apart", blueSkin, blueskySkin, blueSkin, blueskySkin},
        {"bluesky kept, a skin that is gone becomes 默认", blueskySkin, R"("\\Program Files\\Pomodan\\skins\\gone.cfg")",
         blueskySkin, "\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newPhone(numbers + "\"SkinName\"=" + c.right + "\n\"SkinName2\"=" + c.left + "\n", true);
        ASSERT_EQ(run(openOptions + confirm), sim::ScenarioRunner::ok) << log;
        auto values = stored();
        EXPECT_EQ(values["UsingLeftKey"], dword(2));
        EXPECT_EQ(values["Enabled"], dword(0));
        EXPECT_EQ(values["Enabled2"], dword(1));
        EXPECT_EQ(values["OwnerDrawEnabled"], dword(0));
        EXPECT_EQ(values["OwnerDrawEnabled2"], dword(1));
        EXPECT_EQ(values["Key"], dword(0x35));
        EXPECT_EQ(values["Key2"], dword(0x74));
        EXPECT_EQ(values["Delay"], dword(700));
        EXPECT_EQ(values["RowsNum"], dword(7));
        EXPECT_EQ(values["AutoRegister"], dword(0));
        EXPECT_EQ(values["MultiRowsEnabled"], dword(1));
        EXPECT_EQ(values["SkinName"], c.savedRight);
        EXPECT_EQ(values["SkinName2"], c.savedLeft);
        // The hand-made file was replaced by the program's own shortcut.
        EXPECT_NE(shortcutText().find("\"\\Program Files\\Pomodan\\pomo.exe\" -startup"), std::string::npos)
            << shortcutText();
    }
}

TEST_F(OptionsRunner, UncheckingStartAtPowerOnDeletesTheShortcut) {
    newPhone("", true);
    ASSERT_EQ(run(openOptions + "press action\n" + confirm), sim::ScenarioRunner::ok) << log;
    EXPECT_FALSE(shortcutExists());
    // Cancelling changes nothing: the box checked again but cancelled makes no file.
    ASSERT_EQ(run(openOptions + "press action\npress softright\n"), sim::ScenarioRunner::ok) << log;
    EXPECT_FALSE(shortcutExists());
}

}  // namespace

}  // namespace options_runner_test
