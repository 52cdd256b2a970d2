// The host core the phone's processor runs on. The phone has one processor; its threads are host
// threads, and left to the host they spread over its cores, where each hand-off from one to the
// next wakes a sleeping core (tens of microseconds on a virtual machine, against a few for a switch
// on one core). So a device keeps its threads, and the host threads that drive it, on one core.
#pragma once

namespace platform {

// The core the calling host thread runs on now, or -1 when the host does not say.
int currentHostCore();

// Keeps the calling host thread on `core` (ignored for -1). False when the host refuses, in which
// case the thread runs where the host puts it, as before.
bool keepHostThreadOn(int core);

}  // namespace platform
