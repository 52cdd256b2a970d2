// The screen's density relative to 96 dots per inch. Every length the program gives in pixels at
// 96 dpi is multiplied by it and truncated toward zero.
#pragma once

// LOGPIXELSX of the screen times the double nearest to 1/96 (a multiplication, not a division).
double measureDisplayScale();

// A length at 96 dpi in pixels of a screen of that density.
int scaled(double scale, int pixels);
