// The folder for files a program can always make again: ${XDG_CACHE_HOME:-~/.cache}/tessix.
#pragma once

#include <string>

namespace tessix {

struct CacheFolder {
    std::string path;   // empty when there is none
    std::string error;  // why there is none, in plain words
};

// Makes the folder when it is missing. XDG_CACHE_HOME counts only when it is an absolute path.
CacheFolder tessixCacheFolder();

}  // namespace tessix
