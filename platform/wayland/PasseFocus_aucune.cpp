#include "PasseFocus.h"

// Built without Wayland: windows take the focus as the desktop lets them.

bool PasseFocus::Passer(QWindow&, QWindow&)
{
    return false;
}
