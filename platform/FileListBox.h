#pragma once
// A file list: the names of the files of one folder that match a mask, sorted, one selectable,
// each after the ordinary-file glyph, in 16-px items.

#include <QListWidget>

class TFileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TFileListBox(QWidget* parent = nullptr);

    // A full mask: folder with its trailing separator followed by a pattern ("/opt/jeu/*.pdu"),
    // or a bare pattern ("*.pdu") for the current folder. Re-reads the folder.
    void setMask(const QString& masque);
    QString Mask() const;
    QString Directory() const;  // the folder of the mask, with its trailing separator
    QString FileName() const;   // the selected entry's file name without folder, or empty

    void setShowGlyphs(bool glyphes);
    bool ShowGlyphs() const;

signals:
    // Raised on every change of the selection, by mouse or keyboard (not when the selection is cleared).
    void OnClick();
};
