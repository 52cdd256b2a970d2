// Every dialog template of the program creates, with the class of each of its controls, at the
// screen densities the phone comes in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/DialogTemplate.h"
#include "resources/resource.h"
#include "tests/support/ListBoxHost.h"

namespace dialog_templates_test {

using list_testing::TestDevice;

namespace {

INT_PTR CALLBACK quietProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST(DialogTemplates, TheProgramsTemplatesAllCreate) {
    struct Case {
        int dialog;
        std::vector<int> controls;  // some of its controls, which must be there
    };
    const Case cases[] = {
        {IDD_ITEM_EDIT, {}},
        {IDD_ABOUT, {}},
        {IDD_HOTKEY, {}},
        {IDD_OPTIONS, {1111, 40259, 1045, 1041, 1046, 1042}},
        {IDD_BATCH_EDIT, {1028, 1026, 1029}},
        {IDD_BATCH_LIST, {1026}},
        {IDD_BATCH_STEP, {1014, 1013}},
    };
    for (int dpi : {96, 192}) {
        TestDevice phone(dpi);
        for (const Case& c : cases) {
            SCOPED_TRACE("dialog " + std::to_string(c.dialog) + " at " + std::to_string(dpi) + " dpi");
            HWND dialog = nullptr;
            DWORD error = 0;
            std::vector<HWND> found;
            int children = 0;
            phone.run([&] {
                HINSTANCE instance = GetModuleHandleW(nullptr);
                LPCDLGTEMPLATE dialogTemplate = findDialogTemplate(instance, c.dialog);
                if (!dialogTemplate) return;
                SetLastError(0);
                dialog = CreateDialogIndirectParamW(instance, dialogTemplate, nullptr, quietProcedure, 0);
                error = GetLastError();
                if (!dialog) return;
                for (int id : c.controls) found.push_back(GetDlgItem(dialog, id));
                for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++children;
                DestroyWindow(dialog);
            });
            ASSERT_NE(dialog, nullptr) << "error " << error;
            EXPECT_GT(children, 0);
            for (size_t i = 0; i < found.size(); ++i) EXPECT_NE(found[i], nullptr) << "control " << c.controls[i];
        }
    }
}

}  // namespace

}  // namespace dialog_templates_test
