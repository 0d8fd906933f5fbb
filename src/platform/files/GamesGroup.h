// The group a setgid game is started with (games, for the folder all the players of a machine
// share). It is given up at once and taken back only for the moments the program opens, locks
// and replaces the files of that folder, so that the shell, the sound file, the solver's cache
// and everything else run with the player's own groups alone.
#pragma once

#include <sys/types.h>

namespace tessix {

class GamesGroup {
public:
    // Gives up the effective group the program was started with, keeping it as the saved one.
    // Without a set-group-ID start there is nothing to give up, and nothing to take back.
    static GamesGroup giveUpAtStart();

    bool extra() const { return started_ != real_; }
    gid_t group() const { return started_; }

    // Takes the group back for its lifetime. The effective group belongs to the whole process,
    // so the few moments it is held are short system calls.
    class Use {
    public:
        explicit Use(const GamesGroup* group);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        const GamesGroup* group_;
    };

private:
    GamesGroup(gid_t real, gid_t started) : real_(real), started_(started) {}
    gid_t real_;
    gid_t started_;
};

}  // namespace tessix
