#pragma once
// Where the file dialogs of the collection's transfers start: in the folder
// last used for the same kind of file and, the first time, in the user's
// Documents folder (the home folder where there is none). The folders are
// kept in Cartelle.ini in the data folder, one key per kind, so that they
// survive a restart and travel with a portable program folder; the record
// files never hold them.

#include "ui/platform/Platform.h"

#include <QString>

class QWidget;

namespace platform {

// Backups and the restores that read them share a kind: the folder a backup
// went to is where its restore looks first.
enum class FileKind {
    ExcelSheet,   // the export windows' .xls spreadsheets
    CsvExport,    // CSV files written by the collection window
    XlsxExport,   // .xlsx workbooks written by the collection window
    Import,       // the sheets read by the import
    Backup,       // backups written and read back by a restore
    InventoryPdf, // the collection's inventory printed to a PDF file
    Statistics,   // the statistics saved as a picture or a document
};

// The key of a kind in Cartelle.ini ("Backup/UltimaCartella").
QString folderKey(FileKind kind);

// The folder a dialog for this kind of file starts in: the last one used
// while it still exists, else Documents, else home.
QString startFolder(FileKind kind);
// Remembers the folder of a chosen file, or a chosen folder itself; an empty
// text (a cancelled dialog) changes nothing.
void rememberFile(FileKind kind, const QString &file);
void rememberFolder(FileKind kind, const QString &folder);

// The dialogs of the platform layer for one kind of file: each starts in
// startFolder(kind) and remembers where the user's choice lies.
QString openFile(QWidget *parent, FileKind kind, FileDialogRequest request);
QString saveFile(QWidget *parent, FileKind kind, FileDialogRequest request);
QString chooseFolder(QWidget *parent, FileKind kind, const QString &title);

} // namespace platform
