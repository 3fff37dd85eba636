// What is fixed when the program is built: the web addresses of the maker
// and the product, the help viewer and topic, and the preferred media
// player. CMake sets them (see src/res/CMakeLists.txt).
#pragma once

constexpr const char* kMakerHomePage = TONECAST_MAKER_HOME_PAGE;
constexpr const char* kMakerContactPage = TONECAST_MAKER_CONTACT_PAGE;
constexpr const char* kProductHomePage = TONECAST_PRODUCT_PAGE;
// Empty: the help opens in the desktop's default browser.
constexpr const char* kHelpViewer = TONECAST_HELP_VIEWER;
// The page the Help button opens, in the help folder beside the program.
constexpr const char* kHelpTopic = TONECAST_HELP_TOPIC;
// Below "/": the player that Play prefers when it is installed; otherwise
// the desktop's default application for WAV files plays it.
constexpr const char* kPreferredPlayer = TONECAST_PREFERRED_PLAYER;
