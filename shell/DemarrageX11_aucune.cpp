/*
 * Builds without XCB: ending a start-up notification does nothing.
 */
#include "DemarrageX11.h"

void FinirDemarrageX11(QWidget&, const QByteArray&) {}
