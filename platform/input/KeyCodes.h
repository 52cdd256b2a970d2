// The keypad's key codes: the standard virtual keys the phone sends and the phone's own keys
// (soft keys, Talk, End, Home, Back, volume, record), with the phone's values.
#pragma once

#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_DELETE 0x2E
#define VK_LWIN 0x5B
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_MULTIPLY 0x6A
#define VK_F1 0x70
#define VK_F24 0x87

// The phone's own keys.
#define VK_TSOFT1 0x70
#define VK_TSOFT2 0x71
#define VK_TTALK 0x72
#define VK_TEND 0x73
#define VK_TVOLUMEUP 0x75
#define VK_TVOLUMEDOWN 0x76
#define VK_TSTAR 0x77
#define VK_TPOUND 0x78
#define VK_TRECORD 0x79
#define VK_THOME 0x5B
#define VK_TFLIP 0x80
#define VK_TPOWER 0x81
#define VK_TBACK 0x1B
#define VK_TACTION 0x0D
#define VK_TUP 0x26
#define VK_TDOWN 0x28
#define VK_TLEFT 0x25
#define VK_TRIGHT 0x27
