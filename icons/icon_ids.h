// The launcher's icons, named by its resource script, by its windows (the
// splash shows the program's icon too) and by the demonstration installer,
// which carries the launcher's bolts. windres reads only the preprocessor, so
// these are macros.
#pragma once

#define IDI_LAUNCHER 100
#define IDI_COMPACT_DISC 101
#define IDI_LAUNCHER_DISC 102

// The file the build makes from bolts.txt; its folder is on the resource
// compiler's include path.
#define LAUNCHER_ICON_FILE "bolts.ico"
