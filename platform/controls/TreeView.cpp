#include "platform/controls/TreeView.h"

#include "platform/controls/ControlWindow.h"
#include "platform/controls/TreeViewControl.h"

namespace platform {

// Every node is deleted, with its notification, before the control goes.
LRESULT CALLBACK treeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return controlWindowProcedure<TreeViewControl, &TreeViewControl::deleteAll>(window, message, wParam, lParam);
}

}  // namespace platform
