// The terminal's settings in the environment, each read in one place and checked before the
// terminal is taken over: a value that is there but wrong is refused with its name, never taken
// for the default.
//   TESSIX_MOUSE               on or off, in any case; unset or empty: as terminfo says
//   TESSIX_ESC_DELAY           milliseconds, 0 to 10000; unset or empty: 25
//   TESSIX_COLOURS             truecolor (truecolour, 24bit), 256, 16, 8 or mono, in any case
//   TESSIX_TERMINAL_BYTES_LOG  a file for the count of bytes sent, written at the end
#pragma once

#include <string>
#include <vector>

#include "platform/Environment.h"

namespace tessix {

// True for on, false for off.
Setting<bool> mouseSetting();
// In seconds.
Setting<double> escapeDelaySetting();
// The choice as ColourChoice reads it, in lower case.
Setting<std::string> colourSetting();

// The lines that say which settings are wrong; none when all are good.
std::vector<std::string> terminalSettingProblems();

// Why the file TESSIX_TERMINAL_BYTES_LOG names cannot be written, in a line; empty when none is
// named or it can be. The file is made, empty, where it did not exist: it is written at the end.
std::string bytesLogProblem();

}  // namespace tessix
