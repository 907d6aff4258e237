/*
 * Copies a dropped series file into the player's folder. The source is opened with the series
 * opener and read whole into memory within the size limit. It is then written under the first
 * NomDeCopie name that can be newly created. Any failure gives back the message to show instead of
 * a path.
 */
#include "CopieSerie.h"

#include "CheminSysteme.h"
#include "ListeMots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string>

namespace {

const QString kExtension = QStringLiteral(".pdu");
const QString kNomSansTitre = QStringLiteral("Série");
// Beyond this many names taken, something else than the player's own copies is at work.
constexpr int kEssaisMax = 1000;

}  // namespace

// Example: ".mots.txt" loses its leading dot, becomes "mots", and at try 2 gives "mots (2).pdu". A
// name of dots only, "...", strips to empty and gives "Série.pdu".
QString NomDeCopie(const QString& nomDepose, int essai)
{
    QString base = nomDepose;
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    const qsizetype point = base.lastIndexOf(u'.');
    if (point > 0)
        base.truncate(point);
    if (base.isEmpty())
        base = kNomSansTitre;
    if (essai > 1)
        base += QStringLiteral(" (%1)").arg(essai);
    return base + kExtension;
}

std::variant<QString, pendu::Texte> CopierSerie(const QString& source, const QString& dossier)
{
    const std::filesystem::path cheminSource = CheminSysteme(source);
    const std::optional<pendu::SourceSerie> lu = pendu::OuvrirSerie(cheminSource);
    if (!lu)
        return pendu::MessageOuvertureImpossible(cheminSource);
    if (lu->taille > pendu::kTailleMaxSerie)
        return pendu::MessageTropGros(cheminSource);
    // Read whole before anything is written: the file may have grown since it was opened.
    std::string contenu;
    // One byte more than the reported size, so a file that grew fills the buffer and makes the
    // loop grow it. Example: size 10 gives 11 bytes; an 11th byte read means growth.
    contenu.resize(static_cast<std::size_t>(lu->taille) + 1);
    std::size_t taille = 0;
    for (;;) {
        if (taille == contenu.size()) {
            if (contenu.size() > pendu::kTailleMaxSerie)
                return pendu::MessageTropGros(cheminSource);
            // Doubling is capped at one byte past the limit, so a file beyond it fills the buffer
            // and is turned away at the next check.
            contenu.resize(std::min(contenu.size() * 2, pendu::kTailleMaxSerie + 1));
        }
        const std::ptrdiff_t n = lu->lire(contenu.data() + taille, contenu.size() - taille);
        if (n < 0)
            return pendu::MessageOuvertureImpossible(cheminSource);
        // Zero is end of file; a negative count is a read error.
        if (n == 0)
            break;
        taille += static_cast<std::size_t>(n);
    }
    if (taille > pendu::kTailleMaxSerie)
        return pendu::MessageTropGros(cheminSource);

    const QString nomDepose = QFileInfo(source).fileName();
    for (int essai = 1; essai <= kEssaisMax; ++essai) {
        const QString cible = QDir(dossier).filePath(NomDeCopie(nomDepose, essai));
        QFile copie(cible);
        // NewOnly: created here or not at all, even if another program takes the name meanwhile.
        if (!copie.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // A dangling symlink does not exist to QFileInfo yet still holds the name, so it is
            // skipped too. Any other open failure means the folder cannot be written.
            if (QFileInfo(cible).exists() || QFileInfo(cible).isSymLink())
                continue;
            return pendu::MessageOuvertureImpossible(CheminSysteme(cible));
        }
        // The flush is part of the check, so data still buffered in QFile that fails to reach the
        // disk counts as a failed write.
        const bool ecrite = copie.write(contenu.data(), static_cast<qint64>(taille)) == static_cast<qint64>(taille)
                            && copie.flush();
        copie.close();
        // The error is checked after close as well, to catch a failure while closing.
        if (!ecrite || copie.error() != QFileDevice::NoError) {
            copie.remove();
            return pendu::MessageOuvertureImpossible(CheminSysteme(cible));
        }
        return cible;
    }
    // Every name up to kEssaisMax was taken; the message names the first one.
    return pendu::MessageOuvertureImpossible(CheminSysteme(QDir(dossier).filePath(NomDeCopie(nomDepose, 1))));
}
