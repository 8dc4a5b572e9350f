// The executable's entry: hands the command line to RunProgram, which starts
// the platform and runs the viewer; the process ends inside EndProgram.
#include "viewer/program_entry.h"

#include <string>

int main(int argc, char** argv) {
    SetProcessArguments(argc, argv);
    std::string afterName = JoinArguments(argc, argv, 1);
    const int32_t showDefault = 10;
    return RunProgram(nullptr, nullptr, afterName.c_str(), showDefault);
}
