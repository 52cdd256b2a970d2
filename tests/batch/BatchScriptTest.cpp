// The script file as the batch edit dialog reads and writes it, the step record, the split of
// two-part arguments and the path of a named script.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/BatchFilePath.h"
#include "batch/BatchScript.h"
#include "batch/BatchStep.h"
#include "batch/BatchStepKind.h"
#include "platform/text/Utf.h"
#include "tests/batch/BatchDevice.h"

namespace batch_tests {
namespace {

// A step as read: its letter and its text, or "(none)".
std::string shown(const BatchStep& step) {
    std::string out(1, char(step.letter));
    out += step.text() ? " " + platform::toUtf8(step.text()) : " (none)";
    return out;
}

class BatchScriptTest : public BatchDevice {
protected:
    // The steps the loader makes of these bytes; nullopt when the file does not open.
    std::optional<std::vector<std::string>> load(const std::string& bytes) {
        EXPECT_TRUE(writeFile(ScriptPath, bytes));
        std::optional<std::vector<std::string>> steps;
        runOnDevice([&steps] {
            BatchScriptReader reader(ScriptPath);
            if (!reader.isOpen()) return;
            steps.emplace();
            while (std::unique_ptr<BatchStep> step = reader.nextStep()) steps->push_back(shown(*step));
        });
        return steps;
    }
};

std::u16string repeated(size_t count, char16_t c) {
    return std::u16string(count, c);
}

TEST_F(BatchScriptTest, LoaderReadsStepsByTheirFirstCharacter) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> steps;
    };
    const std::u16string longPath = u"\\" + repeated(599, u'p');
    const std::u16string piecesAsLetters = u"\\" + repeated(257, u'a') + u"b" + repeated(258, u'a') + u"k13";
    const std::u16string tooLong = repeated(5000, u'z');
    const Case cases[] = {
        {"a run", scriptBytes({u"r\\windows\\tmail.exe"}), {"r \\windows\\tmail.exe"}},
        {"number zero dropped, other numbers kept as written",
         scriptBytes({u"S0", u"s250", u"k", u"dabc", u"u-0", u"K-5", u"s 12ms", u"d0x41"}),
         {"s 250", "k -5", "s  12ms"}},
        {"a beep never has a text", scriptBytes({u"b", u"bxyz", u"B 1"}), {"b (none)", "b (none)", "b (none)"}},
        {"unknown letters, empty lines and a leading blank",
         scriptBytes({u"q12", u"", u"\r", u" r\\a.exe", u"Ｒ\\a.exe", u"x"}), {"x "}},
        {"upper case counts as lower case", scriptBytes({u"R\\A.EXE,-X", u"C\\a,\\b", u"X\\c"}),
         {"r \\A.EXE,-X", "c \\a,\\b", "x \\c"}},
        {"the first two bytes are not looked at", "XY" + utf16Bytes(u"r\\a.exe\r\n"), {"r \\a.exe"}},
        {"a first unit that is a letter is passed over", utf16Bytes(u"bx\\a\r\n"), {"x \\a"}},
        {"line feeds alone, and a last line without a line end", "\xFF\xFE" + utf16Bytes(u"b\nk13\nx\\end"),
         {"b (none)", "k 13", "x \\end"}},
        {"the argument ends at the first CR", scriptBytes({u"r\\a.exe\rrest", u"x\\b\r\r"}),
         {"r \\a.exe", "x \\b"}},
        {"a NUL ends the argument", scriptBytes({std::u16string(u"r\\a\0b", 5), std::u16string(u"\0b", 2)}),
         {"r \\a"}},
        {"a long line is read whole", scriptBytes({u"r" + longPath, u"b"}),
         {"r " + platform::toUtf8(longPath), "b (none)"}},
        {"the buffer's later pieces are no steps", scriptBytes({u"x" + piecesAsLetters}),
         {"x " + platform::toUtf8(piecesAsLetters)}},
        {"a NUL in the first piece of a long line",
         scriptBytes({u"x\\" + std::u16string(1, u'\0') + repeated(256, u'a') + u"b" + repeated(10, u'a')}), {"x \\"}},
        {"a line beyond the longest is cut, the next still read", scriptBytes({u"x" + tooLong, u"b"}),
         {"x " + std::string(BatchScriptReader::LongestLine - 1, 'z'), "b (none)"}},
        {"only the mark", "\xFF\xFE", {}},
        {"an empty file", "", {}},
        {"an odd last byte", scriptBytes({u"b"}) + "k", {"b (none)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(load(c.bytes), std::optional<std::vector<std::string>>(c.steps));
    }
}

TEST_F(BatchScriptTest, AMissingScriptHasNoSteps) {
    bool open = true;
    runOnDevice([&open] { open = BatchScriptReader(u"\\Program Files\\Pomodan\\toolkit\\none.btr").isOpen(); });
    EXPECT_FALSE(open);
}

TEST_F(BatchScriptTest, WriterGivesTheMarkAndOneLinePerStep) {
    bool closed = false;
    ASSERT_TRUE(writeFile(ScriptPath, std::string(100, 'x')));  // an older, longer file
    runOnDevice([&closed] {
        BatchStep beep, copy, run, wait;
        beep.setStep(StepBeep, nullptr);
        copy.setStep(StepCopy, u"\\a.txt,\\b.txt");
        run.setStep(StepRun, u"");
        wait.setStep(u'S', u"250");
        BatchScriptWriter writer(ScriptPath);
        closed = writer.write(beep) && writer.write(copy) && writer.write(run) && writer.write(wait) && writer.close();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(readFile(ScriptPath), "\xFF\xFE" + utf16Bytes(u"b\r\nc\\a.txt,\\b.txt\r\nr\r\ns250\r\n"));

    runOnDevice([&closed] { closed = BatchScriptWriter(ScriptPath).close(); });
    EXPECT_TRUE(closed);
    EXPECT_EQ(readFile(ScriptPath), "\xFF\xFE");
}

TEST_F(BatchScriptTest, AWrittenScriptReadsBackTheSameSteps) {
    const std::u16string longText = u"\\" + repeated(300, u'長');
    std::vector<std::string> written, read;
    bool closed = false;
    runOnDevice([&] {
        const std::pair<WCHAR, const WCHAR*> steps[] = {
            {StepRun, u"\\Windows\\tmail.exe,-service \"SMS\""}, {StepWait, u"250"}, {StepKey, u"13"},
            {StepKeyDown, u"16"}, {StepKeyUp, u"16"}, {StepCopy, u"\\a,\\b"}, {StepDelete, longText.c_str()},
            {StepBeep, nullptr}, {StepRun, u"\\中文\\程序.exe"}};
        BatchScriptWriter writer(ScriptPath);
        for (const auto& [letter, text] : steps) {
            BatchStep step;
            step.setStep(letter, text);
            written.push_back(shown(step));
            writer.write(step);
        }
        closed = writer.close();
        BatchScriptReader reader(ScriptPath);
        while (std::unique_ptr<BatchStep> step = reader.nextStep()) read.push_back(shown(*step));
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(read, written);
    EXPECT_EQ(read.size(), 9u);
}

TEST(BatchStepTest, SetStepReplacesLetterAndText) {
    BatchStep step;
    EXPECT_EQ(step.letter, 0);
    EXPECT_FALSE(step.hasText());
    step.setStep(u'R', u"\\a.exe");
    EXPECT_EQ(step.letter, u'r');
    ASSERT_TRUE(step.hasText());
    EXPECT_EQ(platform::toUtf8(step.text()), "\\a.exe");
    step.setStep(step.letter, step.text() + 1);  // its own text, shortened
    EXPECT_EQ(platform::toUtf8(step.text()), "a.exe");
    step.setStep(StepBeep, nullptr);
    EXPECT_EQ(step.letter, u'b');
    EXPECT_FALSE(step.hasText());
    step.setStep(StepWait, u"");
    ASSERT_TRUE(step.hasText());
    EXPECT_EQ(step.text()[0], 0);
}

TEST(BatchStepKindTest, LettersInEitherCaseNameTheirKinds) {
    EXPECT_EQ(stepLetterOf(u'R'), u'r');
    EXPECT_EQ(stepLetterOf(u'x'), u'x');
    EXPECT_EQ(stepLetterOf(u'B'), u'b');
    for (WCHAR other : {u'q', u'a', u'\r', u'\n', u'\0', u' ', u'Ｂ', u'1'}) EXPECT_EQ(stepLetterOf(other), 0) << int(other);
    const BatchStepKindInfo* copy = stepKindInfo(u'C');
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->picture, 5);
    EXPECT_EQ(copy->insertCommand, 40342u);
    EXPECT_EQ(copy->listPosition, 6);
    EXPECT_EQ(copy->label, 40353u);
    // Each kind has its own picture and its own place in the kind list.
    unsigned pictures = 0, positions = 0;
    for (const BatchStepKindInfo& info : batchStepKinds) {
        pictures |= 1u << info.picture;
        positions |= 1u << info.listPosition;
    }
    EXPECT_EQ(pictures, 0xFFu);
    EXPECT_EQ(positions, 0xFFu);
}

TEST(SplitStepArgumentTest, CommasSeparateAtMostTwoParts) {
    struct Case {
        const char16_t* argument;
        const char* first;   // null: no part
        const char* second;
    };
    const Case cases[] = {
        {u"\\p.exe,,x", "\\p.exe", "x"},
        {u",\\p.exe", "\\p.exe", nullptr},
        {u"\\p.exe,-x", "\\p.exe", "-x"},
        {u"\\p.exe", "\\p.exe", nullptr},
        {u"\\a,\\b,\\c", "\\a", "\\b"},
        {u"\\p.exe,", "\\p.exe", nullptr},
        {u",,,", nullptr, nullptr},
        {u"", nullptr, nullptr},
        {u" , ", " ", " "},
    };
    for (const Case& c : cases) {
        std::u16string text = c.argument;
        StepParts parts = splitStepArgument(text.data());
        SCOPED_TRACE(platform::toUtf8(c.argument));
        EXPECT_EQ(parts.first ? std::optional<std::string>(platform::toUtf8(parts.first)) : std::nullopt,
                  c.first ? std::optional<std::string>(c.first) : std::nullopt);
        EXPECT_EQ(parts.second ? std::optional<std::string>(platform::toUtf8(parts.second)) : std::nullopt,
                  c.second ? std::optional<std::string>(c.second) : std::nullopt);
    }
}

TEST_F(BatchScriptTest, ScriptPathIsRefusedRatherThanCut) {
    // "\Program Files\Pomodan\toolkit\" and ".btr" take 35 characters: a name of 224 fills the
    // 259 a path may have.
    struct Case {
        std::u16string name;
        bool built;
    };
    const Case cases[] = {
        {u"演示", true}, {u"", true}, {repeated(224, u'n'), true}, {repeated(225, u'n'), false},
        {repeated(1000, u'n'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        std::u16string path;
        bool built = false;
        runOnDevice([&] {
            WCHAR buffer[MAX_PATH + 8];
            std::fill(buffer, buffer + MAX_PATH + 8, WCHAR(0x2A));
            built = batchFilePath(buffer, c.name.c_str());
            path = buffer;
            for (int i = MAX_PATH; i < MAX_PATH + 8; ++i)
                if (buffer[i] != 0x2A) path = u"written past the buffer";
        });
        EXPECT_EQ(built, c.built);
        EXPECT_EQ(path, c.built ? u"\\Program Files\\Pomodan\\toolkit\\" + c.name + u".btr" : u"");
    }
    bool refused = false;
    runOnDevice([&refused] {
        WCHAR buffer[MAX_PATH] = {u'x'};
        refused = !batchFilePath(buffer, nullptr) && buffer[0] == 0;
    });
    EXPECT_TRUE(refused);
}

}  // namespace
}  // namespace batch_tests
