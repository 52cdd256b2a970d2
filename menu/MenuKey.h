// Which soft key's menu: wherever a menu is chosen by number, these are the numbers, and every
// pair of per-menu values is indexed by them.
#pragma once

enum MenuKey : int {
    Right = 0,  // the right soft key, file default.menu
    Left = 1,   // the left soft key, file left.menu
};

constexpr int MenuKeyCount = 2;
constexpr int NoMenu = -1;  // what menuOf gives for no node
