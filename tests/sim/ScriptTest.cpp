// The scenario script language: what each line becomes, and the lines that stop a run.
#include <gtest/gtest.h>

#include "sim/KeyNames.h"
#include "sim/Script.h"

namespace script_test {

namespace {

using sim::Script;
using sim::ScriptStep;
using Kind = ScriptStep::Kind;

std::vector<ScriptStep> parseOk(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(Script::parse(text, "s.txt", &steps, &error)) << error;
    return steps;
}

TEST(Script, StartTakesTheRestOfTheLineExactlyAsWritten) {
    struct Case {
        const char* line;
        const char* commandLine;
    } cases[] = {
        {"start", ""},
        {"start ", ""},
        {"start -x", "-x"},
        {"start  -x", " -x"},
        {"start -startup  ", "-startup  "},
        {"start -x # not a comment", "-x # not a comment"},
        {"  start \"a b\"\r", "\"a b\""},
        {"start\t-x", "-x"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptStep> steps = parseOk(c.line);
        ASSERT_EQ(steps.size(), 1u) << c.line;
        EXPECT_EQ(steps[0].kind, Kind::Start) << c.line;
        EXPECT_EQ(steps[0].text, c.commandLine) << "line: [" << c.line << "]";
    }
}

TEST(Script, StepsOfEveryKind) {
    std::vector<ScriptStep> steps = parseOk(
        "# a comment\n"
        "\n"
        "down softleft\n"
        "up softright   # trailing comment\n"
        "press action\n"
        "press 5 600\n"
        "press 200 0\n"
        "wait 25000\n"
        "type 你好 #1\n"
        "launch \"\\Windows\\Start Menu\\Contacts.lnk\"\n"
        "launch tmail -service \"SMS\" -to \"\"\n"
        "shot out.png\n"
        "reboot\n");
    ASSERT_EQ(steps.size(), 11u);
    EXPECT_EQ(steps[0].kind, Kind::Down);
    EXPECT_EQ(steps[0].key, 0x70u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].kind, Kind::Up);
    EXPECT_EQ(steps[1].key, 0x71u);
    EXPECT_EQ(steps[2].kind, Kind::Press);
    EXPECT_EQ(steps[2].key, 0x0Du);
    EXPECT_EQ(steps[2].milliseconds, 100u);
    EXPECT_EQ(steps[3].key, 0x35u);
    EXPECT_EQ(steps[3].milliseconds, 600u);
    EXPECT_EQ(steps[4].key, 200u);
    EXPECT_EQ(steps[4].milliseconds, 0u);
    EXPECT_EQ(steps[5].kind, Kind::Wait);
    EXPECT_EQ(steps[5].milliseconds, 25000u);
    EXPECT_EQ(steps[6].kind, Kind::Type);
    EXPECT_EQ(steps[6].text, "你好 #1");
    EXPECT_EQ(steps[7].kind, Kind::Launch);
    EXPECT_EQ(steps[7].path, "\\Windows\\Start Menu\\Contacts.lnk");
    EXPECT_EQ(steps[7].text, "");
    EXPECT_EQ(steps[8].path, "tmail");
    EXPECT_EQ(steps[8].text, "-service \"SMS\" -to \"\"");
    EXPECT_EQ(steps[9].kind, Kind::Shot);
    EXPECT_EQ(steps[9].text, "out.png");
    EXPECT_EQ(steps[10].kind, Kind::Reboot);
    EXPECT_EQ(steps[10].line, 13);
}

TEST(Script, PutTakesAHostFileAndAPhonePath) {
    std::vector<ScriptStep> steps =
        parseOk("put my.menu \\x.menu\nput \"my skins/a b.cfg\" \"\\Program Files\\Pomodan\\skins\\a b.cfg\" # synced\n");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind, Kind::Put);
    EXPECT_EQ(steps[0].text, "my.menu");
    EXPECT_EQ(steps[0].path, "\\x.menu");
    EXPECT_EQ(steps[1].text, "my skins/a b.cfg");
    EXPECT_EQ(steps[1].path, "\\Program Files\\Pomodan\\skins\\a b.cfg");
}

TEST(Script, BadLinesNameTheirLine) {
    // An unknown key is told with the keys there are.
    const std::string keys =
        " (a key is softleft, softright, back, home, action, up, down, left, right, star, pound, volup, voldown, "
        "record, talk, end, 0 to 9, or a virtual-key code from 1 to 255)";
    struct Case {
        const char* script;
        std::string message;
    } cases[] = {
        {"jump", "s.txt:1: unknown command \"jump\""},
        {"start\n\n# fine\nStart", "s.txt:4: unknown command \"Start\""},
        {"down", "s.txt:1: down wants one KEY"},
        {"down sideways", "s.txt:1: unknown key \"sideways\"" + keys},
        {"up 256", "s.txt:1: unknown key \"256\"" + keys},
        {"up 0x70", "s.txt:1: unknown key \"0x70\"" + keys},
        {"press\n", "s.txt:1: press wants KEY [MS]"},
        {"wait 1\npress softleft -5", "s.txt:2: press: \"-5\" is not a number of milliseconds (0 to 3600000)"},
        {"press softleft 100 200", "s.txt:1: press wants KEY [MS]"},
        {"wait", "s.txt:1: wait wants MS"},
        {"wait 1s", "s.txt:1: wait: \"1s\" is not a number of milliseconds (0 to 3600000)"},
        {"wait 99999999999", "s.txt:1: wait: \"99999999999\" is not a number of milliseconds (0 to 3600000)"},
        {"type", "s.txt:1: type needs a text"},
        {"launch", "s.txt:1: launch needs a path"},
        {"launch \"\\a b.exe", "s.txt:1: launch: the quoted path has no closing quote"},
        {"shot", "s.txt:1: shot wants one FILE"},
        {"reboot now", "s.txt:1: reboot takes nothing after it"},
        {"put a.menu", "s.txt:1: put wants HOSTFILE DEVICEPATH"},
        {"put a.menu \\x \\y", "s.txt:1: put wants HOSTFILE DEVICEPATH"},
        {"put a.menu x.menu", "s.txt:1: put: \"x.menu\" is no path of the phone (one begins with \\)"},
        {"put \"a b.menu \\x", "s.txt:1: a quote is left open"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(Script::parse(c.script, "s.txt", &steps, &error)) << c.script;
        EXPECT_EQ(error, c.message) << "script: [" << c.script << "]";
    }
}

TEST(KeyNames, NamesDigitsAndCodes) {
    struct Case {
        const char* name;
        unsigned code;
    } cases[] = {
        {"softleft", 0x70}, {"softright", 0x71}, {"back", 0x1B},   {"home", 0x5B},    {"action", 0x0D},
        {"up", 0x26},       {"down", 0x28},      {"left", 0x25},   {"right", 0x27},   {"0", 0x30},
        {"9", 0x39},        {"star", 0x77},      {"pound", 0x78},  {"volup", 0x75},   {"voldown", 0x76},
        {"record", 0x79},   {"talk", 0x72},      {"end", 0x73},    {"13", 13},        {"255", 255},
    };
    for (const Case& c : cases) {
        std::optional<unsigned> code = sim::KeyNames::find(c.name);
        ASSERT_TRUE(code.has_value()) << c.name;
        EXPECT_EQ(*code, c.code) << c.name;
    }
    for (const char* bad : {"", "00", "256", "-1", "SoftLeft", "f1", "12a", " 5"}) {
        EXPECT_FALSE(sim::KeyNames::find(bad).has_value()) << bad;
    }
}

}  // namespace

}  // namespace script_test
