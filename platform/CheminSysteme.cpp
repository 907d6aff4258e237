/*
 * Turns a Qt path into native separators and system-encoded bytes.
 */
#include "CheminSysteme.h"

#include <QDir>
#include <QFile>

std::filesystem::path CheminSysteme(const QString& chemin)
{
    return std::filesystem::path(QFile::encodeName(QDir::toNativeSeparators(chemin)).toStdString());
}
