// Whether an X server answers on a display name such as ":0", "unix:1.0" or "host:10.0", tried
// before SDL starts: SDL would rather fall back to a driver that draws nowhere (and a failed start
// of its own leaves some of what it set up behind).
#pragma once

#include <string>

namespace sim {

// True when a connection to the display's server can be opened (its socket for a local display,
// its TCP port for a remote one, within a few seconds).
bool xServerAnswers(const std::string& display);

}  // namespace sim
