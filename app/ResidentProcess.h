// The life of the resident process's state. The first start makes the application object and
// publishes it as the running program for the whole life of the process; when the process ends
// the object goes and nothing of this run carries into the next. A second start, which only
// forwards its request, makes none and writes nothing of the first start's.
#pragma once

#include <memory>

#include "platform/windows.h"

class AppCore;

// Held by the entry for the whole life of the first process.
class ResidentProcess {
public:
    explicit ResidentProcess(HINSTANCE instance);
    ~ResidentProcess();
    ResidentProcess(const ResidentProcess&) = delete;
    ResidentProcess& operator=(const ResidentProcess&) = delete;

    AppCore& app() { return *app_; }

private:
    std::unique_ptr<AppCore> app_;
};
