// The runner on a phone: what a script makes the phone do, in order and in device time.
#include <atomic>
#include <string>
#include <vector>

#include "batch/BatchRunner.h"
#include "platform/text/Utf.h"
#include "tests/batch/BatchDevice.h"

namespace batch_tests {
namespace {

class BatchRunnerTest : public BatchDevice {
protected:
    // Puts the script on the phone and runs it on the helper program's thread; the run may still
    // be asleep on return. `result` gets runBatch's answer once it returns.
    void runScript(const std::string& bytes, std::u16string path = ScriptPath) {
        ASSERT_TRUE(writeFile(path, bytes));
        result = -1;
        startTick = tick();
        runOnDevice([this, path] { result = runBatch(path.c_str()) ? 1 : 0; });
    }

    // The script's events with their ticks counted from the start of the run.
    std::vector<std::string> scriptEvents() {
        std::vector<std::string> out;
        for (const LoggedEvent& event : events({"beep", "inject", "launch"}))
            out.push_back("+" + std::to_string(event.tick - startTick) + " " + event.line);
        return out;
    }

    std::atomic<int> result{-1};
    DWORD startTick = 0;
};

TEST_F(BatchRunnerTest, CarriesOutEveryKindOfStepInOrderAndInDeviceTime) {
    ASSERT_TRUE(writeFile(u"\\a.txt", "new text"));
    ASSERT_TRUE(writeFile(u"\\b.txt", "old text, longer than the new one"));
    ASSERT_TRUE(writeFile(u"\\c.txt", "to go"));
    runScript(scriptBytes({u"b", u"k13", u"k269", u"s250", u"d16", u"k65", u"u16", u"c\\a.txt,\\b.txt", u"x\\c.txt",
                           u"r\\Windows\\tmail.exe,-x", u"B", u"q12"}));

    // Asleep in the wait: what came before it has happened, nothing after it.
    std::vector<std::string> beforeWait = {
        "+0 beep 0",
        "+0 inject 13 13 4", "+0 inject 13 13 6",
        "+0 inject 13 13 4", "+0 inject 13 13 6",
    };
    EXPECT_EQ(scriptEvents(), beforeWait);
    EXPECT_EQ(result, -1);
    wait(249);
    EXPECT_EQ(scriptEvents(), beforeWait);
    EXPECT_EQ(readFile(u"\\b.txt"), "old text, longer than the new one");

    wait(1);
    std::vector<std::string> all = beforeWait;
    for (const char* line : {"+250 inject 16 16 4", "+250 inject 65 65 4", "+250 inject 65 65 6",
                             "+250 inject 16 16 6", "+250 launch \"\\\\Windows\\\\tmail.exe\" \"-x\" \"\\\\\" ok",
                             "+250 beep 0"})
        all.push_back(line);
    EXPECT_EQ(scriptEvents(), all);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(readFile(u"\\b.txt"), "new text");
    EXPECT_EQ(readFile(u"\\a.txt"), "new text");
    EXPECT_FALSE(fileExists(u"\\c.txt"));
}

TEST_F(BatchRunnerTest, WaitsOnlyForAPositiveNumber) {
    struct Case {
        const char16_t* line;
        uint32_t waited;
    };
    const Case cases[] = {
        {u"s0", 0}, {u"s", 0}, {u"sabc", 0}, {u"s-250", 0}, {u"s-0", 0},
        {u"S40", 40}, {u"s 30ms", 30}, {u"s+15", 15}, {u"s0x20", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.line));
        device().log().clear();
        runScript(scriptBytes({c.line, u"b"}));
        if (c.waited > 0) {
            EXPECT_TRUE(scriptEvents().empty());
            wait(c.waited - 1);
            EXPECT_TRUE(scriptEvents().empty());
            wait(1);
        }
        EXPECT_EQ(scriptEvents(), std::vector<std::string>{"+" + std::to_string(c.waited) + " beep 0"});
        EXPECT_EQ(result, 1);
    }
}

TEST_F(BatchRunnerTest, KeyStepsSendTheLowByteAsCodeAndScanCode) {
    struct Case {
        const char16_t* line;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {u"k13", {"+0 inject 13 13 4", "+0 inject 13 13 6"}},
        {u"K269", {"+0 inject 13 13 4", "+0 inject 13 13 6"}},
        {u"d0x41", {}},  // decimal only: "0" then a letter
        {u"d 65", {"+0 inject 65 65 4"}},
        {u"U-1", {"+0 inject 255 255 6"}},
        {u"k256", {"+0 inject 0 0 4", "+0 inject 0 0 6"}},  // not 0 as a number, 0 as a key
        {u"u0", {}},
        {u"k", {}},
        {u"dxyz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.line));
        device().log().clear();
        runScript(scriptBytes({c.line}));
        EXPECT_EQ(scriptEvents(), c.sent);
        EXPECT_EQ(result, 1);
    }
}

TEST_F(BatchRunnerTest, RunAndCopyStepsTakeTheirTwoPartsFromCommas) {
    struct Case {
        const char16_t* line;
        std::vector<std::string> launched;
        const char* copied;  // \b.txt afterwards
    };
    const char* const Old = "old";
    const Case cases[] = {
        {u"r\\Windows\\tmail.exe", {"+0 launch \"\\\\Windows\\\\tmail.exe\" \"\" \"\\\\\" ok"}, Old},
        {u"r\\p.exe,-x", {"+0 launch \"\\\\p.exe\" \"-x\" \"\\\\\" failed"}, Old},
        {u"r,\\Windows\\tmail.exe,", {"+0 launch \"\\\\Windows\\\\tmail.exe\" \"\" \"\\\\\" ok"}, Old},
        {u"r\\Windows\\tmail.exe,,-a,-b", {"+0 launch \"\\\\Windows\\\\tmail.exe\" \"-a\" \"\\\\\" ok"}, Old},
        {u"r", {}, Old},
        {u"r,,", {}, Old},
        {u"c\\a.txt", {}, Old},
        {u"c\\a.txt,", {}, Old},
        {u"c,\\b.txt", {}, Old},
        {u"c\\a.txt,\\b.txt", {}, "new"},
        {u"C,\\a.txt,,\\b.txt,\\c.txt", {}, "new"},
        {u"c\\missing.txt,\\b.txt", {}, Old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.line));
        device().log().clear();
        ASSERT_TRUE(writeFile(u"\\a.txt", "new"));
        ASSERT_TRUE(writeFile(u"\\b.txt", Old));
        runScript(scriptBytes({c.line}));
        EXPECT_EQ(scriptEvents(), c.launched);
        EXPECT_EQ(readFile(u"\\b.txt"), c.copied);
        EXPECT_EQ(result, 1);
    }
}

TEST_F(BatchRunnerTest, LinesItCannotUseDoNotStopTheRest) {
    ASSERT_TRUE(writeFile(u"\\gone.txt", "x"));
    std::string bytes = scriptBytes({u"q12", u"", u"\r", u" b", u"Ｂ", u"xnothing-here", u"c\\none", u"r",
                                     u"x\\gone.txt", u"b"});
    bytes += utf16Bytes(u"\n\nk13");  // bare line feeds, and a last line without a line end
    runScript(bytes);
    EXPECT_EQ(scriptEvents(), (std::vector<std::string>{"+0 beep 0", "+0 inject 13 13 4", "+0 inject 13 13 6"}));
    EXPECT_FALSE(fileExists(u"\\gone.txt"));
    EXPECT_EQ(result, 1);
}

TEST_F(BatchRunnerTest, PiecesOfALongLineAreNeverStepsOfTheirOwn) {
    // A delete whose path is too long for the phone, with a beep and a key exactly where the
    // second and third reads of the line buffer begin.
    std::u16string line = u"x\\";
    line.append(257, u'a');
    line += u"b";
    line.append(258, u'a');
    line += u"k13";
    runScript(scriptBytes({line, u"B"}));
    EXPECT_EQ(scriptEvents(), std::vector<std::string>{"+0 beep 0"});
    EXPECT_EQ(result, 1);
}

TEST_F(BatchRunnerTest, AScriptThatCannotBeOpenedRunsNothing) {
    result = -1;
    runOnDevice([this] { result = runBatch(u"\\Program Files\\Pomodan\\toolkit\\none.btr") ? 1 : 0; });
    EXPECT_EQ(result, 0);
    runOnDevice([this] { result = runBatch(nullptr) ? 1 : 0; });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(scriptEvents().empty());
}

}  // namespace
}  // namespace batch_tests
