#include "look/SkinStyle.h"

#include "look/SkinFile.h"

SkinStyle::~SkinStyle() { releaseSkinObjects(*this); }
