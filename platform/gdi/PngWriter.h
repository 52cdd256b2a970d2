// Screenshots: a surface written as an 8-bit RGB PNG through libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/Surface.h"

namespace platform {

// False when the surface is empty or the file cannot be written; a failed write leaves no file.
bool writePng(const Surface& surface, const std::string& hostPath);
// The same PNG in memory; empty on failure.
std::vector<uint8_t> encodePng(const Surface& surface);

}  // namespace platform
