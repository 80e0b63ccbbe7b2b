#include "ui/layout.h"

namespace launcher {

int ScaleDelta(int size, int percent) {
    return static_cast<int>(size / 100.0 * (percent - 100));
}

int CentredOrigin(int screen, int size) { return (screen - size) / 2; }

int ListItemHeight(int textHeight, std::int16_t mainWindowFont) {
    int factor = 8;
    switch (mainWindowFont) {
    case 2: factor = 10; break;
    case 3: factor = 12; break;
    case 4: factor = 18; break;
    }
    return static_cast<int>(textHeight / 8.0 * factor);
}

}  // namespace launcher
