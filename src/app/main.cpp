#include "src/app/Boot.h"
#include "src/app/LaunchOptions.h"

int main(int argc, char** argv) {
    const auto launch = lanes::parseLaunchOptions(argc, argv);
    if (launch.exitCode) {
        return *launch.exitCode;
    }
    return lanes::Boot::run(launch.options);
}
