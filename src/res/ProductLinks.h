// Web addresses of the maker and the product, fixed when the program is
// built.
#pragma once

constexpr const char* kMakerHomePage = "https://www.quillmoor.example/";
constexpr const char* kMakerContactPage = "https://www.quillmoor.example/contact";
constexpr const char* kProductHomePage = "https://www.quillmoor.example/tonecast/";
