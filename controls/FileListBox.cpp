#include "FileListBox.h"

#include "FileListBoxAccessible.h"
#include "Glyphes.h"

#include <QAccessible>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <QMap>
#include <QRegularExpression>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace {

const QSize kTailleGlyphe(16, 15);
constexpr int kRoleDossier = Qt::UserRole;
constexpr int kRoleCheminNatif = Qt::UserRole + 1;
// A file copied in or a folder unpacked changes it many times in a row: read once they are done.
constexpr int kAttenteRelectureMs = 100;

QString AvecSeparateur(QString dossier)
{
    if (!dossier.isEmpty() && !dossier.endsWith(QLatin1Char('/')))
        dossier += QLatin1Char('/');
    return dossier;
}

// A file as the list shows it and as the file system names it: a name that is not valid in the
// system's encoding (Latin-1 bytes from an old archive) is shown with those bytes replaced, as file
// managers do, and still opened by its own bytes.
struct Fichier {
    QString nom;
    QByteArray natif;
};

// Regular files and links to them; hidden entries, folders, broken links, pipes and devices stay out
// (reading a pipe or a device would hang the game or never end).
QList<Fichier> FichiersDuMotif(const QString& dossier, const QString& motif)
{
    QList<Fichier> fichiers;
    if (dossier.isEmpty())
        return fichiers;
#ifdef Q_OS_UNIX
    // Read by bytes: QDir names each entry in Unicode, and a name that does not decode cannot be
    // found again from that. The mask matches in any case, as QDir's does.
    QByteArray base = QFile::encodeName(dossier);
    if (!base.endsWith('/'))
        base += '/';
    DIR* lu = ::opendir(base.constData());
    if (lu == nullptr)
        return fichiers;
    const QRegularExpression filtre = QRegularExpression::fromWildcard(motif, Qt::CaseInsensitive);
    while (const dirent* entree = ::readdir(lu)) {
        const QByteArray natif(entree->d_name);
        if (natif.startsWith('.'))
            continue;
        const QString nom = QFile::decodeName(natif);
        struct stat etat {};
        if (filtre.match(nom).hasMatch() && ::stat((base + natif).constData(), &etat) == 0 && S_ISREG(etat.st_mode))
            fichiers.append({nom, base + natif});
    }
    ::closedir(lu);
#else
    const QDir lu(dossier, motif, QDir::NoSort, QDir::Files);
    for (const QString& nom : lu.entryList())
        // QDir lets a link to a pipe or a device through.
        if (QFileInfo(lu.filePath(nom)).isFile())
            fichiers.append({nom, QFile::encodeName(QDir::toNativeSeparators(lu.filePath(nom)))});
#endif
    return fichiers;
}

// The page keeps its colours on a selected row too.
QIcon IconePage()
{
    QIcon icone;
    for (const int echelle : {1, 2}) {  // the icon takes the one for the screen's scale
        const QPixmap page = GlypheFichier(echelle);
        icone.addPixmap(page);
        icone.addPixmap(page, QIcon::Selected);
    }
    return icone;
}

// Every row the same fixed height, whatever the font.
class DelegueLigne final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), TFileListBox::kHauteurLigne};
    }
};

}  // namespace

TFileListBox::TFileListBox(QWidget* parent)
    : QListWidget(parent)
{
    // Screen readers get entries that know when they cannot be seen.
    static const bool accessible = [] {
        QAccessible::installFactory(&TFileListBoxAccessible::Fabrique);
        return true;
    }();
    Q_UNUSED(accessible);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setIconSize(kTailleGlyphe);
    setItemDelegate(new DelegueLigne(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    connect(this, &QListWidget::itemSelectionChanged, this, &TFileListBox::SelectionChangee);
    m_surveillant = new QFileSystemWatcher(this);
    m_relecture = new QTimer(this);
    m_relecture->setSingleShot(true);
    m_relecture->setInterval(kAttenteRelectureMs);
    connect(m_surveillant, &QFileSystemWatcher::directoryChanged, m_relecture, qOverload<>(&QTimer::start));
    connect(m_relecture, &QTimer::timeout, this, &TFileListBox::Actualiser);
}

void TFileListBox::setMask(const QString& mask)
{
    const qsizetype separateur = mask.lastIndexOf(QLatin1Char('/'));
    if (separateur < 0) {
        m_dossier = QDir::currentPath();
        if (!m_dossier.endsWith(QLatin1Char('/')))
            m_dossier += QLatin1Char('/');
        m_motif = mask;
    } else {
        m_dossier = mask.left(separateur + 1);
        m_motif = mask.mid(separateur + 1);
    }
    Relire();
}

QString TFileListBox::Mask() const
{
    return m_dossier + m_motif;
}

QString TFileListBox::Directory() const
{
    return m_dossier;
}

QString TFileListBox::FileName() const
{
    const auto choisis = selectedItems();
    return choisis.isEmpty() ? QString() : choisis.first()->text();
}

void TFileListBox::Choisir(int ligne)
{
    QListWidgetItem* entree = item(ligne);
    if (entree == nullptr)
        return;
    const bool changee = ParUtilisateur([&] {
        setCurrentItem(entree);
        entree->setSelected(true);
    });
    if (!changee)
        emit clicked();  // the entry already chosen, chosen again
}

QString TFileListBox::FilePath() const
{
    const auto choisis = selectedItems();
    if (choisis.isEmpty())
        return {};
    return choisis.first()->data(kRoleDossier).toString() + choisis.first()->text();
}

QByteArray TFileListBox::NativeFilePath() const
{
    const auto choisis = selectedItems();
    return choisis.isEmpty() ? QByteArray() : choisis.first()->data(kRoleCheminNatif).toByteArray();
}

void TFileListBox::setUserDirectory(const QString& directory)
{
    m_dossierJoueur = AvecSeparateur(directory);
    Relire();
}

QString TFileListBox::UserDirectory() const
{
    return m_dossierJoueur;
}

void TFileListBox::setShowGlyphs(bool show)
{
    if (show == m_glyphes)
        return;
    m_glyphes = show;
    const QIcon icone = m_glyphes ? IconePage() : QIcon();
    for (int i = 0; i < count(); ++i)
        item(i)->setIcon(icone);
}

bool TFileListBox::ShowGlyphs() const
{
    return m_glyphes;
}

namespace {

// Names equal but for case still get one fixed order.
template <typename Nom>
void TrierPar(auto& liste, Nom nom)
{
    QCollator collation{QLocale(QLocale::French, QLocale::France)};
    collation.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(liste.begin(), liste.end(), [&](const auto& a, const auto& b) {
        const int c = collation.compare(nom(a), nom(b));
        return c != 0 ? c < 0 : nom(a) < nom(b);
    });
}

}  // namespace

QStringList TFileListBox::Trier(QStringList noms)
{
    TrierPar(noms, [](const QString& nom) -> const QString& { return nom; });
    return noms;
}

void TFileListBox::Actualiser()
{
    QListWidgetItem* courante = currentItem();
    const QString nomCourant = courante ? courante->text() : QString();
    const bool choisie = courante && courante->isSelected();
    Relire();
    if (nomCourant.isEmpty())
        return;
    const QList<QListWidgetItem*> trouvees = findItems(nomCourant, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (trouvees.isEmpty())
        return;
    setCurrentItem(trouvees.front(), choisie ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
}

void TFileListBox::Suivre()
{
    const QStringList suivis = m_surveillant->directories();
    if (!suivis.isEmpty())
        m_surveillant->removePaths(suivis);
    for (const QString& dossier : {m_dossier, m_dossierJoueur})
        if (!dossier.isEmpty() && QFileInfo(dossier).isDir())
            m_surveillant->addPath(dossier);
}

void TFileListBox::Relire()
{
    clear();
    Suivre();
    if (m_motif.isEmpty() || m_dossier.isEmpty())
        return;
    // The player's file replaces the program's one of the same name, byte for byte.
    struct Entree {
        Fichier fichier;
        QString dossier;
    };
    QMap<QByteArray, Entree> entrees;
    for (const QString& dossier : {m_dossier, m_dossierJoueur})
        for (const Fichier& fichier : FichiersDuMotif(dossier, m_motif))
            entrees.insert(fichier.natif.mid(fichier.natif.lastIndexOf('/') + 1), {fichier, dossier});
    QList<Entree> triees = entrees.values();
    TrierPar(triees, [](const Entree& entree) -> const QString& { return entree.fichier.nom; });
    const QIcon icone = m_glyphes ? IconePage() : QIcon();
    for (const Entree& entree : triees) {
        auto* ligne = new QListWidgetItem(icone, entree.fichier.nom);
        ligne->setData(kRoleDossier, entree.dossier);
        ligne->setData(kRoleCheminNatif, entree.fichier.natif);
        addItem(ligne);
    }
}

template <typename Action>
bool TFileListBox::ParUtilisateur(Action action)
{
    const bool avant = m_parUtilisateur;
    m_parUtilisateur = true;
    m_changee = false;
    action();
    m_parUtilisateur = avant;
    const bool changee = m_changee;
    // One choice per key press or click, raised once the view is done with it: End, Home and the
    // page keys select twice, and a handler that clears the selection must have the last word.
    if (changee && !selectedItems().isEmpty())
        emit clicked();
    return changee;
}

void TFileListBox::SelectionChangee()
{
    if (m_parUtilisateur)
        m_changee = true;
}

void TFileListBox::mousePressEvent(QMouseEvent* event)
{
    // A list box chooses with the left button only.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidgetItem* vise = itemAt(event->position().toPoint());
    const bool dejaChoisi = vise != nullptr && vise->isSelected();
    const bool changee = ParUtilisateur([&] { QListWidget::mousePressEvent(event); });
    // A click on the entry already chosen counts as a choice too, as in a desktop list.
    if (!changee && dejaChoisi && vise->isSelected())
        emit clicked();
}

void TFileListBox::mouseMoveEvent(QMouseEvent* event)
{
    ParUtilisateur([&] { QListWidget::mouseMoveEvent(event); });
}

void TFileListBox::keyPressEvent(QKeyEvent* event)
{
    // The keyboard browses, naming each entry to a screen reader on the way; Enter or Space chooses
    // the entry that has the focus frame, as a click would. A wrong choice would cost a whole word.
    const bool seule = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int touche = event->key();
    if (seule && (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Space)) {
        if (currentItem() != nullptr) {
            Choisir(currentRow());
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    // With nothing selected, the first arrow press goes to the entry that has the focus frame
    // instead of stepping over it.
    const bool fleche = touche == Qt::Key_Up || touche == Qt::Key_Down;
    if (fleche && seule && selectedItems().isEmpty() && currentItem() != nullptr) {
        currentItem()->setSelected(true);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}
