// ./pomodan menu show|export|import end to end on a device folder: what each prints, which file
// it changes, and that a refused text or a failed write leaves the phone's menu as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/files/FileFaults.h"
#include "sim/CommandLine.h"
#include "sim/menutext/MenuBinary.h"
#include "sim/menutext/MenuShow.h"
#include "sim/menutext/MenuText.h"
#include "tests/sim/menutext/DeskDevice.h"
#include "tests/sim/menutext/GeneratedMenu.h"

namespace menu_command_test {

namespace {

using namespace menutext_testing;
namespace fs = std::filesystem;

// Runs the menu command inside the test process and compares its exit status and two output
// streams with what they should be. Tests that need a phone build their own DeskDevice, so an
// import in one test cannot reach another. The expected text comes from calling the menu decoder
// and writers directly on the device's bytes; what is checked here is therefore the command around
// them: arguments, streams, files and messages. After an import or a failure the tests read the
// menu file again, since the printed result alone does not show what was stored.
struct Result {
    // 0 when done, 2 when the arguments or the menu text are refused, 1 when the request was valid
    // but the device folder or a file stood in the way.
    int status;
    std::string out;
    std::string err;
};

// The arguments are those after the word menu. With faults left null the command runs against the
// real file system with no failure armed.
Result menu(std::vector<std::string> arguments, const std::string& input = "", platform::FileFaults* faults = nullptr) {
    std::istringstream in(input);
    std::ostringstream out, err;
    int status = sim::MenuCommand::run(arguments, "./pomodan", in, out, err, faults);
    return {status, out.str(), err.str()};
}

// Anything but Right becomes "left", so pass only the two menu keys.
const char* keyWord(int key) { return key == Right ? "right" : "left"; }

// The text that export should give for these bytes. It takes whatever entries were decoded and
// does not look at whether the file was whole.
std::string textOf(const std::string& bytes) { return sim::writeMenuText(sim::decodeMenuFile(bytes).entries); }

TEST(MenuCommand, ShowAndExportBothMenus) {
    DeskDevice phone;
    ASSERT_TRUE(phone.ready()) << phone.error();
    for (int key : {Right, Left}) {
        std::string bytes = phone.menuBytes(key);
        Result shown = menu({"show", "--device", phone.folder(), keyWord(key)});
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.err, "");
        EXPECT_EQ(shown.out, sim::showMenu(sim::decodeMenuFile(bytes).entries));
        Result exported = menu({"export", keyWord(key), "--device", phone.folder()});
        EXPECT_EQ(exported.status, 0);
        EXPECT_EQ(exported.err, "");
        EXPECT_EQ(exported.out, textOf(bytes));
        // Naming a file after the key sends the text there instead of to standard output; both
        // ways must give the same bytes.
        std::string file = phone.scratch(std::string(keyWord(key)) + ".txt");
        EXPECT_EQ(menu({"export", "--device", phone.folder(), keyWord(key), file}).status, 0);
        EXPECT_EQ(readAll(file), exported.out);
    }
    // Without a key it is the right menu; the tools and targets stand in one column.
    Result shown = menu({"show", "--device", phone.folder()});
    EXPECT_EQ(shown.out, menu({"show", "--device", phone.folder(), "right"}).out);
    EXPECT_NE(shown.out.find("\n  工具/\n    关机           tool poweroff\n    重启           tool restart\n    ----\n"),
              std::string::npos)
        << shown.out;
}

TEST(MenuCommand, ImportReplacesThatMenuOnly) {
    // Already in the writer's own spelling, because the export is compared with it byte for byte.
    // The quotes around "a b" belong to the form, while those in -x "y z" are part of the
    // arguments, which run on to the end of the line.
    const std::string text = "pomodan-menu 1\nfolder 新菜单\n  shortcut \"a b\" \\Windows\\calc.exe -x \"y z\"\n  folder f\n  separator\n  tool copy 复制\n";
    for (int key : {Right, Left}) {
        // Made anew for each key, so the second pass does not start from a phone whose other menu
        // was just imported.
        DeskDevice phone;
        ASSERT_TRUE(phone.ready()) << phone.error();
        const int other = key == Right ? Left : Right;
        std::string otherBefore = phone.menuBytes(other);
        std::string file = phone.scratch("menu.txt");
        writeAll(file, text);
        Result imported = menu({"import", "--device", phone.folder(), keyWord(key), file});
        EXPECT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(imported.err, "");
        EXPECT_EQ(imported.out, std::string(key == Right ? "default.menu" : "left.menu") +
                                    ": 5 entries written; the phone shows them at its next popup\n");
        EXPECT_EQ(textOf(phone.menuBytes(key)), text);
        EXPECT_EQ(phone.menuBytes(other), otherBefore);
        EXPECT_EQ(menu({"export", "--device", phone.folder(), keyWord(key)}).out, text);
    }
}

TEST(MenuCommand, ADashIsStandardInputAndOutput) {
    DeskDevice phone;
    ASSERT_TRUE(phone.ready()) << phone.error();
    Result imported = menu({"import", "-", "--device", phone.folder()}, "pomodan-menu 1\nfolder x\n");
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(textOf(phone.menuBytes(Right)), "pomodan-menu 1\nfolder x\n");
    EXPECT_EQ(menu({"export", "--device", phone.folder(), "-"}).out, "pomodan-menu 1\nfolder x\n");
    // Catches a dash taken as a file name, which would leave a file called - in the working
    // directory.
    EXPECT_FALSE(fs::exists("-"));
    Result refused = menu({"import", "-", "--device", phone.folder()}, "pomodan-menu 1\nfolder\n");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "<stdin>:2: the entry needs its caption (\"\" for none)\n");
}

TEST(MenuCommand, ARefusedTextLeavesTheMenuAsItWas) {
    DeskDevice phone;
    ASSERT_TRUE(phone.ready()) << phone.error();
    std::string before = phone.menuBytes(Right);
    // The bad line comes after good ones: nothing of them is written either.
    std::string good = menu({"export", "--device", phone.folder()}).out;
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"pomodan-menu 1\nfolder a\n  shortcut b c%d\n", ":3: a target cannot hold %: the phone reads what follows it as the arguments\n"},
        {good + "  shortcut x " + std::string(300, 'p') + "\n",
         ":" + std::to_string(std::count(good.begin(), good.end(), '\n') + 1) +
             ": the target has 300 characters; the phone opens paths of at most 259\n"},
        {good + "      separator\n", ":" + std::to_string(std::count(good.begin(), good.end(), '\n') + 1) +
                                          ": indented 3 levels; it can be 1 at most here\n"},
    };
    std::string file = phone.scratch("menu.txt");
    for (const Case& c : cases) {
        writeAll(file, c.text);
        Result refused = menu({"import", "--device", phone.folder(), "right", file});
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err, file + c.error);
        EXPECT_EQ(refused.out, "");
        // Compared after every refusal with the bytes taken before the first, so a partial write
        // in any case shows up.
        EXPECT_EQ(phone.menuBytes(Right), before);
    }
}

TEST(MenuCommand, AFailedWriteLeavesTheOldMenu) {
    DeskDevice phone;
    ASSERT_TRUE(phone.ready()) << phone.error();
    std::string before = phone.menuBytes(Left);
    std::string file = phone.scratch("menu.txt");
    writeAll(file, "pomodan-menu 1\nfolder x\n");
    // The stages at which a replacement can fail, from opening to the final rename. A full storage
    // must read the same to the user at each of them.
    const platform::FileStep steps[] = {platform::FileStep::Open, platform::FileStep::Write, platform::FileStep::Sync,
                                        platform::FileStep::Rename};
    for (platform::FileStep step : steps) {
        // A new set of faults for each step, so that a run meets only the failure armed for it.
        platform::FileFaults faults;
        faults.arm({step, 1, platform::FileFaults::Effect::Fail, ENOSPC, "left.menu", false});
        Result failed = menu({"import", "--device", phone.folder(), "left", file}, "", &faults);
        // Without this, an import that failed for some other reason could pass for the armed
        // failure.
        EXPECT_TRUE(faults.struck()) << int(step);
        EXPECT_EQ(failed.status, 1) << int(step);
        EXPECT_EQ(failed.err, "pomodan: cannot write \\Program Files\\Pomodan\\left.menu: the storage is full; the menu is as it was\n");
        EXPECT_EQ(phone.menuBytes(Left), before);
        // The menu's own folder is searched, because a leftover temporary file would take up
        // storage on the phone even though the old menu is intact.
        for (const auto& entry : fs::directory_iterator(fs::path(phone.menuHostPath(Left)).parent_path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

TEST(MenuCommand, WhatCannotBeDoneIsSaid) {
    DeskDevice phone;
    ASSERT_TRUE(phone.ready()) << phone.error();
    DeskDevice bare(false);  // a new phone whose launcher has never started: no menu files yet
    ASSERT_TRUE(bare.ready()) << bare.error();
    const std::string usageStart = "usage: ./pomodan menu show   [--device DIR] [right|left]\n";
    // Status 2 marks a wrong command line, status 1 a correct one that meets a missing folder,
    // menu or file. Only the first kind is also checked for the usage text.
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;  // its first line
    } cases[] = {
        {{}, 2, "pomodan: menu wants show, export or import"},
        {{"list"}, 2, "pomodan: menu wants show, export or import, not \"list\""},
        {{"import", "--device", phone.folder()}, 2, "pomodan: menu import needs the FILE to read (- for standard input)"},
        {{"show", "--device", phone.folder(), "extra"}, 2, "pomodan: unexpected argument \"extra\""},
        {{"show", "--device"}, 2, "pomodan: --device needs a value"},
        {{"export", "--zoom", "2"}, 2, "pomodan: unknown argument \"--zoom\""},
        {{"show", "right", "left"}, 2, "pomodan: unexpected argument \"left\""},
        {{"show", "--device", phone.scratch("nothing")}, 1,
         "pomodan: " + phone.scratch("nothing") + " is not a phone's device folder (it has no files/)"},
        {{"export", "--device", bare.folder()}, 1,
         "pomodan: the phone has no default.menu yet; the launcher makes its default menu when it first starts"},
        {{"import", "--device", phone.folder(), phone.scratch("missing.txt")}, 1,
         "pomodan: " + phone.scratch("missing.txt") + ": no such file"},
    };
    for (const Case& c : cases) {
        Result result = menu(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.err;
        // The usage may follow the message, so only the first line is compared; if there is no
        // line feed, substr takes the whole text.
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.err);
        if (c.status == 2) EXPECT_NE(result.err.find(usageStart), std::string::npos) << c.err;
    }
    Result help = menu({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.substr(0, usageStart.size()), usageStart);
}

TEST(MenuCommand, ExportSaysWhatThePhoneReadsDifferently) {
    DeskDevice phone;
    ASSERT_TRUE(phone.ready()) << phone.error();
    std::string good = phone.menuBytes(Left);
    // The offset 26 depends on the first record of this left menu: 4 bytes of length, 4 of kind,
    // then 18 for the caption and target with their closing zeros. A different root caption in the
    // demo menu would move the two counted bytes, and the case would have to move with them.
    struct Case {
        std::string bytes;
        std::string note;
    } cases[] = {
        {good + "junk", "pomodan: note: left.menu: bytes follow the last end marker (byte " + std::to_string(good.size()) +
                            "); this is what the phone loads before it\n"},
        // The two counted bytes after a record's texts are written as zero and read past.
        {good.substr(0, 26) + "\x01" + good.substr(27),
         "pomodan: note: left.menu holds bytes the phone reads past and does not keep (from byte 26); this is what it reads\n"},
    };
    for (const Case& c : cases) {
        writeAll(phone.menuHostPath(Left), c.bytes);
        Result exported = menu({"export", "--device", phone.folder(), "left"});
        EXPECT_EQ(exported.status, 0);
        // The note goes to the error stream and the status stays 0, so an export sent to standard
        // output remains a text that can be imported.
        EXPECT_EQ(exported.err, c.note);
        EXPECT_EQ(exported.out, textOf(good));
    }
}

TEST(MenuCommand, ThePhonesCommandLineHandsMenuOn) {
    sim::CommandLine command;
    std::string error;
    // The words after menu must arrive unchanged and in order, --device included, since the menu
    // command parses them itself.
    ASSERT_TRUE(sim::CommandLine::parse({"menu", "import", "--device", "d", "left", "f.txt"}, &command, &error)) << error;
    EXPECT_TRUE(command.menu);
    EXPECT_EQ(command.menuArguments, (std::vector<std::string>{"import", "--device", "d", "left", "f.txt"}));
    EXPECT_FALSE(command.headless);
    EXPECT_NE(sim::CommandLine::usage("./pomodan").find("menu show|export|import"), std::string::npos);
}

}  // namespace

namespace {

// Takes the output and remembers the largest piece handed over at once.
class PieceCounter : public std::streambuf {
public:
    std::string text;
    size_t largest = 0;

protected:
    // No put area is ever set, so blocks written to the stream arrive here directly and their
    // sizes are the writer's own. Returning less than n would tell the stream that the write
    // failed.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text.append(s, size_t(n));
        largest = std::max(largest, size_t(n));
        return n;
    }
    // Single characters come this way and count as pieces of one byte.
    int overflow(int c) override {
        if (c != EOF) text += char(c), largest = std::max<size_t>(largest, 1);
        return c;
    }
};

}  // namespace

// A deep menu's text grows with the square of its depth (2,000 levels: 4 MB of indent): show and
// export hand it out a line at a time as it is made, never as one text held whole.
TEST(MenuCommand, ADeepMenuIsWrittenAsItIsMade) {
    DeskDevice phone;
    ASSERT_TRUE(phone.ready()) << phone.error();
    sim::MenuEntries deep;
    // Folders at depths 0 to 1999, each inside the one before, with the shortcut in the innermost.
    // At two blanks a level the indents add up to 2000 * 2001 = 4,002,000 bytes.
    for (int depth = 0; depth < 2000; ++depth) deep.push_back({depth, Folder, u"层", u"", u""});
    deep.push_back({2000, Shortcut, u"计算器", u"\\Windows\\calc.exe", u""});
    std::string bytes;
    size_t unfit = 0;
    ASSERT_TRUE(sim::encodeMenuFile(deep, &bytes, &unfit));
    writeAll(phone.menuHostPath(Right), bytes);
    for (const char* action : {"show", "export"}) {
        SCOPED_TRACE(action);
        PieceCounter counter;
        std::ostream out(&counter);
        std::istringstream in;
        std::ostringstream err;
        // Called directly, because menu() collects the output in a string stream and would hide
        // the size of the pieces.
        EXPECT_EQ(sim::MenuCommand::run({action, "--device", phone.folder()}, "./pomodan", in, out, err), 0);
        std::string whole = std::string(action) == "show" ? sim::showMenu(deep) : sim::writeMenuText(deep);
        EXPECT_GT(whole.size(), 4000000u);
        // A plain comparison, so that a mismatch does not print two texts of 4 MB.
        EXPECT_TRUE(counter.text == whole);
        // The deepest line has 4,000 blanks before its entry, so the bound leaves room for any
        // whole line but is far below the size of the full text.
        EXPECT_LT(counter.largest, 8192u) << "the largest piece written at once";
    }
    std::string file = phone.scratch("deep.txt");
    EXPECT_EQ(menu({"export", "--device", phone.folder(), "right", file}).status, 0);
    EXPECT_TRUE(readAll(file) == sim::writeMenuText(deep));
}

}  // namespace menu_command_test
