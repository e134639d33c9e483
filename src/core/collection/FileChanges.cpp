#include "core/collection/FileChanges.h"

#include "core/collection/Thumbnails.h"

FileChanges &FileChanges::instance()
{
    static FileChanges changes;
    return changes;
}

void FileChanges::tell(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    Thumbnails::forget(paths);
    emit instance().changed(paths);
}
