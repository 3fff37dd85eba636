// tonecast-driver: runs tonecast headless from a script of user steps.
//   tonecast-driver SCRIPT     (or "-" for standard input)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/ConverterApp.h"
#include "driver/Driver.h"
#include "res/ProgramResources.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SCRIPT   (\"-\" reads the script from standard input)\n", argv[0]);
        return 2;
    }
    std::stringstream source;
    if (std::string(argv[1]) == "-") {
        source << std::cin.rdbuf();
    } else {
        std::ifstream file(argv[1]);
        if (!file) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
            return 2;
        }
        source << file.rdbuf();
    }

    std::vector<ScriptStep> steps;
    std::string error;
    if (!ParseScript(source.str(), steps, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 2;
    }

    // The driver always runs the program without a screen.
    setenv("TONECAST_DISPLAY", "headless", 1);
    // The program takes its name, and so its settings file, from its
    // executable; the driver runs it under the program's own name.
    theApp.m_pszAppName = "tonecast";
    RegisterProgramResources();
    Driver driver(std::move(steps));
    driver.Start();
    AfxWinMain();
    return driver.Finish();
}
