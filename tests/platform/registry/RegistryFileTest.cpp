// The registry file: what is written, what reads back, what a damaged file does.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "platform/text/Utf.h"

namespace registry_file_test {

using platform::Registry;
using platform::RegistryValue;
namespace fs = std::filesystem;

namespace {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "registry-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string utf16leWithBom(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    for (char16_t c : platform::fromUtf8(utf8)) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
    return out;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Everything the file must carry: each type, default values, an empty key, awkward texts.
void fill(Registry& r) {
    const char16_t* pomo = u"Software\\pomo";
    r.setValue(HKEY_CURRENT_USER, pomo, u"Delay", RegistryValue::dword(1000));
    r.setValue(HKEY_CURRENT_USER, pomo, u"Key", RegistryValue::dword(0xC1));
    r.setValue(HKEY_CURRENT_USER, pomo, u"SkinName", RegistryValue::text(u"\\Program Files\\Pomodan\\skins\\蓝色.cfg"));
    r.setValue(HKEY_CURRENT_USER, pomo, u"Quote \"and\" \\ slash", RegistryValue::text(u"say \"hi\" \\\\ end\\"));
    r.setValue(HKEY_CURRENT_USER, u"Software\\Microsoft\\home\\keys\\113", u"", RegistryValue::text(u"菜单"));
    r.setValue(HKEY_CURRENT_USER, u"Software\\Microsoft\\home\\keys\\113", u"Open", RegistryValue::text(u""));
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 70; ++i) bytes.push_back(uint8_t(i * 37));
    r.setValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Types", u"Binary", RegistryValue::binary(bytes));
    r.setValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Types", u"Empty", RegistryValue::binary({}));
    r.setValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Types", u"Multi", RegistryValue::binary({'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}, 7));
    r.setValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Types", u"Expand", RegistryValue::text(u"%Windows%\\x", 2));
    r.setValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Types", u"None", RegistryValue::binary({1, 2}, 0));
    // Texts whose bytes "..." could not give back: no terminator, two lines, an odd byte.
    r.setValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Types", u"Unterminated", RegistryValue::binary({'a', 0, 'b', 0}, 1));
    r.setValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Types", u"Lines", RegistryValue::text(u"one\r\ntwo"));
    r.setValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Types", u"Odd", RegistryValue::binary({'a', 0, 0}, 1));
    r.setValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Types", u"ShortDword", RegistryValue::binary({1, 2}, 4));
    r.setValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Types", u"Qword", RegistryValue::binary({1, 2, 3, 4, 5, 6, 7, 8}, 0xb));
    r.setValue(HKEY_LOCAL_MACHINE, u"", u"", RegistryValue::text(u"on the hive itself"));
    HKEY empty = nullptr;
    r.createKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Empty\\Deeper", 0, &empty, nullptr);
    r.closeKey(empty);
    r.createKeyEx(HKEY_CLASSES_ROOT, u".lnk", 0, &empty, nullptr);
    r.closeKey(empty);
}

const char* const kValuePaths[][3] = {
    {"cu", "Software\\pomo", "Delay"},        {"cu", "Software\\pomo", "Key"},
    {"cu", "Software\\pomo", "SkinName"},     {"cu", "Software\\pomo", "Quote \"and\" \\ slash"},
    {"cu", "Software\\Microsoft\\home\\keys\\113", ""}, {"cu", "Software\\Microsoft\\home\\keys\\113", "Open"},
    {"lm", "SOFTWARE\\Types", "Binary"},      {"lm", "SOFTWARE\\Types", "Empty"},
    {"lm", "SOFTWARE\\Types", "Multi"},       {"lm", "SOFTWARE\\Types", "Expand"},
    {"lm", "SOFTWARE\\Types", "None"},        {"lm", "SOFTWARE\\Types", "Unterminated"},
    {"lm", "SOFTWARE\\Types", "Lines"},       {"lm", "SOFTWARE\\Types", "Odd"},
    {"lm", "SOFTWARE\\Types", "ShortDword"},  {"lm", "SOFTWARE\\Types", "Qword"},
    {"lm", "", ""},
};

void expectSameContent(const Registry& expected, const Registry& actual) {
    for (const auto& v : kValuePaths) {
        SCOPED_TRACE(std::string(v[1]) + " : " + v[2]);
        HKEY root = std::string(v[0]) == "cu" ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        auto want = expected.value(root, platform::fromUtf8(v[1]), platform::fromUtf8(v[2]));
        auto got = actual.value(root, platform::fromUtf8(v[1]), platform::fromUtf8(v[2]));
        ASSERT_TRUE(want);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->type, want->type);
        EXPECT_EQ(got->data, want->data);
    }
    EXPECT_TRUE(actual.hasKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Empty\\Deeper"));
    EXPECT_TRUE(actual.hasKey(HKEY_CLASSES_ROOT, u".lnk"));
    EXPECT_EQ(actual.exportText(), expected.exportText());
}

}  // namespace

TEST(RegistryFile, WrittenFileReadsBackTheSame) {
    TempFolder folder;
    std::string path = folder.file("registry.reg");
    Registry first;
    std::string error;
    ASSERT_TRUE(first.open(path, &error)) << error;
    fill(first);
    ASSERT_TRUE(first.save());
    Registry second;
    ASSERT_TRUE(second.open(path, &error)) << error;
    expectSameContent(first, second);
    EXPECT_EQ(readBytes(path), first.exportText());
}

TEST(RegistryFile, TheWrittenText) {
    Registry r;
    r.setValue(HKEY_LOCAL_MACHINE, u"b", u"Bytes", RegistryValue::binary(std::vector<uint8_t>(30, 0xAB)));
    r.setValue(HKEY_CURRENT_USER, u"Software\\pomo", u"Delay", RegistryValue::dword(30));
    r.setValue(HKEY_CURRENT_USER, u"Software\\pomo", u"", RegistryValue::text(u"say \"\\\" 中"));
    r.setValue(HKEY_CURRENT_USER, u"Software\\Pomo\\skins", u"Multi", RegistryValue::binary({'a', 0, 0, 0, 0, 0}, 7));
    r.setValue(HKEY_CURRENT_USER, u"Software\\apps", u"x", RegistryValue::binary({}, 0));
    r.setValue(HKEY_CURRENT_USER, u"software", u"Top", RegistryValue::text(u""));
    HKEY key = nullptr;
    r.createKeyEx(HKEY_CURRENT_USER, u"Software\\Empty", 0, &key, nullptr);
    r.closeKey(key);
    EXPECT_EQ(r.exportText(),
              "Windows Registry Editor Version 5.00\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software]\r\n"
              "\"Top\"=\"\"\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\apps]\r\n"
              "\"x\"=hex(0):\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\Empty]\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\pomo]\r\n"
              "\"Delay\"=dword:0000001e\r\n"
              "@=\"say \\\"\\\\\\\" 中\"\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\pomo\\skins]\r\n"
              "\"Multi\"=hex(7):61,00,00,00,00,00\r\n"
              "\r\n"
              "[HKEY_LOCAL_MACHINE\\b]\r\n"
              "\"Bytes\"=hex:ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,\\\r\n"
              "  ab,ab,ab,ab,ab,ab,ab,ab\r\n"
              "\r\n");
}

TEST(RegistryFile, ReadsEveryEncodingAndLineEnd) {
    Registry reference;
    fill(reference);
    std::string crlf = reference.exportText();
    std::string lf = replaceAll(crlf, "\r\n", "\n");
    ASSERT_NE(lf, crlf);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"UTF-8, CRLF", crlf},
        {"UTF-8, LF", lf},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + crlf},
        {"UTF-16LE with BOM, CRLF", utf16leWithBom(crlf)},
        {"UTF-16LE with BOM, LF", utf16leWithBom(lf)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        writeBytes(folder.file("registry.reg"), c.bytes);
        Registry r;
        std::string error;
        ASSERT_TRUE(r.open(folder.file("registry.reg"), &error)) << error;
        expectSameContent(reference, r);
    }
}

TEST(RegistryFile, ReadsWhatOtherWritersProduce) {
    // Hand-written: lower-case hive, blanks, comments, hex on continued lines, a trailing comma,
    // a key given twice, "" for the default value.
    std::string text = utf16leWithBom(
        "Windows Registry Editor Version 5.00\r\n"
        "; settings\r\n"
        "[hkey_current_user\\Software\\pomo]\r\n"
        "  \"Bin\" = hex:01, 02,\\\r\n"
        "    0a,\\\r\n"
        "    ff,\r\n"
        "\"Delay\"=DWORD:1F4\r\n"
        "\"\"=\"默认\"\r\n"
        "[HKEY_LOCAL_MACHINE\\x]\r\n"
        "[HKEY_CURRENT_USER\\software\\POMO]\r\n"
        "\"delay\"=dword:000003e8\r\n");
    TempFolder folder;
    writeBytes(folder.file("registry.reg"), text);
    Registry r;
    std::string error;
    ASSERT_TRUE(r.open(folder.file("registry.reg"), &error)) << error;
    EXPECT_EQ(r.value(HKEY_CURRENT_USER, u"Software\\pomo", u"Bin")->data, (std::vector<uint8_t>{1, 2, 10, 255}));
    EXPECT_EQ(r.value(HKEY_CURRENT_USER, u"Software\\pomo", u"Delay")->asDword(), 1000u);
    EXPECT_EQ(r.value(HKEY_CURRENT_USER, u"Software\\pomo", u"")->asText(), u"默认");
    EXPECT_TRUE(r.hasKey(HKEY_LOCAL_MACHINE, u"x"));
    EXPECT_EQ(readBytes(folder.file("registry.reg")), text) << "reading writes nothing";
}

TEST(RegistryFile, DamagedFileFailsAndIsLeftAlone) {
    const std::string head = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\pomo]\r\n";
    struct Case {
        std::string bytes;
        int line;
        const char* says;
    } cases[] = {
        {"REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\x]\r\n", 1, "Windows Registry Editor Version 5.00"},
        {"", 1, "Windows Registry Editor Version 5.00"},
        {"\xFE\xFFWindows Registry Editor Version 5.00\r\n", 1, "Windows Registry Editor Version 5.00"},
        {"Windows Registry Editor Version 5.00\r\n\r\n\"Delay\"=dword:1\r\n", 3, "outside"},
        {"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_SOMEWHERE\\x]\r\n", 3, "HKEY_SOMEWHERE"},
        {"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\x\r\n", 2, "]"},
        {"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\a\\\\b]\r\n", 2, "empty key name"},
        {"Windows Registry Editor Version 5.00\r\n[-HKEY_CURRENT_USER\\a]\r\n", 2, "deletion"},
        {head + "\"Delay\" dword:1\r\n", 4, "expected \"Name\"=value"},
        {head + "Delay=dword:1\r\n", 4, "expected \"Name\"=value"},
        {head + "\"Delay\"=\r\n", 4, "expected \"Name\"=value"},
        {head + "\"Delay=dword:1\r\n", 4, "unterminated"},
        {head + "\"Skin\"=\"a\\nb\"\r\n", 4, "escape"},
        {head + "\"Skin\"=\"abc\" tail\r\n", 4, "after the value"},
        {head + "\"Delay\"=dword:123456789\r\n", 4, "dword"},
        {head + "\"Delay\"=dword:12g4\r\n", 4, "dword"},
        {head + "\"Delay\"=dword:\r\n", 4, "dword"},
        {head + "\"Bin\"=hex:01,2x\r\n", 4, "hex"},
        {head + "\"Bin\"=hex:01,,02\r\n", 4, "hex"},
        {head + "\"Bin\"=hex:123\r\n", 4, "hex"},
        {head + "\"Bin\"=hex(7:01\r\n", 4, "hex(...)"},
        {head + "\"Bin\"=hex(q):01\r\n", 4, "hex(...)"},
        {head + "\"Bin\"=hex:01,\\\r\n  02,\\\r\n  0y\r\n", 6, "hex"},
        {head + "\"Bin\"=hex:01,\\", 4, "past the end"},
        {head + "\"Bin\"=-\r\n", 4, "deletion"},
        {head + "\"Bin\"=str:abc\r\n", 4, "expected \"Name\"=value"},
        {utf16leWithBom(head + "\"a\"=\"b\"\r\n") + "x", 5, "expected \"Name\"=value"},
        // Text the reader would have to replace with U+FFFD (and a save would then write back
        // so): a bad byte in a key name or a value, an overlong form, a surrogate, a cut-off
        // sequence; in UTF-16 an unpaired surrogate.
        {"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\po\xFFmo]\r\n", 3, "UTF-8"},
        {head + "\"Skin\"=\"\xE5\xBF\"\r\n", 4, "UTF-8"},
        {head + "\"\xC0\xAF\"=dword:1\r\n", 4, "UTF-8"},
        {head + "\"a\"=\"\xED\xA0\x80\"\r\n", 4, "UTF-8"},
        {"\xEF\xBB\xBF" + head + "\r\n\"a\"=\"b\xE5", 5, "UTF-8"},
        {utf16leWithBom(head) + std::string("\x00\xD8\x0D\x00", 4), 4, "surrogate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        TempFolder folder;
        std::string path = folder.file("registry.reg");
        writeBytes(path, c.bytes);
        Registry r;
        r.setValue(HKEY_CURRENT_USER, u"before", u"kept", RegistryValue::dword(5));
        std::string error;
        EXPECT_FALSE(r.open(path, &error));
        std::string where = path + ":" + std::to_string(c.line) + ": ";
        EXPECT_EQ(error.substr(0, where.size()), where) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The registry keeps what it had and never writes over the damaged file.
        EXPECT_EQ(r.value(HKEY_CURRENT_USER, u"before", u"kept")->asDword(), 5u);
        r.setValue(HKEY_CURRENT_USER, u"after", u"x", RegistryValue::dword(1));
        HKEY key = nullptr;
        EXPECT_EQ(r.createKeyEx(HKEY_CURRENT_USER, u"new", 0, &key, nullptr), ERROR_SUCCESS);
        r.closeKey(key);
        EXPECT_FALSE(r.save());
        EXPECT_EQ(readBytes(path), c.bytes);
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"registry.reg"});
    }
}

TEST(RegistryFile, MissingFileIsAnEmptyRegistry) {
    TempFolder folder;
    std::string path = folder.file("registry.reg");
    Registry r;
    std::string error;
    ASSERT_TRUE(r.open(path, &error)) << error;
    EXPECT_FALSE(fs::exists(path)) << "opening writes nothing";
    EXPECT_FALSE(r.hasKey(HKEY_CURRENT_USER, u"Software"));
    EXPECT_TRUE(r.save());
    EXPECT_EQ(readBytes(path), "Windows Registry Editor Version 5.00\r\n\r\n");

    // A folder that is not there is a failure to say, not a crash.
    Registry elsewhere;
    ASSERT_TRUE(elsewhere.open(folder.file("no/such/registry.reg"), &error));
    EXPECT_FALSE(elsewhere.save());
    EXPECT_NE(elsewhere.lastSaveError().find("no/such/registry.reg"), std::string::npos);
}

// A change through the calls reaches the disk at the next flush (or when the thread that made it
// asks for its next message, or at shutdown): the changes made together in one save, whichever
// key they were made under. A change from the host side is on disk at once.
TEST(RegistryFile, ChangesReachTheDiskTogetherAtTheFlush) {
    TempFolder folder;
    std::string path = folder.file("registry.reg");
    Registry r;
    std::string error;
    ASSERT_TRUE(r.open(path, &error)) << error;
    auto onDisk = [&](HKEY root, std::u16string_view keyPath, std::u16string_view name) {
        Registry check;
        std::string e;
        EXPECT_TRUE(check.open(path, &e)) << e;
        return std::make_pair(check.hasKey(root, keyPath), check.value(root, keyPath, name));
    };

    HKEY key = nullptr;
    ASSERT_EQ(r.createKeyEx(HKEY_CURRENT_USER, u"\\software\\pomo", 0, &key, nullptr), ERROR_SUCCESS);
    DWORD delay = 1000;
    ASSERT_EQ(r.setValueEx(key, u"Delay", REG_DWORD, reinterpret_cast<BYTE*>(&delay), 4), ERROR_SUCCESS);
    HKEY other = nullptr;
    ASSERT_EQ(r.createKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Other", 0, &other, nullptr), ERROR_SUCCESS);
    EXPECT_FALSE(onDisk(HKEY_CURRENT_USER, u"software\\pomo", u"").first) << "nothing before the flush";
    EXPECT_EQ(r.saveCount(), 0u);
    EXPECT_EQ(r.flushKey(key), ERROR_SUCCESS);
    EXPECT_EQ(onDisk(HKEY_CURRENT_USER, u"software\\pomo", u"Delay").second->asDword(), 1000u);
    EXPECT_TRUE(onDisk(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Other", u"").first) << "the other key's change too";
    EXPECT_EQ(r.saveCount(), 1u) << "one replacement of the file for all of them";
    EXPECT_EQ(r.flushKey(key), ERROR_SUCCESS);
    EXPECT_EQ(r.saveCount(), 1u) << "nothing new, nothing written";

    ASSERT_EQ(r.deleteValue(key, u"delay"), ERROR_SUCCESS);
    r.saveChanges();  // what a thread's next GetMessage does
    EXPECT_FALSE(onDisk(HKEY_CURRENT_USER, u"software\\pomo", u"Delay").second);
    r.closeKey(key);
    r.closeKey(other);
    ASSERT_EQ(r.deleteKey(HKEY_CURRENT_USER, u"software"), ERROR_SUCCESS);
    EXPECT_TRUE(r.save());
    EXPECT_FALSE(onDisk(HKEY_CURRENT_USER, u"software", u"").first);
    r.setValue(HKEY_LOCAL_MACHINE, u"x", u"y", RegistryValue::text(u"z"));
    EXPECT_EQ(onDisk(HKEY_LOCAL_MACHINE, u"x", u"y").second->asText(), u"z") << "from the host side at once";
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"registry.reg"}) << "no temporary file is left";
}

TEST(RegistryFile, AFailedWriteKeepsTheOldFile) {
    TempFolder folder;
    std::string path = folder.file("registry.reg");
    Registry r;
    std::string error;
    ASSERT_TRUE(r.open(path, &error)) << error;
    r.setValue(HKEY_CURRENT_USER, u"Software\\pomo", u"Delay", RegistryValue::dword(500));
    const std::string before = readBytes(path);
    ASSERT_NE(before.find("Delay"), std::string::npos);

    // Files may grow to only a few bytes: the new file cannot be written completely.
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit old = {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    r.setValue(HKEY_CURRENT_USER, u"Software\\pomo", u"SkinName", RegistryValue::text(u"a long enough name"));
    bool saved = r.save();
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(saved);
    EXPECT_FALSE(r.lastSaveError().empty());
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"registry.reg"}) << "the temporary file is removed";

    // The change is still held, and the next save writes it.
    EXPECT_TRUE(r.save()) << r.lastSaveError();
    Registry check;
    ASSERT_TRUE(check.open(path, &error)) << error;
    EXPECT_EQ(check.value(HKEY_CURRENT_USER, u"Software\\pomo", u"SkinName")->asText(), u"a long enough name");
}

TEST(RegistryFile, TheFileIsReplacedNotRewritten) {
    TempFolder folder;
    std::string path = folder.file("registry.reg");
    Registry r;
    std::string error;
    ASSERT_TRUE(r.open(path, &error)) << error;
    r.setValue(HKEY_CURRENT_USER, u"a", u"b", RegistryValue::dword(1));
    // A reader holding the old file keeps seeing the old bytes: the new ones went to a new file
    // that was renamed over it.
    std::ifstream held(path, std::ios::binary);
    struct stat first = {}, second = {};
    ::stat(path.c_str(), &first);
    r.setValue(HKEY_CURRENT_USER, u"a", u"c", RegistryValue::dword(2));
    ::stat(path.c_str(), &second);
    EXPECT_NE(first.st_ino, second.st_ino);
    std::string old((std::istreambuf_iterator<char>(held)), std::istreambuf_iterator<char>());
    EXPECT_EQ(old.find("\"c\""), std::string::npos);
    EXPECT_NE(readBytes(path).find("\"c\"=dword:00000002"), std::string::npos);

    // When the rename cannot happen (a folder is in the way) no temporary file stays behind.
    std::string blocked = folder.file("blocked.reg");
    Registry b;
    ASSERT_TRUE(b.open(blocked, &error)) << error;  // not there yet
    fs::create_directory(blocked);
    writeBytes(blocked + "/inside", "x");
    b.setValue(HKEY_CURRENT_USER, u"a", u"b", RegistryValue::dword(1));
    EXPECT_FALSE(b.save());
    EXPECT_NE(b.lastSaveError().find("blocked.reg"), std::string::npos) << b.lastSaveError();
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"blocked.reg", "registry.reg"}));
    EXPECT_EQ(readBytes(blocked + "/inside"), "x");
}

}  // namespace registry_file_test
