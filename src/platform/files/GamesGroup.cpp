#include "platform/files/GamesGroup.h"

#include <unistd.h>

#include <cstdlib>

namespace tessix {

ProcessGroups processGroups() {
    ProcessGroups groups;
    if (::getresgid(&groups.real, &groups.effective, &groups.saved) != 0) std::abort();
    return groups;
}

GamesGroup GamesGroup::atStart() {
    const ProcessGroups groups = processGroups();
    // Until the folder is known, the program runs with the player's group alone.
    if (groups.effective != groups.real && ::setegid(groups.real) != 0) std::abort();
    return {groups.real, groups.effective};
}

bool GamesGroup::takeForOpening() const {
    return !extra() || ::setegid(started_) == 0;
}

void GamesGroup::giveUpForGood() const {
    // The saved group is what a later setegid could take back: it goes too.
    if (::setresgid(real_, real_, real_) != 0) std::abort();
    const ProcessGroups now = processGroups();
    if (now.real != real_ || now.effective != real_ || now.saved != real_) std::abort();
}

}  // namespace tessix
