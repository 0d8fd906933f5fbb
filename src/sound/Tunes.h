// The seven stored tunes. Each plays in the background and leaves the player at tempo 120 with
// normal articulation; tunes 5 to 7 are played behind "MBMN". Tune 1, the first string the
// program plays, sets every part of the player's state.
#pragma once

#include <array>
#include <string_view>

namespace tessix {

inline constexpr std::array<std::string_view, 7> storedTunes = {
    // 1: start-up, the idle tune of play, a solved game, the end of a replay.
    "MBMNT120O3L8CEGAGEDFAGFDEDC4.",
    // 2: a top-ten table.
    "MBMNT120O2L16GGG>C8<G>C8E8.DCDEFE8DC<G8>C4",
    // 3: while a new challenge puzzle is made.
    "MBMNT120O2L16E8G>C<G8.AGE8C8DEFEDCD4E8G>C<G8.AGE8C8DFEDC4.F8A>C<A8.G>C<G8E8FEDCDEG4"
    "E8G>C<G8.AGE8C8D8EFDC<B8>C4",
    // 4: a new first place.
    "MBMNT240O2L8CEG>C4<G>C4E4C4EGE4C4.<G>CEGE4C4<G4>CDEFGFEDC4E4G4>C2.T120",
    // 5: the main menu, and its idle tune.
    "T120O2L16EFGAG8E8DEFGE8C8CDEFGAG8FEDCD8C8E8G8>C8.<AG8E8C4.",
    // 6: the main menu.
    "T150O3L16CDEC<G8>CDE8D8C8<AB>C8E8D8G8.FEC4T120",
    // 7: the main menu.
    "T120O2L16MLE8GAG8MNEDC8MLD8EFE8MNDC<B8>MLC8EGA8.MNG8FEDE8D8C8<G>C4MN",
};

}  // namespace tessix
