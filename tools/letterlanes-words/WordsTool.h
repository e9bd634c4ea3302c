#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lanes {

// The maintainer's tool for the word database, as a library so that tests run its commands:
//   build SOURCES OUT.db        sources -> a prepared, indexed and checked database
//   prepare DB                  the preparation routines on an existing database
//   check MIN MAX [--simple]    the letter rules of a completion-rate band, as the debug command logs them
//   try CATEGORY ANSWER         whether an answer is accepted, and in which form
//   stats                       row counts and playable categories per start letter and league band
// check, try and stats read `--db PATH` (default: the packaged words.db).
class WordsTool {
public:
    // Runs the command line `arguments` (without the program name); returns the exit status:
    // 0 on success, 1 when the command failed or the answer was rejected, other values for usage errors.
    static int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
    // The same for main()'s arguments.
    static int run(int argc, char** argv);
};

} // namespace lanes
