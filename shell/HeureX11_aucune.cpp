/*
 * Builds without XCB: bringing Qt's X11 time forward does nothing.
 */
#include "HeureX11.h"

void RafraichirHeureX11(QWidget&, std::optional<std::uint32_t>) {}
