#include <iostream>

#include "app/CommandLine.h"
#include "app/ConverterApp.h"
#include "res/ProgramResources.h"

int main(int argc, char** argv) {
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv, std::cout, std::cerr)) return *answered;
    RegisterProgramResources();
    return AfxWinMain();
}
