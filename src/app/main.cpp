#include "src/app/Boot.h"
#include "src/app/LaunchOptions.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    const auto launch = lanes::parseLaunchOptions(argc, argv);
    if (launch.exitCode) {
        return *launch.exitCode;
    }
    try {
        return lanes::Boot::run(launch.options);
    } catch (const std::exception& failure) {
        // Start-up failures (a missing font, a malformed scene-data file) name the file and the problem.
        std::fprintf(stderr, "letterlanes: %s\n", failure.what());
        return 1;
    }
}
