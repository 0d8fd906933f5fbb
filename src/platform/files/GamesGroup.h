// The group a setgid game is started with (games, for the folder all the players of a machine
// share). It serves for one moment only: the opening of that folder's files at start-up. Then it
// is given up for good, real, effective and saved alike, so that nothing the player controls
// (terminfo, the sound library and its plugins, the player's own folders) ever runs in a process
// that could take it back.
#pragma once

#include <sys/types.h>

namespace tessix {

class GamesGroup {
public:
    // Notes the groups the program was started with and sets the effective group to the real
    // one; the started group stays as the saved one until takeForOpening or giveUpForGood.
    static GamesGroup atStart();

    // Whether the program was started with a group other than the player's own.
    bool extra() const { return started_ != real_; }
    gid_t real() const { return real_; }
    gid_t started() const { return started_; }

    // Makes the started group effective again, for the opening of the shared files: false when
    // the system refuses.
    bool takeForOpening() const;

    // Sets the real, effective and saved groups all to the real one, and checks that they are:
    // a program that cannot give the group up must not run on (it ends at once).
    void giveUpForGood() const;

private:
    GamesGroup(gid_t real, gid_t started) : real_(real), started_(started) {}
    gid_t real_;
    gid_t started_;
};

// The three groups of the process, as getresgid gives them.
struct ProcessGroups {
    gid_t real = 0;
    gid_t effective = 0;
    gid_t saved = 0;
};
ProcessGroups processGroups();

}  // namespace tessix
