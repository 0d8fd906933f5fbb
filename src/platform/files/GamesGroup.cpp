#include "platform/files/GamesGroup.h"

#include <unistd.h>

#include <cstdlib>

namespace tessix {

GamesGroup GamesGroup::giveUpAtStart() {
    const gid_t real = ::getgid();
    const gid_t started = ::getegid();
    // A program that cannot give the group up must not run with it.
    if (started != real && ::setegid(real) != 0) std::abort();
    return {real, started};
}

GamesGroup::Use::Use(const GamesGroup* group) : group_(group) {
    if (group_ != nullptr && group_->extra()) {
        if (::setegid(group_->started_) != 0) group_ = nullptr;  // then the access is refused
    }
}

GamesGroup::Use::~Use() {
    if (group_ != nullptr && group_->extra() && ::setegid(group_->real_) != 0) std::abort();
}

}  // namespace tessix
