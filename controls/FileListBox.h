#pragma once
// A file list: the names of the files of one folder that match a mask, sorted, one selectable,
// each after the ordinary-file glyph, in 16-px items. A second folder (the player's own) may add
// its files to the same list; where both hold a name, the second folder's file is the one listed.
// The list follows both folders: a file added, renamed or removed there shows at once.

#include <QListWidget>

class QFileSystemWatcher;
class QTimer;

class TFileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TFileListBox(QWidget* parent = nullptr);

    // A full mask: folder with its trailing separator followed by a pattern ("/opt/jeu/*.pdu"),
    // or a bare pattern ("*.pdu") for the current folder. Re-reads the folder.
    void setMask(const QString& mask);
    QString Mask() const;
    QString Directory() const;  // the folder of the mask, with its trailing separator
    QString FileName() const;   // the selected entry's file name without folder, or empty
    QString FilePath() const;   // the selected entry's full path, in the folder it was found in
    // The same path as the file system spells it, for opening the file: a name that does not decode
    // is shown with its undecodable bytes replaced, and only these bytes find it.
    QByteArray NativeFilePath() const;

    // Folder (with or without trailing separator) whose matching files join the list; empty for
    // none. Re-reads the folders.
    void setUserDirectory(const QString& directory);
    QString UserDirectory() const;

    // Reads the folders again, keeping the entry that has the focus frame and the selection where
    // their files are still listed; raises no clicked().
    void Actualiser();

    // Chooses the entry of row `ligne` as a click on it would, raising clicked() (screen readers).
    void Choisir(int ligne);

    void setShowGlyphs(bool show);  // on by default
    bool ShowGlyphs() const;

    static constexpr int kHauteurLigne = 16;

    // Sorted like a desktop file list: by the French collation, case and accents ignored first.
    static QStringList Trier(QStringList noms);

signals:
    // Raised when the player chooses an entry: a left click (also on the entry already selected),
    // Enter or Space on the entry that has the focus frame, or Choisir(). The keyboard's other keys
    // only browse, moving the selection without choosing; nor does the program's own change raise
    // it. Hides the list view's clicked(QModelIndex), which the mouse alone raises.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Relire();
    void Suivre();
    void SelectionChangee();
    template <typename Action>
    bool ParUtilisateur(Action action);

    QString m_dossier;
    QString m_dossierJoueur;
    QString m_motif;
    bool m_glyphes = true;
    bool m_parUtilisateur = false;
    bool m_changee = false;
    QFileSystemWatcher* m_surveillant = nullptr;
    QTimer* m_relecture = nullptr;  // one reading for a burst of changes
};
