// The phone's platform as its programs see it: one header, the phone's names and numbers.
#pragma once

#include "platform/base/Types.h"
#include "platform/base/Errors.h"
#include "platform/text/WideText.h"
#include "platform/kernel/KernelApi.h"
#include "platform/files/FileApi.h"
#include "platform/files/WideStdio.h"
#include "platform/registry/RegistryApi.h"
#include "platform/resources/ResourceApi.h"
#include "platform/windows/Messages.h"
#include "platform/windows/WindowApi.h"
#include "platform/windows/DialogApi.h"
#include "platform/gdi/GdiApi.h"
#include "platform/controls/CommCtrl.h"
#include "platform/input/InputApi.h"
#include "platform/menus/MenuApi.h"
#include "platform/shell/ShellApi.h"
