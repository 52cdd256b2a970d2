// Pomodan's compiled resources (pomo.rc), linked into the program as one read-only image.
#pragma once

#include "platform/kernel/Device.h"

platform::ResourceBlob pomoResources();
