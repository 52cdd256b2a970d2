#include "menu/ToolCode.h"

#include "menu/MenuItem.h"
#include "resources/resource.h"

const ToolRow toolTable[ToolTableSize] = {
    {0, 0},
    {IDS_TOOL_POWER_OFF, 5},   // "关机"
    {IDS_TOOL_RESTART, 6},     // "重启"
    {IDS_TOOL_NEW_SMS, 0},     // "新建短信"
    {IDS_TOOL_BACKLIGHT, 8},   // "切换背光"
    {IDS_TOOL_COPY, 9},        // "复制"
    {IDS_TOOL_PASTE, 10},      // "粘贴"
    {IDS_TOOL_SHIFT, 10},      // "Shift"
};

const ToolRow& toolRow(uint32_t code) {
    return code < ToolTableSize ? toolTable[code] : toolTable[0];
}

uint32_t toolCodeOf(const MenuItem& item) {
    if (item.kind != Shortcut) return 0;
    const WCHAR* target = item.target.c_str();
    if (target[0] != u'|') return 0;
    return uint32_t(target[1]);
}
