// The item editor's fields hold at most what the menu file's entries may: texts handed in longer
// than that (imported captions can be) are cut to the fields, never copied past them.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/ItemEditDialog.h"

TEST(ItemEditFields, LongTextsAreCutToTheFieldsAndShortOnesKept) {
    struct Case {
        size_t caption, target, arguments;    // lengths handed in
        size_t keptCaption, keptTarget, keptArguments;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},
        {127, 259, 519, 127, 259, 519},
        {128, 260, 520, 127, 259, 519},
        {1000, 5000, 9000, 127, 259, 519},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        std::u16string caption(c.caption, u'c'), target(c.target, u't'), arguments(c.arguments, u'a');
        ItemEditDialog dialog(caption.c_str(), target.c_str(), arguments.c_str(), Shortcut, false);
        EXPECT_EQ(std::u16string(dialog.caption), caption.substr(0, c.keptCaption));
        EXPECT_EQ(std::u16string(dialog.target), target.substr(0, c.keptTarget));
        EXPECT_EQ(std::u16string(dialog.arguments), arguments.substr(0, c.keptArguments));
    }
    ItemEditDialog missing(nullptr, nullptr, nullptr, Folder, true);
    EXPECT_EQ(missing.caption[0], u'\0');
    EXPECT_EQ(missing.kind, Folder);
    EXPECT_TRUE(missing.captionOnly);
}
