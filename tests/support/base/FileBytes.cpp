/*
 * Copies whole files through binary streams, so the bytes pass unchanged; a write replaces what
 * the file held before.
 */
#include "support/base/FileBytes.h"

#include <filesystem>
#include <fstream>
#include <sstream>

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
