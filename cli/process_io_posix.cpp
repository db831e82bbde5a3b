#include "cli/process_io.h"

#include <cstdio>

std::vector<std::string> PrepareProcess(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void PrintErrorLine(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}
