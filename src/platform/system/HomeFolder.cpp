/*
 * Takes $HOME when it is set and not empty, else the real user's folder from the password
 * database, else "/", and adds a slash only where none ends it.
 */
#include "platform/system/HomeFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

std::string sys::HomeFolderWithSlash() {
    std::string home;
    if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0')
        home = env;
    else if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
        home = pw->pw_dir;
    else
        home.assign(1, '/');
    if (home.empty() || home.back() != '/') home.push_back('/');  // an empty pw_dir is the root
    return home;
}
