// The backup, restore, CSV export and import commands as the collection
// window runs them: the file dialogs and messages through the platform layer,
// the import preview with its field boxes and marked cells.

#include "TestSupport.h"

#include "core/cards/CardStore.h"
#include "core/cards/Schede.h"
#include "core/transfer/Backup.h"
#include "core/transfer/Transfer.h"
#include "ui/transfer/TfrmImporta.h"
#include "ui/transfer/TransferCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using platform::Button;
using platform::MessageKind;

namespace {
const QDateTime kWhen(QDate(2026, 12, 10), QTime(16, 30, 5));

QString fixture(const char *name) { return QStringLiteral(VETRINORA_SOURCE_DIR "/tests/data/") + QLatin1String(name); }

// The files this process holds open.
QStringList openFiles()
{
    QStringList files;
    QDirIterator fds(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    while (fds.hasNext())
        files << QFileInfo(fds.next()).symLinkTarget();
    return files;
}

// The header texts of a grid's columns.
QStringList columnTitles(const QTableWidget *grid)
{
    QStringList titles;
    for (int col = 0; col < grid->columnCount(); ++col)
        titles << grid->horizontalHeaderItem(col)->text();
    return titles;
}
} // namespace

class TestTransfer : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<ScriptedServices> services;
    std::unique_ptr<QTemporaryDir> elsewhere;
    std::unique_ptr<TransferCommands> commands;

    QString catalogue() const { return folder->file(QStringLiteral("Catalogo_BLOKKO.pro")); }

private slots:
    void init()
    {
        folder = std::make_unique<TestProgramFolder>();
        services = std::make_unique<ScriptedServices>();
        elsewhere = std::make_unique<QTemporaryDir>();
        commands = std::make_unique<TransferCommands>();
        commands->now = [] { return kWhen; };
        folder->installShippedCredentials();
        folder->writeCards(QStringLiteral("Catalogo_BLOKKO.pro"), Schede::TSchedaSet,
                           {{{"NomeSet", "Faro"}, {"Valore", "3,00"}, {"InVendita", "No"}},
                            {{"NomeSet", "Porto"}, {"Valore", "5,00"}, {"InVendita", QString::fromUtf8("Sì")}}});
    }
    void cleanup()
    {
        commands.reset();
        services.reset();
        elsewhere.reset();
        folder.reset();
    }

    void backupGoesToTheChosenFolderUnderItsDatedName()
    {
        services->chosenFiles.enqueue(elsewhere->path());
        QVERIFY(commands->backup(nullptr));
        QCOMPARE(services->fileDialogs.size(), 1);
        QVERIFY(services->fileDialogs[0].folder);
        QCOMPARE(services->fileDialogs[0].request.title, QStringLiteral("Scegliere la cartella in cui salvare il backup"));
        const QString zip = elsewhere->filePath(QStringLiteral("Vetrinora-backup-2026-12-10-163005.zip"));
        QVERIFY(QFileInfo::exists(zip));
        QCOMPARE(QDir(elsewhere->path()).entryList(QDir::Files), QStringList{QFileInfo(zip).fileName()});
        QCOMPARE(services->messages.size(), 1);
        QCOMPARE(services->messages[0].kind, MessageKind::Information);
        QCOMPARE(services->messages[0].text,
                 QString::fromUtf8("Il backup è stato salvato e controllato con successo nel file:\r\n\r\n") + zip);
    }

    // A folder that cannot take the file: a warning, and nothing written.
    void backupIntoAFolderThatIsGoneWarns()
    {
        services->chosenFiles.enqueue(elsewhere->filePath(QStringLiteral("sparita")));
        QVERIFY(!commands->backup(nullptr));
        QCOMPARE(services->texts(), QStringList{Transfer::backupWriteMessage()});
        QCOMPARE(services->messages[0].kind, MessageKind::Warning);
        QCOMPARE(QDir(elsewhere->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void backupCancelledInTheDialogWritesNothing()
    {
        QVERIFY(!commands->backup(nullptr));
        QVERIFY(services->messages.isEmpty());
        QCOMPARE(QDir(elsewhere->path()).entryList(QDir::Files), QStringList());
    }

    void restoreAsksWithTheContentsAndOnlyYesReplaces()
    {
        services->chosenFiles.enqueue(elsewhere->path());
        QVERIFY(commands->backup(nullptr));
        const QString zip = elsewhere->filePath(QStringLiteral("Vetrinora-backup-2026-12-10-163005.zip"));
        const QByteArray saved = folder->read(QStringLiteral("Catalogo_BLOKKO.pro"));
        folder->writeCards(QStringLiteral("Catalogo_BLOKKO.pro"), Schede::TSchedaSet, 4, {});
        const QByteArray changed = folder->read(QStringLiteral("Catalogo_BLOKKO.pro"));
        services->clear();

        services->chosenFiles.enqueue(zip);
        services->answers.enqueue(Button::No);
        QVERIFY(!commands->restore(nullptr));
        QCOMPARE(services->messages.size(), 1);
        QCOMPARE(services->messages[0].kind, MessageKind::Confirmation);
        QVERIFY(services->messages[0].text.startsWith(
            QString::fromUtf8("Il backup scelto è stato creato il 10/12/2026 alle 16:30 e contiene:\r\n"
                              "- Catalogo BLOKKO: 2 schede\r\n- 0 foto e 0 allegati\r\n\r\n")));
        QCOMPARE(folder->read(QStringLiteral("Catalogo_BLOKKO.pro")), changed);

        services->clear();
        services->chosenFiles.enqueue(zip);
        services->answers.enqueue(Button::Yes);
        QVERIFY(commands->restore(nullptr));
        QCOMPARE(folder->read(QStringLiteral("Catalogo_BLOKKO.pro")), saved);
        QCOMPARE(folder->read(QStringLiteral("Prima-del-ripristino-2026-12-10-163005/Catalogo_BLOKKO.pro")), changed);
        QCOMPARE(services->messages.last().kind, MessageKind::Information);
        QCOMPARE(services->messages.last().text,
                 QString::fromUtf8("Il ripristino è stato completato con successo.\r\n\r\nI dati presenti "
                                   "prima del ripristino sono stati conservati nella cartella:\r\n")
                     + QDir(folder->path()).filePath(QStringLiteral("Prima-del-ripristino-2026-12-10-163005")));
    }

    void restoreOfAFileThatIsNoBackupWarns()
    {
        folder->write(QStringLiteral("finto.zip"), "niente");
        services->chosenFiles.enqueue(folder->file(QStringLiteral("finto.zip")));
        const QByteArray before = folder->read(QStringLiteral("Catalogo_BLOKKO.pro"));
        QVERIFY(!commands->restore(nullptr));
        QCOMPARE(services->messages.size(), 1);
        QCOMPARE(services->messages[0].kind, MessageKind::Warning);
        QCOMPARE(services->messages[0].text,
                 QString::fromUtf8("Attenzione: il file scelto non è un archivio zip leggibile oppure è "
                                   "danneggiato. I dati attuali non sono stati modificati."));
        QCOMPARE(folder->read(QStringLiteral("Catalogo_BLOKKO.pro")), before);
    }

    // The progress dialog is gone by the time the result is told: alive under
    // the message, it would show itself over it once its delay was up.
    void theResultMessageFindsNoProgressDialog_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *command : {"backup", "restore", "exportCsv", "exportXlsx", "import"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }
    void theResultMessageFindsNoProgressDialog()
    {
        QFETCH(QString, command);
        if (command == QLatin1String("restore")) {
            services->chosenFiles.enqueue(elsewhere->path());
            QVERIFY(commands->backup(nullptr));
            services->clear();
            services->chosenFiles.enqueue(
                elsewhere->filePath(QStringLiteral("Vetrinora-backup-2026-12-10-163005.zip")));
            services->answers.enqueue(Button::Yes);
        } else if (command == QLatin1String("backup")) {
            services->chosenFiles.enqueue(elsewhere->path());
        } else if (command == QLatin1String("import")) {
            const QString csv = elsewhere->filePath(QStringLiteral("entrata.csv"));
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Nome set;In vendita\r\nMolo;si\r\n");
            f.close();
            services->chosenFiles.enqueue(csv);
        } else {
            services->chosenFiles.enqueue(elsewhere->filePath(QStringLiteral("uscita")));
        }
        QStringList progressAtMessage;
        services->onMessage = [&](const ScriptedServices::Message &message) {
            if (message.kind == MessageKind::Confirmation)
                return;
            for (QWidget *w : QApplication::allWidgets())
                if (qobject_cast<QProgressDialog *>(w))
                    progressAtMessage << w->objectName();
        };
        bool ok = false;
        if (command == QLatin1String("backup"))
            ok = commands->backup(nullptr);
        else if (command == QLatin1String("restore"))
            ok = commands->restore(nullptr);
        else if (command == QLatin1String("exportCsv"))
            ok = commands->exportCsv(nullptr, catalogue(), std::nullopt);
        else if (command == QLatin1String("exportXlsx"))
            ok = commands->exportXlsx(nullptr, catalogue(), std::nullopt);
        else
            QVERIFY(withModal([&] { ok = commands->importCsv(nullptr, catalogue()); }, [](QWidget *w) {
                w->findChild<QPushButton *>(QStringLiteral("btnImporta"))->click();
            }));
        QVERIFY(ok);
        QCOMPARE(services->messages.last().kind, MessageKind::Information);
        QCOMPARE(progressAtMessage, QStringList());
    }

    void exportWritesTheChosenFile_data()
    {
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("lines");
        QTest::newRow("all") << false << QString::fromUtf8("Sono state esportate 2 schede nel file CSV.") << 3;
        QTest::newRow("filtered") << true << QString::fromUtf8("È stata esportata 1 scheda nel file CSV.") << 2;
    }
    void exportWritesTheChosenFile()
    {
        QFETCH(bool, filtered);
        const QString out = elsewhere->filePath(QStringLiteral("uscita.csv"));
        services->chosenFiles.enqueue(out);
        QVERIFY(commands->exportCsv(nullptr, catalogue(),
                                    filtered ? std::optional<QList<qint64>>(QList<qint64>{1}) : std::nullopt));
        QCOMPARE(services->fileDialogs[0].request.proposedName, QStringLiteral("Catalogo_BLOKKO.csv"));
        QTEST(services->messages.last().text, "message");
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTEST(int(f.readAll().count("\r\n")), "lines");
    }

    void importShowsThePreviewAndReports()
    {
        const QString csv = elsewhere->filePath(QStringLiteral("entrata.csv"));
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Nome set;Prezzo;In vendita;Altro\r\n" + QByteArray(55, 'n') + ";12,5;si;x\r\nMo\xC5\x82o;1,5 circa;no;y\r\n");
        }
        services->chosenFiles.enqueue(csv);
        const QString archive = folder->file(QStringLiteral("Nuovo.moc"));
        Q_UNUSED(archive);
        bool ok = false;
        QVERIFY(withModal([&] { ok = commands->importCsv(nullptr, catalogue()); },
                          [&](QWidget *w) {
                              auto *window = qobject_cast<TfrmImporta *>(w);
                              QVERIFY(window);
                              QCOMPARE(window->objectName(), QStringLiteral("frmImporta"));
                              auto *grid = window->findChild<QTableWidget *>(QStringLiteral("grdAnteprima"));
                              QCOMPARE(grid->rowCount(), 3);
                              QCOMPARE(grid->item(2, 0)->text(), QString::fromUtf8("Moło"));
                              // Entering the preview frames only a selected cell.
                              QVERIFY(QTest::qWaitForWindowActive(window));
                              grid->setFocus(Qt::TabFocusReason);
                              QVERIFY(grid->hasFocus());
                              QVERIFY(highlightIsSelection(grid));
                              QTest::keyClick(grid, Qt::Key_Down);
                              QVERIFY(grid->selectionModel()->hasSelection());
                              QVERIFY(highlightIsSelection(grid));
                              grid->clearSelection();
                              QVERIFY(highlightIsSelection(grid));
                              // Proposed: "Nome set" and "In vendita"; "Prezzo" names no field.
                              auto *price = window->findChild<QComboBox *>(QStringLiteral("cmbCampo1"));
                              QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("cmbCampo0"))->currentText(),
                                       QStringLiteral("Nome set"));
                              QCOMPARE(price->currentText(), QStringLiteral("(non importare)"));
                              QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("cmbCampo2"))->currentText(),
                                       QStringLiteral("In vendita"));
                              QCOMPARE(grid->item(1, 0)->background().color(), TfrmImporta::cutColour());
                              QCOMPARE(grid->item(2, 0)->background().style(), Qt::NoBrush);
                              QCOMPARE(grid->item(2, 0)->toolTip(),
                                       QString::fromUtf8("Caratteri che saranno sostituiti: ł → l"));
                              QCOMPARE(grid->item(2, 1)->background().style(), Qt::NoBrush);
                              // The user maps "Prezzo" to the value: "1,5 circa" is marked.
                              price->setCurrentIndex(price->findText(QStringLiteral("Valore")));
                              QCOMPARE(grid->item(2, 1)->background().color(), TfrmImporta::unreadableColour());
                              QCOMPARE(grid->item(1, 1)->background().style(), Qt::NoBrush);
                              window->findChild<QPushButton *>(QStringLiteral("btnImporta"))->click();
                          }));
        QVERIFY(ok);
        QCOMPARE(services->messages.size(), 1);
        QCOMPARE(services->messages[0].kind, MessageKind::Information);
        QCOMPARE(services->messages[0].text,
                 QString::fromUtf8("Sono state importate 2 schede.\r\n\r\nCelle troncate alla lunghezza "
                                   "massima del campo: 1.\r\n- riga 2, Nome set: ")
                     + QString(55, 'n')
                     + QString::fromUtf8("\r\n\r\nValori non riconosciuti (registrati come \"0,00\" o "
                                         "\"No\"): 1.\r\n- riga 3, Prezzo: 1,5 circa\r\n\r\nCaratteri che il "
                                         "catalogo non può contenere, registrati come indicato: 1.\r\n"
                                         "- riga 3, Nome set: ł → l"));
        const CardStore store(catalogue(), Schede::TSchedaSet);
        QCOMPARE(store.count(), 4);
        QCOMPARE(store.read(2).text("Valore"), QStringLiteral("12,50"));
        QCOMPARE(store.read(2).text("InVendita"), QString::fromUtf8("Sì"));
        QCOMPARE(store.read(3).text("Valore"), QStringLiteral("0,00"));
        QCOMPARE(store.read(3).text("NomeSet"), QStringLiteral("Molo"));
    }

    void importMarksPresentCardsAndTakesCorrectedCells_data()
    {
        QTest::addColumn<bool>("skip");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("present skipped")
            << true << QString::fromUtf8("È stata importata 1 scheda.\r\n\r\nSchede già presenti nel catalogo, non importate: 2.\r\n"
                                         "- riga 2, Nome set: faro\r\n- riga 4, Nome set: Porto")
            << QStringList{"Faro", "Porto", "Molo"};
        QTest::newRow("all imported")
            << false << QString::fromUtf8("Sono state importate 3 schede.")
            << QStringList{"Faro", "Porto", "faro", "Molo", "Porto"};
    }
    void importMarksPresentCardsAndTakesCorrectedCells()
    {
        QFETCH(bool, skip);
        const QString csv = elsewhere->filePath(QStringLiteral("entrata.csv"));
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Nome set;Valore\r\nfaro;3\r\nMolo;circa 4\r\nPorto;5\r\n");
        }
        services->chosenFiles.enqueue(csv);
        bool ok = false;
        QVERIFY(withModal([&] { ok = commands->importCsv(nullptr, catalogue()); },
                          [&](QWidget *w) {
                              auto *window = qobject_cast<TfrmImporta *>(w);
                              QVERIFY(window);
                              auto *grid = window->findChild<QTableWidget *>(QStringLiteral("grdAnteprima"));
                              auto *box = window->findChild<QCheckBox *>(QStringLiteral("chkSaltaPresenti"));
                              QVERIFY(box);
                              QCOMPARE(box->text(), QString::fromUtf8("Salta le schede già presenti"));
                              QVERIFY(box->isChecked());
                              QVERIFY(!window->findChild<QComboBox *>(QStringLiteral("cmbFoglio"))->isVisibleTo(window));
                              QVERIFY(window->rowPresent(0));
                              QVERIFY(!window->rowPresent(1));
                              QVERIFY(window->rowPresent(2));
                              QCOMPARE(grid->item(1, 0)->background().color(), TfrmImporta::presentColour());
                              QCOMPARE(grid->item(2, 0)->background().style(), Qt::NoBrush);
                              QCOMPARE(grid->item(2, 1)->background().color(), TfrmImporta::unreadableColour());
                              // The unreadable amount is corrected in its cell and checked again.
                              grid->setCurrentCell(2, 1);
                              grid->editItem(grid->item(2, 1));
                              auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->model()->index(2, 1)));
                              QVERIFY(editor);
                              editor->selectAll();
                              QTest::keyClicks(editor, "4,5");
                              QCOMPARE(editor->text(), QStringLiteral("4,5"));
                              QTest::keyClick(editor, Qt::Key_Return);
                              QTRY_COMPARE(grid->item(2, 1)->text(), QStringLiteral("4,5")); // committed from the event loop
                              QCOMPARE(grid->item(2, 1)->background().style(), Qt::NoBrush);
                              box->setChecked(skip);
                              window->findChild<QPushButton *>(QStringLiteral("btnImporta"))->click();
                          }));
        QVERIFY(ok);
        QCOMPARE(services->messages.size(), 1);
        QTEST(services->messages[0].text, "report");
        QFETCH(QStringList, names);
        const CardStore store(catalogue(), Schede::TSchedaSet);
        QCOMPARE(store.count(), names.size());
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(store.read(i).text("NomeSet"), names.at(i));
        const qint64 molo = names.indexOf(QStringLiteral("Molo"));
        QCOMPARE(store.read(molo).text("Valore"), QStringLiteral("4,50"));
    }

    void importCancelledInThePreviewWritesNothing()
    {
        const QString csv = elsewhere->filePath(QStringLiteral("entrata.csv"));
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Nome progetto,Costo totale\nPonte,3\n");
        }
        services->chosenFiles.enqueue(csv);
        const QString archive = folder->file(QStringLiteral("Nuovo.moc"));
        bool ok = true;
        QVERIFY(withModal([&] { ok = commands->importCsv(nullptr, archive); },
                          [&](QWidget *w) {
                              QCOMPARE(w->findChild<QComboBox *>(QStringLiteral("cmbCampo1"))->currentText(),
                                       QStringLiteral("Costo totale"));
                              w->findChild<QPushButton *>(QStringLiteral("btnAnnulla"))->click();
                          }));
        QVERIFY(!ok);
        QVERIFY(services->messages.isEmpty());
        QVERIFY(!QFileInfo::exists(archive));
    }

    // The import's file dialog opens on every format the import reads.
    void importFileDialogOffersEveryFormatFirst()
    {
        QVERIFY(!commands->importCsv(nullptr, catalogue()));
        QCOMPARE(services->fileDialogs.size(), 1);
        QCOMPARE(services->fileDialogs[0].request.title, QStringLiteral("Importa schede da un file CSV"));
        QCOMPARE(services->fileDialogs[0].request.filters,
                 (QStringList{"File CSV e fogli di calcolo (*.csv *.txt *.xls *.ods *.xlsx)",
                              "File CSV o fogli di Vetrinora (*.csv *.txt *.xls)",
                              "Fogli di calcolo ODS o Excel (*.ods *.xlsx)", "Tutti i file (*)"}));
        QVERIFY(services->messages.isEmpty());
    }

    // A sheet large enough that reading its first rows takes a while: the
    // window's events go on meanwhile, a progress dialog shows how far the
    // reading has come, and its Annulla stops the reading: nothing is
    // shown after it, nothing written, and the file is no longer open.
    void thePreviewIsReadWhileTheWindowAnswers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read to its end") << QString();
        QTest::newRow("Annulla") << QStringLiteral("Annulla");
        QTest::newRow("Esc") << QStringLiteral("Esc");
    }
    void thePreviewIsReadWhileTheWindowAnswers()
    {
        QFETCH(QString, how);
        const bool cancel = !how.isEmpty();
        QWidget waiting; // where the user presses Esc while the file is read
        waiting.show();
        const QString ods = elsewhere->filePath(QStringLiteral("grande.ods"));
        QProcess zip;
        zip.start(QStringLiteral("python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral(
                       "import sys, zipfile\n"
                       "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                       "z.writestr('mimetype', 'application/vnd.oasis.opendocument.spreadsheet')\n"
                       "n = 'xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                       "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                       "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"'\n"
                       "cell = '<table:table-cell office:value-type=\"string\"><text:p>%s</text:p></table:table-cell>'\n"
                       "row = lambda *cells: '<table:table-row>' + ''.join(cell % c for c in cells) + '</table:table-row>'\n"
                       "body = [row('Nome set', 'Tema', 'Note')]\n"
                       "body += [row('Set %d' % i, 'Pirati', 'nota ' * 20) for i in range(int(sys.argv[2]))]\n"
                       "z.writestr('content.xml', '<office:document-content ' + n + '><office:body><office:spreadsheet>"
                       "<table:table table:name=\"Foglio1\">' + ''.join(body) + '</table:table></office:spreadsheet>"
                       "</office:body></office:document-content>')\n"
                       "z.close()\n"),
                   ods, QStringLiteral("200000")});
        QVERIFY(zip.waitForFinished(120000));
        QCOMPARE(zip.exitCode(), 0);
        const QByteArray before = folder->read(QStringLiteral("Catalogo_BLOKKO.pro"));
        services->chosenFiles.enqueue(ods);

        QStringList seen;      // the reading's dialog, each time the test's timer found it
        QList<int> values;     // the dialog's progress then
        bool previewShown = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *preview = qobject_cast<TfrmImporta *>(modal)) {
                previewShown = true;
                QCOMPARE(preview->grdAnteprima->rowCount(), 21);
                preview->btnAnnulla->click();
                return;
            }
            auto *progress = qobject_cast<QProgressDialog *>(modal);
            if (!progress || !progress->isVisible())
                return;
            auto *button = progress->findChild<QPushButton *>();
            seen << progress->objectName() + QLatin1Char('|') + progress->labelText() + QLatin1Char('|')
                        + button->text();
            values << progress->value();
            if (how == QLatin1String("Annulla")) {
                button->click();
            } else if (how == QLatin1String("Esc")) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&waiting, &esc);
            }
        });
        watch.start(20);
        QVERIFY(!commands->importCsv(nullptr, catalogue()));
        watch.stop();
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.first(), QStringLiteral("dlgLettura|Lettura del file in corso...|Annulla"));
        QVERIFY(std::is_sorted(values.begin(), values.end()));
        QCOMPARE(previewShown, !cancel);
        QVERIFY(services->messages.isEmpty());
        QCOMPARE(folder->read(QStringLiteral("Catalogo_BLOKKO.pro")), before);
        QVERIFY(!openFiles().contains(ods));
    }

    // A collector's sheet saved by LibreOffice with a title and a blank row
    // above its headings: the preview starts at the heading row and says
    // what is skipped; another heading row is read on request; the import
    // reports every row and cell left out.
    void thePreviewFindsTheHeadingRowAndTakesAnother_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("ods") << "catalogo_con_titolo.ods";
        QTest::newRow("csv") << "catalogo_con_titolo.csv";
    }
    void thePreviewFindsTheHeadingRowAndTakesAnother()
    {
        QFETCH(QString, name);
        services->chosenFiles.enqueue(fixture(name.toLatin1().constData()));
        bool ok = false;
        QVERIFY(withModal([&] { ok = commands->importCsv(nullptr, catalogue()); },
                          [&](QWidget *w) {
                              auto *window = qobject_cast<TfrmImporta *>(w);
                              QVERIFY(window);
                              auto *grid = window->grdAnteprima;
                              auto *row = window->findChild<QSpinBox *>(QStringLiteral("spnIntestazione"));
                              auto *skipped = window->findChild<QLabel *>(QStringLiteral("lblSaltate"));
                              QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lblRigaIntestazione"))->text(),
                                       QStringLiteral("Riga di intestazione:"));
                              QCOMPARE(row->value(), 3);
                              QCOMPARE(skipped->text(), QString::fromUtf8("Le righe da 1 a 2, sopra l'intestazione, "
                                                                          "non saranno importate."));
                              QCOMPARE(columnTitles(grid), (QStringList{"Nome set", "Codice set", "Valore", "In vendita"}));
                              QCOMPARE(grid->verticalHeaderItem(1)->text(), QStringLiteral("4"));
                              QCOMPARE(grid->verticalHeaderItem(3)->text(), QStringLiteral("7"));
                              QCOMPARE(grid->item(1, 0)->text(), QString::fromUtf8("Città sul fiume"));
                              // The title taken as the heading: one column, nothing above.
                              row->setValue(1);
                              QCOMPARE(columnTitles(grid), QStringList{"La mia collezione BLOKKO"});
                              QCOMPARE(skipped->text(), QString());
                              QCOMPARE(window->fieldBox(0)->currentText(), QStringLiteral("(non importare)"));
                              QVERIFY(!window->btnImporta->isEnabled());
                              // The blank row cannot be the heading: the preview stays as it was.
                              row->setValue(2);
                              QCOMPARE(services->texts(),
                                       QStringList{QString::fromUtf8("Attenzione: la riga 2 del file è vuota e non può "
                                                                     "essere la riga di intestazione. Sceglierne "
                                                                     "un'altra.")});
                              QCOMPARE(services->messages.at(0).kind, MessageKind::Warning);
                              QCOMPARE(row->value(), 1);
                              QCOMPARE(columnTitles(grid), QStringList{"La mia collezione BLOKKO"});
                              services->clear();
                              row->setValue(3);
                              QCOMPARE(skipped->text(), QString::fromUtf8("Le righe da 1 a 2, sopra l'intestazione, "
                                                                          "non saranno importate."));
                              QCOMPARE(window->fieldBox(3)->currentText(), QStringLiteral("In vendita"));
                              QVERIFY(window->btnImporta->isEnabled());
                              window->btnImporta->click();
                          }));
        QVERIFY(ok);
        QCOMPARE(services->texts(),
                 QStringList{QString::fromUtf8("Sono state importate 3 schede.\r\n\r\n"
                                               "Righe sopra l'intestazione (riga 3), non importate: 2.\r\n\r\n"
                                               "Righe senza dati nelle colonne da importare, non importate: 1.\r\n"
                                               "- riga 8, colonna F: Aggiornato a marzo\r\n\r\n"
                                               "Righe vuote, saltate: 1.\r\n\r\n"
                                               "Celle in colonne senza intestazione, non importate: 2.\r\n"
                                               "- riga 4, colonna F: scatola rovinata\r\n"
                                               "- riga 7, colonna F: manca una vela")});
        const CardStore store(catalogue(), Schede::TSchedaSet);
        QCOMPARE(store.count(), 5);
        QCOMPARE(store.read(4).text("NomeSet"), QStringLiteral("Nave pirata"));
    }

    // The preview opens as large as its columns and rows need within the
    // screen's free area: a wide sheet takes the screen's width, a narrow
    // one shows every column and row whole without taking more. A size the
    // user gives the window is the size it opens at next time.
    void thePreviewOpensAsLargeAsItsColumnsNeed_data()
    {
        QTest::addColumn<int>("columns");
        QTest::newRow("all 22 fields") << 22;
        QTest::newRow("two fields") << 2;
    }
    void thePreviewOpensAsLargeAsItsColumnsNeed()
    {
        QFETCH(int, columns);
        QStringList headings, cells;
        for (int i = 0; i < columns; ++i) {
            headings << Transfer::heading(Schede::TSchedaSet.fields[size_t(i)]);
            cells << QStringLiteral("testo %1").arg(i);
        }
        const QString csv = elsewhere->filePath(QStringLiteral("entrata.csv"));
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write((headings.join(QLatin1Char(';')) + QStringLiteral("\n") + cells.join(QLatin1Char(';'))
                     + QStringLiteral("\n"))
                        .toUtf8());
        }
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        QSize opened;
        services->chosenFiles.enqueue(csv);
        QVERIFY(withModal([&] { commands->importCsv(nullptr, catalogue()); },
                          [&](QWidget *w) {
                              auto *window = qobject_cast<TfrmImporta *>(w);
                              QVERIFY(window);
                              QVERIFY(QTest::qWaitForWindowExposed(window));
                              QTableWidget *grid = window->grdAnteprima;
                              opened = window->size();
                              QVERIFY(free.contains(window->frameGeometry()));
                              if (columns > 5) {
                                  QCOMPARE(window->width(), free.width());
                              } else {
                                  QVERIFY(window->width() < free.width());
                                  QVERIFY2(grid->viewport()->width() >= grid->horizontalHeader()->length(),
                                           qPrintable(QStringLiteral("%1 < %2").arg(grid->viewport()->width())
                                                          .arg(grid->horizontalHeader()->length())));
                                  QVERIFY(grid->viewport()->height() >= grid->verticalHeader()->length());
                              }
                              for (int col = 0; col < columns; ++col)
                                  QVERIFY(grid->columnWidth(col) >= window->fieldBox(col)->sizeHint().width());
                              window->resize(opened + QSize(-40, 60));
                              window->btnAnnulla->click();
                          }));
        QVERIFY(!QSettings(folder->file(QStringLiteral("Collezione.ini")), QSettings::IniFormat)
                     .value(QStringLiteral("Importazione/Geometria"))
                     .toByteArray()
                     .isEmpty());
        services->chosenFiles.enqueue(csv);
        QVERIFY(withModal([&] { commands->importCsv(nullptr, catalogue()); },
                          [&](QWidget *w) {
                              QCOMPARE(w->size(), opened + QSize(-40, 60));
                              w->close();
                          }));
    }

    void importOfABadFileWarnsWithoutAPreview()
    {
        const QString csv = elsewhere->filePath(QStringLiteral("vuoto.csv"));
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Nome set;Tema\r\n");
        }
        services->chosenFiles.enqueue(csv);
        const QByteArray before = folder->read(QStringLiteral("Catalogo_BLOKKO.pro"));
        QVERIFY(!commands->importCsv(nullptr, catalogue()));
        QCOMPARE(services->texts(),
                 QStringList{QString::fromUtf8("Attenzione: il file scelto contiene soltanto la riga di "
                                               "intestazione. Non è stata importata nessuna scheda.")});
        QCOMPARE(services->messages[0].kind, MessageKind::Warning);
        QCOMPARE(folder->read(QStringLiteral("Catalogo_BLOKKO.pro")), before);
    }
};

VETRINORA_TEST_MAIN(TestTransfer)
#include "test_transfer.moc"
