#include "ui/platform/DialogFolders.h"

#include "core/app/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {

QString foldersFile() { return ProgramFolder::file(QStringLiteral("Cartelle.ini")); }

bool usable(const QString &folder)
{
    return !folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir();
}

void remember(FileKind kind, const QString &folder)
{
    QSettings settings(foldersFile(), QSettings::IniFormat);
    settings.setValue(folderKey(kind), QDir::cleanPath(folder));
}

} // namespace

QString folderKey(FileKind kind)
{
    const auto section = [kind] {
        switch (kind) {
        case FileKind::ExcelSheet: return QStringLiteral("Excel");
        case FileKind::CsvExport: return QStringLiteral("CSV");
        case FileKind::XlsxExport: return QStringLiteral("Xlsx");
        case FileKind::Import: return QStringLiteral("Importazione");
        case FileKind::Backup: return QStringLiteral("Backup");
        case FileKind::InventoryPdf: return QStringLiteral("Inventario");
        case FileKind::Statistics: return QStringLiteral("Statistiche");
        }
        return QStringLiteral("Altro");
    };
    return section() + QStringLiteral("/UltimaCartella");
}

QString startFolder(FileKind kind)
{
    const QString last = QSettings(foldersFile(), QSettings::IniFormat).value(folderKey(kind)).toString();
    if (usable(last))
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (usable(documents))
        return documents;
    return QDir::homePath();
}

void rememberFile(FileKind kind, const QString &file)
{
    if (!file.isEmpty())
        remember(kind, QFileInfo(file).absolutePath());
}

void rememberFolder(FileKind kind, const QString &folder)
{
    if (!folder.isEmpty())
        remember(kind, QFileInfo(folder).absoluteFilePath());
}

QString openFile(QWidget *parent, FileKind kind, FileDialogRequest request)
{
    request.startFolder = startFolder(kind);
    const QString chosen = services().openFile(parent, request);
    rememberFile(kind, chosen);
    return chosen;
}

QString saveFile(QWidget *parent, FileKind kind, FileDialogRequest request)
{
    request.startFolder = startFolder(kind);
    const QString chosen = services().saveFile(parent, request);
    rememberFile(kind, chosen);
    return chosen;
}

QString chooseFolder(QWidget *parent, FileKind kind, const QString &title)
{
    const QString chosen = services().chooseFolder(parent, title, startFolder(kind));
    rememberFolder(kind, chosen);
    return chosen;
}

} // namespace platform
