#include <gtest/gtest.h>
#include "tests/support/DeviceFixture.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/Device.h"
namespace {
class Scratch : public testing_support::DeviceFixture {};
TEST_F(Scratch, Look) {
    start(u"");
    HWND editor = findWindow(u"Dialog", u"Pomodan");
    ASSERT_NE(editor, nullptr);
    HWND tree = GetDlgItem(editor, 1007);
    ASSERT_NE(tree, nullptr);
    printf("count %d visible %d %d focus %p tree %p\n", int(TreeView_GetCount(tree)), isVisible(tree), isVisible(editor), (void*)GetFocus(), (void*)tree);
    RECT r = windowRect(tree);
    printf("rect %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    { std::string e; device().screenshot("/tmp/o_shot0.png", &e); }
    InvalidateRect(tree, nullptr, TRUE);
    idle();
    auto s = device().screen();
    int n = 0;
    for (int y = 0; y < s->height(); ++y) for (int x = 0; x < s->width(); ++x) if (s->pixel(x, y) != 0xFFFFFF) ++n;
    printf("nonwhite %d\n", n);
    std::string e; device().screenshot("/tmp/o_shot.png", &e);
}
}
