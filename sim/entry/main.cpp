// pomodan-phone: the simulated phone. --headless runs a scenario script; otherwise the phone
// opens on the desk.
#include <iostream>
#include <string>
#include <vector>

#include "sim/CommandLine.h"
#include "sim/ScenarioRunner.h"
#if POMODAN_HAVE_SDL
#include "sim/desk/DeskWindow.h"
#endif

namespace {

int runOnDesk(const sim::CommandLine& command) {
#if POMODAN_HAVE_SDL
    sim::DeskOptions options;
    options.phone = command.run.phone;
    options.phone.demo = true;  // a new phone on the desk shows the launcher off
    options.zoom = command.zoom;
    return sim::runDesk(options);
#else
    std::cerr << "pomodan-phone: this build has no desk window (SDL2 was missing). Run a scenario instead:\n"
              << "  ./pomodan --headless --device " << command.run.phone.folder
              << " --script FILE [--log FILE]\n";
    return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    sim::CommandLine command;
    std::string error;
    if (!sim::CommandLine::parse(arguments, &command, &error)) {
        std::cerr << "pomodan-phone: " << error << "\n" << sim::CommandLine::usage();
        return 2;
    }
    if (command.help) {
        std::cout << sim::CommandLine::usage();
        return 0;
    }
    if (command.headless) return sim::ScenarioRunner::run(command.run, std::cout, std::cerr);
    return runOnDesk(command);
}
