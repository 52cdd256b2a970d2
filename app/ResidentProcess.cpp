#include "app/ResidentProcess.h"

#include "app/AppCore.h"

ResidentProcess::ResidentProcess(HINSTANCE instance) : app_(std::make_unique<AppCore>(instance)) {
    publishResidentProgram(app_.get());
}

ResidentProcess::~ResidentProcess() {
    // Its windows may still hear from the platform while it goes: it stays reachable until gone.
    app_.reset();
    publishResidentProgram(nullptr);
}
