/*
 * Forwards the process arguments to the library, whose result becomes the exit status.
 */
#include "tools/letterlanes-words/WordsTool.h"

int main(int argc, char** argv) {
    return lanes::WordsTool::run(argc, argv);
}
