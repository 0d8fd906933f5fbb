// The notice that stands instead of the page while the terminal is smaller than it.
#pragma once

#include <string>
#include <vector>

namespace tessix {

// The notice for a terminal of the given size, in lines that fit it: broken between words,
// and the sizes and the parenthesis kept whole where a line can hold them. A line stays one
// column short of the width, so that writing the last row never scrolls the screen; lines
// beyond the terminal's rows are left out.
std::vector<std::string> sizeNoticeLines(int columns, int rows);

}  // namespace tessix
