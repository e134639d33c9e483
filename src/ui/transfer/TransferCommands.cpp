#include "ui/transfer/TransferCommands.h"

#include "core/app/Messages.h"
#include "core/app/ProgramFolder.h"
#include "core/cards/CardStore.h"
#include "core/cards/Schede.h"
#include "core/transfer/Backup.h"
#include "core/transfer/CsvExport.h"
#include "core/transfer/CsvImport.h"
#include "core/transfer/XlsxExport.h"
#include "ui/platform/DialogFolders.h"
#include "ui/platform/Platform.h"
#include "ui/transfer/BackgroundReading.h"
#include "ui/transfer/TfrmImporta.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

namespace {

// A progress bar that appears only when the work lasts more than a moment,
// with a button that cancels it. It lives only as long as the work: a
// progress dialog still alive under the message that follows would show
// itself over it once its delay is up.
class Progress {
public:
    Progress(QWidget *parent, const QString &label)
        : dialog_(label, QStringLiteral("Annulla"), 0, kSteps, parent)
    {
        dialog_.setObjectName(QStringLiteral("dlgProgresso"));
        dialog_.setWindowTitle(QStringLiteral(" Vetrinora"));
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(600);
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setValue(0);
    }
    // The callback the core calls with the work done and the whole.
    std::function<bool(qint64, qint64)> callback()
    {
        return [this](qint64 done, qint64 total) {
            dialog_.setValue(total > 0 ? int(std::min(done, total) * kSteps / total) : 0);
            QCoreApplication::processEvents();
            return !dialog_.wasCanceled();
        };
    }

private:
    static constexpr int kSteps = 1000;
    QProgressDialog dialog_;
};

// Runs the work under a progress bar that is gone when it returns.
template <typename Work>
auto withProgress(QWidget *parent, const QString &label, Work work)
{
    Progress progress(parent, label);
    return work(progress.callback());
}

const RecordLayout &layoutOf(const QString &file)
{
    return file.endsWith(QLatin1String(".moc"), Qt::CaseInsensitive) ? Schede::TSchedaMOC
                                                                     : Schede::TSchedaSet;
}

const QString kZipFilter = QStringLiteral("Archivi zip (*.zip)");

} // namespace

TransferCommands::TransferCommands(QObject *parent) : QObject(parent) {}

bool TransferCommands::backup(QWidget *parent)
{
    const QDateTime when = now();
    const QString chosen = platform::chooseFolder(
        parent, platform::FileKind::Backup, QStringLiteral("Scegliere la cartella in cui salvare il backup"));
    if (chosen.isEmpty())
        return false;
    try {
        const QString label = QStringLiteral("Salvataggio del backup in corso...");
        const QString written = withProgress(parent, label, [&](const auto &progress) {
            return Transfer::writeBackup(ProgramFolder::path(), chosen, when, progress);
        });
        platform::information(parent, Messages::backupSaved(QDir::toNativeSeparators(written)));
        return true;
    } catch (const Transfer::Cancelled &) {
        platform::information(parent, Messages::backupCancelled());
    } catch (const Transfer::Error &e) {
        platform::warning(parent, e.message());
    }
    return false;
}

bool TransferCommands::restore(QWidget *parent)
{
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Scegliere il backup da ripristinare");
    request.filters = {kZipFilter};
    request.defaultExtension = QStringLiteral("zip");
    const QString chosen = platform::openFile(parent, platform::FileKind::Backup, request);
    if (chosen.isEmpty())
        return false;
    try {
        const Transfer::BackupContents contents = Transfer::inspectBackup(chosen);
        if (!platform::confirm(parent, Transfer::restoreQuestion(contents)))
            return false;
        const QString label = QStringLiteral("Ripristino in corso...");
        const QString aside = withProgress(parent, label, [&](const auto &progress) {
            return Transfer::restoreBackup(chosen, ProgramFolder::path(), now(), {}, progress);
        });
        platform::information(parent, Messages::restoreDone(QDir::toNativeSeparators(aside)));
        return true;
    } catch (const Transfer::Cancelled &) {
        platform::information(parent, Messages::restoreCancelled());
    } catch (const Transfer::Error &e) {
        platform::warning(parent, e.message());
    }
    return false;
}

namespace {
// The two spreadsheet exports: one command, two tables.
struct ExportKind {
    QString title, filter, extension;
    platform::FileKind folders; // whose last folder the dialog starts in
    QString (*one)();
    QString (*many)(const QString &count);
    QString (*cancelled)();
    qint64 (*write)(const CardStore &, const QString &, const std::optional<QList<qint64>> &,
                    const std::function<bool(qint64, qint64)> &);
};

bool exportAs(QWidget *parent, const QString &file, const std::optional<QList<qint64>> &rows,
              const ExportKind &kind)
{
    platform::FileDialogRequest request;
    request.title = kind.title;
    request.filters = {kind.filter};
    request.proposedName = QFileInfo(file).completeBaseName() + QLatin1Char('.') + kind.extension;
    request.defaultExtension = kind.extension;
    request.overwritePrompt = true;
    const QString chosen = platform::saveFile(parent, kind.folders, request);
    if (chosen.isEmpty())
        return false;
    try {
        const qint64 written =
            withProgress(parent, QStringLiteral("Esportazione in corso..."), [&](const auto &progress) {
                return kind.write(CardStore(file, layoutOf(file)), chosen, rows, progress);
            });
        platform::information(parent, written == 1 ? kind.one() : kind.many(QString::number(written)));
        return true;
    } catch (const Transfer::Cancelled &) {
        platform::information(parent, kind.cancelled());
    } catch (const Transfer::Error &e) {
        platform::warning(parent, e.message());
    }
    return false;
}
} // namespace

bool TransferCommands::exportCsv(QWidget *parent, const QString &file,
                                 const std::optional<QList<qint64>> &rows)
{
    return exportAs(parent, file, rows,
                    {QStringLiteral("Esporta le schede in un file CSV"), QStringLiteral("File CSV (*.csv)"),
                     QStringLiteral("csv"), platform::FileKind::CsvExport, &Messages::oneCardExportedToCsv,
                     &Messages::cardsExportedToCsv, &Messages::csvExportCancelled,
                     &Transfer::exportCsv});
}

bool TransferCommands::exportXlsx(QWidget *parent, const QString &file,
                                  const std::optional<QList<qint64>> &rows)
{
    return exportAs(parent, file, rows,
                    {QStringLiteral("Esporta le schede in un file Excel"),
                     QStringLiteral("Cartelle di lavoro Excel (*.xlsx)"), QStringLiteral("xlsx"),
                     platform::FileKind::XlsxExport,
                     &Messages::oneCardExportedToExcel, &Messages::cardsExportedToExcel,
                     &Messages::excelExportCancelled,
                     &Transfer::exportXlsx});
}

bool TransferCommands::importCsv(QWidget *parent, const QString &file)
{
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Importa schede da un file CSV");
    request.filters = {QStringLiteral("File CSV e fogli di calcolo (*.csv *.txt *.xls *.ods *.xlsx)"),
                       QStringLiteral("File CSV o fogli di Vetrinora (*.csv *.txt *.xls)"),
                       QStringLiteral("Fogli di calcolo ODS o Excel (*.ods *.xlsx)"),
                       QStringLiteral("Tutti i file (*)")};
    request.defaultExtension = QStringLiteral("csv");
    const QString chosen = platform::openFile(parent, platform::FileKind::Import, request);
    if (chosen.isEmpty())
        return false;
    const RecordLayout &layout = layoutOf(file);
    try {
        // The file's first rows and the catalogue's cards are read while the
        // window goes on answering; Annulla leaves everything as it was.
        std::optional<Transfer::Preview> preview;
        std::optional<Transfer::PresentCards> present;
        const bool read = readInBackground(parent, QStringLiteral("Lettura del file in corso..."),
                                           [&](Transfer::Reading &reading) {
                                               preview = Transfer::preview(chosen, 20, 0, 0, &reading);
                                               present.emplace(CardStore(file, layout), &reading);
                                           });
        if (!read)
            return false;
        TfrmImporta window(layout, *preview, file, parent, &*present,
                           [&chosen](int sheet, qint64 headingRow, Transfer::Reading &reading) {
                               return Transfer::preview(chosen, 20, sheet, headingRow, &reading);
                           });
        if (window.exec() != QDialog::Accepted)
            return false;
        const Transfer::ImportReport report =
            withProgress(parent, QStringLiteral("Importazione in corso..."), [&](const auto &progress) {
                return Transfer::importFile(chosen, window.mapping(), CardStore(file, layout), window.options(),
                                            progress);
            });
        platform::information(parent, Transfer::reportText(report));
        return true;
    } catch (const Transfer::Cancelled &) {
        platform::information(parent, Messages::importCancelled());
    } catch (const Transfer::Error &e) {
        platform::warning(parent, e.message());
    }
    return false;
}
