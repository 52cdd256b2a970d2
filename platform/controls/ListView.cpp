#include "platform/controls/ListView.h"

#include "platform/controls/ControlWindow.h"
#include "platform/controls/ListViewControl.h"

namespace platform {

// Every row is deleted, with its notification, before the control goes.
LRESULT CALLBACK listViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return controlWindowProcedure<ListViewControl, &ListViewControl::deleteAllItems>(window, message, wParam, lParam);
}

}  // namespace platform
