// The two ways the off-screen page is copied to the display step by step.
#pragma once

namespace tessix {

struct Io;

// The left half slides in from the left edge and the right half from the right edge.
void slideInTransition(Io& io);
// The old screen splits in the middle and its halves slide outward while the page opens.
void centreOutTransition(Io& io);

}  // namespace tessix
