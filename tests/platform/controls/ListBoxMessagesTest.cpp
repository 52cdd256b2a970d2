// The list box's messages, as a table: each case starts from a few entries, sends messages, and
// compares the last answer, the entries and the selection afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ListBoxHost.h"

namespace list_box_messages_test {

using list_testing::ListHost;
using list_testing::TestDevice;

namespace {

// One message; `text` goes as lParam when set, else `lParam`.
struct Send {
    UINT message;
    WPARAM wParam = 0;
    const char16_t* text = nullptr;
    LPARAM lParam = 0;
};

std::string ascii(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? char(c) : '?';
    return out;
}

// The entries joined by spaces, each read back with LB_GETTEXTLEN and LB_GETTEXT.
std::string entries(HWND list) {
    std::string out;
    int count = int(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        int length = int(SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0));
        std::u16string text(size_t(length) + 1, u'#');
        EXPECT_EQ(SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data())), length);
        EXPECT_EQ(text[size_t(length)], u'\0') << "LB_GETTEXT ends the text";
        text.resize(size_t(length));
        if (!out.empty()) out += ' ';
        out += ascii(text);
    }
    return out;
}

constexpr WPARAM none = WPARAM(-1);

}  // namespace

TEST(ListBoxMessages, EachMessageAnswersAndChangesTheListAsThePhoneDoes) {
    struct Case {
        const char* name;
        DWORD style;
        std::vector<Send> sends;
        LRESULT answer;  // of the last message
        const char* entries;
        int selection;
    } cases[] = {
        // Adding and inserting.
        {"add appends and answers the index", 0, {{LB_ADDSTRING, 0, u"d"}}, 3, "b A c d", -1},
        {"add with LBS_SORT sorts without regard to case", LBS_SORT, {{LB_ADDSTRING, 0, u"B2"}}, 2, "A b B2 c", -1},
        {"insert at 0", 0, {{LB_INSERTSTRING, 0, u"z"}}, 0, "z b A c", -1},
        {"insert at -1 appends", 0, {{LB_INSERTSTRING, none, u"z"}}, 3, "b A c z", -1},
        {"insert at the count appends", 0, {{LB_INSERTSTRING, 3, u"z"}}, 3, "b A c z", -1},
        {"insert past the end fails", 0, {{LB_INSERTSTRING, 5, u"z"}}, LB_ERR, "b A c", -1},
        {"insert never sorts", LBS_SORT, {{LB_INSERTSTRING, 0, u"z"}}, 0, "z A b c", -1},
        {"insert before the selection moves it along", 0, {{LB_SETCURSEL, 1}, {LB_INSERTSTRING, 0, u"z"}}, 0,
         "z b A c", 2},
        {"insert after the selection leaves it", 0, {{LB_SETCURSEL, 1}, {LB_INSERTSTRING, 2, u"z"}}, 2, "b A z c", 1},
        // Deleting.
        {"delete answers the entries left", 0, {{LB_DELETESTRING, 0}}, 2, "A c", -1},
        {"delete of the selected entry leaves none selected", 0, {{LB_SETCURSEL, 1}, {LB_DELETESTRING, 1}}, 2, "b c",
         -1},
        {"delete before the selection moves it back", 0, {{LB_SETCURSEL, 2}, {LB_DELETESTRING, 0}}, 2, "A c", 1},
        {"delete of no entry fails", 0, {{LB_SETCURSEL, 2}, {LB_DELETESTRING, 3}}, LB_ERR, "b A c", 2},
        {"delete of -1 fails", 0, {{LB_DELETESTRING, none}}, LB_ERR, "b A c", -1},
        {"reset empties the list and the selection", 0, {{LB_SETCURSEL, 2}, {LB_RESETCONTENT}}, LB_OKAY, "", -1},
        {"count", 0, {{LB_GETCOUNT}}, 3, "b A c", -1},
        // The selection.
        {"set answers the index", 0, {{LB_SETCURSEL, 2}}, 2, "b A c", 2},
        {"get answers the selection", 0, {{LB_SETCURSEL, 1}, {LB_GETCURSEL}}, 1, "b A c", 1},
        {"get with none selected fails", 0, {{LB_GETCURSEL}}, LB_ERR, "b A c", -1},
        {"set -1 clears and answers LB_ERR", 0, {{LB_SETCURSEL, 1}, {LB_SETCURSEL, none}}, LB_ERR, "b A c", -1},
        {"set past the end fails and keeps the selection", 0, {{LB_SETCURSEL, 1}, {LB_SETCURSEL, 3}}, LB_ERR, "b A c",
         1},
        // Texts and item data.
        {"text length", 0, {{LB_GETTEXTLEN, 1}}, 1, "b A c", -1},
        {"text length of no entry fails", 0, {{LB_GETTEXTLEN, 3}}, LB_ERR, "b A c", -1},
        {"text of no entry fails", 0, {{LB_GETTEXT, 3, u"buffer"}}, LB_ERR, "b A c", -1},
        {"item data starts at zero", 0, {{LB_GETITEMDATA, 2}}, 0, "b A c", -1},
        {"item data kept", 0, {{LB_SETITEMDATA, 2, nullptr, 0x1234}, {LB_GETITEMDATA, 2}}, 0x1234, "b A c", -1},
        {"item data follows its entry", 0,
         {{LB_SETITEMDATA, 2, nullptr, 77}, {LB_INSERTSTRING, 0, u"z"}, {LB_GETITEMDATA, 3}}, 77, "z b A c", -1},
        {"item data of no entry fails", 0, {{LB_SETITEMDATA, 3, nullptr, 5}}, LB_ERR, "b A c", -1},
        {"item data read of no entry fails", 0, {{LB_GETITEMDATA, 3}}, LB_ERR, "b A c", -1},
    };
    TestDevice phone;
    for (const Case& c : cases) {
        phone.run([&] {
            ListHost host(c.style, {u"b", u"A", u"c"}, 100);
            LRESULT answer = 0;
            for (const Send& send : c.sends) {
                std::u16string buffer = send.text ? send.text : u"";
                buffer.resize(64);
                LPARAM lParam = send.text ? reinterpret_cast<LPARAM>(buffer.data()) : send.lParam;
                answer = SendMessageW(host.list, send.message, send.wParam, lParam);
            }
            EXPECT_EQ(answer, c.answer) << c.name;
            EXPECT_EQ(entries(host.list), c.entries) << c.name;
            EXPECT_EQ(host.selection(), c.selection) << c.name;
        });
    }
}

// Searching: LB_FINDSTRINGEXACT matches the whole text, LB_FINDSTRING and LB_SELECTSTRING a
// prefix, all without regard to case, from the entry after the start, wrapping round to the
// start itself; a start of -1 searches from the first entry. Only LB_SELECTSTRING selects, and a
// failed search leaves the selection alone.
TEST(ListBoxMessages, SearchesStartAfterTheStartIndexAndWrapRound) {
    //                       0        1        2       3         4
    const auto entriesList = {u"Apple", u"apricot", u"Bean", u"APPLE", u"banana"};
    struct Case {
        UINT message;
        int start;
        const char16_t* text;
        LRESULT answer;
        int selection;  // afterwards; the list starts with entry 2 selected
    } cases[] = {
        {LB_FINDSTRINGEXACT, -1, u"apple", 0, 2},     // from the first: case does not count
        {LB_FINDSTRINGEXACT, 0, u"apple", 3, 2},      // the start itself comes last
        {LB_FINDSTRINGEXACT, 3, u"apple", 0, 2},      // past the end it wraps to the first
        {LB_FINDSTRINGEXACT, 4, u"APPLE", 0, 2},      // the last as start: the first is next
        {LB_FINDSTRINGEXACT, 2, u"bean", 2, 2},       // only the start itself matches
        {LB_FINDSTRINGEXACT, -1, u"app", LB_ERR, 2},  // a prefix is not the whole text
        {LB_FINDSTRINGEXACT, 99, u"bean", 2, 2},      // a start outside the list: from the first
        {LB_FINDSTRING, -1, u"AP", 0, 2},
        {LB_FINDSTRING, 0, u"ap", 1, 2},
        {LB_SELECTSTRING, -1, u"b", 2, 2},            // from the first entry
        {LB_SELECTSTRING, 2, u"b", 4, 4},             // from the entry after the start
        {LB_SELECTSTRING, 4, u"B", 2, 2},             // wraps round past the end
        {LB_SELECTSTRING, 1, u"APR", 1, 1},           // round to the start itself
        {LB_SELECTSTRING, 0, u"ap", 1, 1},
        {LB_SELECTSTRING, 1, u"ap", 3, 3},
        {LB_SELECTSTRING, 3, u"ap", 0, 0},
        {LB_SELECTSTRING, -1, u"apples", LB_ERR, 2},  // longer than every entry
        {LB_SELECTSTRING, -1, u"x", LB_ERR, 2},       // no match keeps the selection
        {LB_SELECTSTRING, -1, u"", 0, 0},             // the empty prefix matches the next entry
    };
    TestDevice phone;
    phone.run([&] {
        ListHost host(0, entriesList, 100);
        for (const Case& c : cases) {
            SendMessageW(host.list, LB_SETCURSEL, 2, 0);
            LRESULT answer =
                SendMessageW(host.list, c.message, WPARAM(c.start), reinterpret_cast<LPARAM>(c.text));
            std::string what = std::string(c.message == LB_FINDSTRINGEXACT ? "LB_FINDSTRINGEXACT"
                                           : c.message == LB_FINDSTRING    ? "LB_FINDSTRING"
                                                                           : "LB_SELECTSTRING") +
                               " from " + std::to_string(c.start) + " for " +
                               ascii(c.text);
            EXPECT_EQ(answer, c.answer) << what;
            EXPECT_EQ(host.selection(), c.selection) << what;
        }
        // An empty list finds nothing.
        SendMessageW(host.list, LB_RESETCONTENT, 0, 0);
        EXPECT_EQ(SendMessageW(host.list, LB_SELECTSTRING, none, reinterpret_cast<LPARAM>(u"a")), LB_ERR);
        EXPECT_EQ(SendMessageW(host.list, LB_FINDSTRINGEXACT, none, reinterpret_cast<LPARAM>(u"a")), LB_ERR);
    });
}

}  // namespace list_box_messages_test
