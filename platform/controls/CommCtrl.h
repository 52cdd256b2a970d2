// The common controls: class names, messages and notifications
#pragma once

#include "platform/base/Types.h"
