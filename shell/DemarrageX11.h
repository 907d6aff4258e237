#pragma once
// The freedesktop start-up notification, from the launched program's side on X11. A launcher shows
// a program as "starting" (a busy pointer, a task-bar entry) until some client says on the root
// window that the start with its id is over. Qt says it for the first window a process maps; a later
// start that only calls the running game maps none, so the game says it for that start.

#include <QByteArray>

#include <cstdint>
#include <optional>

class QWidget;

// The X server time of the player's action that made the launcher start us: the number after the
// last "_TIME" that ends the id; nothing when there is none, or zero, or too big for a time.
std::optional<std::uint32_t> HeureDuLanceur(const QByteArray& id);
// "remove: ID=<id>", the id quoted, with its quotes and backslashes escaped, where it holds any.
QByteArray MessageDeFinDeDemarrage(const QByteArray& id);
// Sends that message in the name of FENETRE, a window of ours; nothing elsewhere than X11.
void FinirDemarrageX11(QWidget& fenetre, const QByteArray& id);
