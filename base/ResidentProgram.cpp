#include "base/ResidentProgram.h"

#include <atomic>

#include "base/DisplayScale.h"

namespace {

// The one process-wide value of the program. Worker threads read it, so it is atomic.
std::atomic<ResidentProgram*> running{nullptr};

}  // namespace

ResidentProgram::ResidentProgram(HINSTANCE instance)
    : moduleInstance(instance), displayScale(measureDisplayScale()) {}

ResidentProgram::~ResidentProgram() = default;

int ResidentProgram::scaled(int pixels) const {
    return ::scaled(displayScale, pixels);
}

ResidentProgram* residentProgram() {
    return running.load();
}

void publishResidentProgram(ResidentProgram* program) {
    running.store(program);
}

HINSTANCE programModule() {
    ResidentProgram* program = running.load();
    return program ? program->moduleInstance : nullptr;
}
