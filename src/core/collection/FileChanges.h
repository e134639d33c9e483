#pragma once
// Whoever changes a file of the data folder behind the program's back (the
// bin renaming photos to their cards' new positions, a restore putting a
// backup's files in place) says so here, naming the files: every cache made
// of those files drops what it holds of them. A photo's thumbnail cannot be
// told from its file alone: the bin renames a neighbour's photo onto it,
// often with the same time and size.

#include <QObject>
#include <QStringList>

class FileChanges : public QObject {
    Q_OBJECT
public:
    static FileChanges &instance();
    // The files at these paths were written, renamed onto, renamed away or
    // removed: their thumbnails leave the shared cache, then the listeners
    // (the galleries' memory) are told.
    static void tell(const QStringList &paths);

signals:
    void changed(const QStringList &paths);

private:
    FileChanges() = default;
};
