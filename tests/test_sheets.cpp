// Spreadsheets read in: crafted files refused, each with the message that
// names the sheet and the row, in bounded memory and with the catalogue left
// as it was; escaped characters read as the workbook format says; the
// workbook found through the package's relationships wherever it lies; the
// program's own .xlsx export read back as it was written.

#include "TestSupport.h"

#include "core/app/Messages.h"
#include "core/cards/CardStore.h"
#include "core/cards/Schede.h"
#include "core/cards/Windows1252.h"
#include "core/transfer/CsvImport.h"
#include "core/transfer/Rows.h"
#include "core/transfer/SheetRows.h"
#include "core/transfer/Transfer.h"
#include "core/transfer/XlsxExport.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace Transfer;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer keeps freed memory aside: the peak says nothing.
constexpr bool kPeakMeasured = false;
#else
constexpr bool kPeakMeasured = true;
#endif

// The memory any import may take beyond what the program held before it.
constexpr qint64 kMostGrowthKb = 256 * 1024;

QString sheetFixture(const QString &name)
{
    return QStringLiteral(VETRINORA_SOURCE_DIR "/tests/data/sheets/") + name;
}

// A line of /proc/self/status, in kB.
qint64 statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts a new peak of the resident memory from what it is now; false where
// the system does not allow it.
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// The messages as the collector reads them.
QString cellLimit(const QString &sheet, int row)
{
    return QStringLiteral("Attenzione: la riga %2 del foglio «%1» ha una cella di oltre 32.767 caratteri, il "
                          "massimo che i programmi di fogli di calcolo gestiscono. Non è stata importata "
                          "nessuna scheda.")
        .arg(sheet)
        .arg(row);
}
QString columnsLimit(const QString &sheet, int row)
{
    return QStringLiteral("Attenzione: la riga %2 del foglio «%1» ha celle oltre la colonna 16.384, il massimo "
                          "che i programmi di fogli di calcolo gestiscono. Non è stata importata nessuna scheda.")
        .arg(sheet)
        .arg(row);
}
QString rowsLimit(const QString &sheet)
{
    return QStringLiteral("Attenzione: il foglio «%1» ha celle oltre la riga 1.048.576, il massimo che i "
                          "programmi di fogli di calcolo gestiscono. Non è stata importata nessuna scheda.")
        .arg(sheet);
}
QString rowTooLarge(const QString &sheet, int row)
{
    return QStringLiteral("Attenzione: la riga %2 del foglio «%1» contiene in tutto oltre 262.144 caratteri, "
                          "molto più di quanti una scheda ne possa contenere. Non è stata importata nessuna "
                          "scheda.")
        .arg(sheet)
        .arg(row);
}
QString sharedTooLarge(const QString &sheet)
{
    return QStringLiteral("Attenzione: il foglio «%1» rimanda a una tabella di testi condivisi di oltre 64 MB, "
                          "più di quanto il programma legge. Non è stata importata nessuna scheda.")
        .arg(sheet);
}
QString sharedMissing(const QString &sheet, int row, int index)
{
    return QStringLiteral("Attenzione: alla riga %2 del foglio «%1» una cella rimanda al testo condiviso numero "
                          "%3, che il file non contiene: il file è danneggiato. Non è stata importata nessuna "
                          "scheda.")
        .arg(sheet)
        .arg(row)
        .arg(index);
}
QString entities(const QString &sheet)
{
    return QStringLiteral("Attenzione: il foglio «%1» contiene dichiarazioni di entità XML, che nessun programma "
                          "di fogli di calcolo scrive: il file non viene letto. Non è stata importata nessuna "
                          "scheda.")
        .arg(sheet);
}
QString partTwice(const QString &part)
{
    return QStringLiteral("Attenzione: il file scelto contiene due volte la parte «%1»: non si può sapere quale "
                          "delle due valga. Non è stata importata nessuna scheda.")
        .arg(part);
}
const QString kProtected = QStringLiteral(
    "Attenzione: il file scelto è protetto da password. Aprirlo con il programma di fogli di calcolo, salvarlo "
    "senza password e importarlo di nuovo. Non è stata importata nessuna scheda.");
const QString kNotSheet = QStringLiteral(
    "Attenzione: il file scelto non è un foglio di calcolo ODS o XLSX leggibile (è danneggiato o di un altro "
    "tipo). Salvarlo di nuovo dal programma di fogli di calcolo, oppure come CSV. Non è stata importata nessuna "
    "scheda.");
// Every row of the sheet.
QList<QStringList> allRows(const QString &path)
{
    QList<QStringList> rows;
    const std::unique_ptr<RowSource> source = openRows(path);
    QStringList row;
    while (source->next(row))
        rows.append(row);
    return rows;
}

} // namespace

class TestSheets : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> folder;

    // Has tests/data/sheets/crafted.py write its case `craft` to `path`;
    // empty when done, else what went wrong.
    static QString craft(const QString &craft, const QString &path, const QStringList &parts = {})
    {
        QProcess python;
        python.start(QStringLiteral("python3"), QStringList{sheetFixture(QStringLiteral("crafted.py")), craft, path} + parts);
        if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
            return QString::fromLocal8Bit(python.readAllStandardError()) + python.errorString();
        return QString();
    }

private slots:
    void init() { folder = std::make_unique<TestProgramFolder>(); }
    void cleanup() { folder.reset(); }

    // Files of a few hundred kilobytes that would take gigabytes or minutes
    // if their repeats and sizes were taken at their word, and files no
    // spreadsheet program writes: the preview and the import refuse each
    // with its message, the import in bounded memory, the catalogue left
    // byte for byte as it was. Repeats within the sheet's limits cost
    // nothing.
    void craftedFilesAreRefused_data()
    {
        QTest::addColumn<QString>("message"); // empty: one card imported
        const QString sheet = QStringLiteral("Foglio");
        const auto add = [](const char *craft, const QString &message) { QTest::newRow(craft) << message; };
        add("ods: a cell of 300 million letters", cellLimit(sheet, 2));
        add("ods: a value repeated past the last column", columnsLimit(sheet, 2));
        add("ods: a row repeated past the last row", rowsLimit(sheet));
        add("ods: repeats beyond any number, then a value", rowsLimit(sheet));
        add("ods: empty cells beyond any number, then a value", columnsLimit(sheet, 2));
        add("ods: a value over the whole sheet", Messages::sheetTooManyCells(sheet, QStringLiteral("2")));
        add("ods: spaces beyond a cell", cellLimit(sheet, 2));
        add("ods: an entity declared", entities(QStringLiteral("ostile.ods")));
        add("ods: protected by a password", kProtected);
        add("ods: the empty tail of a sheet", QString());
        add("xlsx: a cell of 300 million letters", cellLimit(sheet, 2));
        add("xlsx: a cell past the last column", columnsLimit(sheet, 2));
        add("xlsx: a row of cells without end", columnsLimit(sheet, 2));
        add("xlsx: a row past the last row", rowsLimit(sheet));
        add("xlsx: a row number beyond any number", rowsLimit(sheet));
        add("xlsx: a row of too much text", rowTooLarge(sheet, 2));
        add("xlsx: shared strings beyond the bound", sharedTooLarge(sheet));
        add("xlsx: a shared string of 300 million letters", sharedTooLarge(sheet));
        add("xlsx: a shared string beyond a cell", cellLimit(sheet, 2));
        add("xlsx: a shared string that is not there", sharedMissing(sheet, 3, 7));
        add("xlsx: an entity declared in the sheet", entities(sheet));
        add("xlsx: laughs in the shared strings", entities(sheet));
        add("xlsx: an entity declared in the workbook", entities(QStringLiteral("ostile.xlsx")));
        add("xlsx: shared strings nested without end", kNotSheet);
        add("xlsx: shared strings cut short", kNotSheet);
        add("xlsx: the sheet named twice", partTwice(QStringLiteral("xl/worksheets/sheet1.xml")));
        add("xlsx: an endless attribute", kNotSheet);
        add("xlsx: entries encrypted", kProtected);
        add("xlsx: protected by a password", kProtected);
        add("csv: a row wider than a sheet", columnsLimit(QStringLiteral("ostile.csv"), 2));
        add("csv: a row of too much text", rowTooLarge(QStringLiteral("ostile.csv"), 3));
        add("csv: a table of the program wider than a sheet", columnsLimit(QStringLiteral("ostile.csv"), 2));
    }
    void craftedFilesAreRefused()
    {
        QFETCH(QString, message);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        const QString path = folder->file(QStringLiteral("ostile.") + name.section(QLatin1Char(':'), 0, 0));
        const QString made = craft(name, path);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const QString catalogue = QStringLiteral("Catalogo_BLOKKO.pro");
        folder->writeCards(catalogue, Schede::TSchedaSet,
                           {{{"NomeSet", QStringLiteral("Faro")}, {"Valore", QStringLiteral("0,00")},
                             {"InVendita", QStringLiteral("No")}}});
        const QByteArray before = folder->read(catalogue);

        const bool measured = kPeakMeasured && resetPeak();
        const qint64 base = statusKb("VmRSS:");
        QString previewed;
        try {
            preview(path);
        } catch (const Error &e) {
            previewed = e.message();
        }
        QString refusal;
        qint64 imported = 0;
        try {
            imported = importFile(path, {0}, CardStore(folder->file(catalogue), Schede::TSchedaSet)).imported;
        } catch (const Error &e) {
            refusal = e.message();
        }
        const qint64 grown = statusKb("VmHWM:") - base;

        QCOMPARE(previewed, message);
        QCOMPARE(refusal, message);
        if (message.isEmpty()) {
            QCOMPARE(imported, 1);
            const CardStore cards(folder->file(catalogue), Schede::TSchedaSet);
            QCOMPARE(cards.count(), 2);
            QCOMPARE(cards.read(1).text("NomeSet"), QStringLiteral("Faro"));
        } else {
            QCOMPARE(folder->read(catalogue), before);
        }
        if (measured)
            QVERIFY2(grown < kMostGrowthKb, qPrintable(QStringLiteral("%1 MB more").arg(grown / 1024)));
    }

    // "_x" and four hex digits and "_" is the character of that code, in
    // inline strings and shared strings alike; "_x005F_" is the underscore,
    // which so keeps such a text as it was typed. Anything else is text.
    void escapesAreRead_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("read");
        QTest::newRow("a line break") << QStringLiteral("=1+1_x000D_\n=2+2") << QStringLiteral("=1+1\r\n=2+2");
        QTest::newRow("an escaped underscore") << QStringLiteral("_x005F_x0041_") << QStringLiteral("_x0041_");
        QTest::newRow("a letter") << QStringLiteral("_x0041_") << QStringLiteral("A");
        QTest::newRow("lower-case digits") << QStringLiteral("citt_x00e0_") << QStringLiteral("città");
        QTest::newRow("two in a row") << QStringLiteral("_x0041__x0042_") << QStringLiteral("AB");
        QTest::newRow("an underscore before") << QStringLiteral("__x0041_") << QStringLiteral("_A");
        QTest::newRow("a pair of surrogates") << QStringLiteral("_xD83D__xDE00_") << QStringLiteral("\U0001F600");
        QTest::newRow("two digits") << QStringLiteral("_x41_") << QStringLiteral("_x41_");
        QTest::newRow("no hex digit") << QStringLiteral("_x00G1_") << QStringLiteral("_x00G1_");
        QTest::newRow("no closing underscore") << QStringLiteral("a_x0041") << QStringLiteral("a_x0041");
        QTest::newRow("upper-case x") << QStringLiteral("_X0041_") << QStringLiteral("_X0041_");
    }
    void escapesAreRead()
    {
        QFETCH(QString, stored);
        QFETCH(QString, read);
        const QByteArray text = stored.toHtmlEscaped().toUtf8();
        folder->write(QStringLiteral("righe.xml"),
                      "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + text
                          + "</t></is></c></row><row r=\"3\"><c r=\"A3\" t=\"s\"><v>0</v></c></row>");
        folder->write(QStringLiteral("testi.xml"),
                      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><r><t "
                      "xml:space=\"preserve\">"
                          + text + "</t></r></si></sst>");
        const QString path = folder->file(QStringLiteral("escape.xlsx"));
        const QString made = craft(QStringLiteral("xlsx: these rows and shared strings"), path,
                                   {folder->file(QStringLiteral("righe.xml")), folder->file(QStringLiteral("testi.xml"))});
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const QList<QStringList> expected{{QStringLiteral("Nome set")}, {read}, {read}};
        QCOMPARE(allRows(path), expected);
    }

    // A workbook as LibreOffice writes it, and the same with its parts moved
    // to other folders and renamed, as the package's relationships say
    // (relative to the workbook, up a folder, from the root).
    void theWorkbookIsFoundThroughItsRelationships_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("as LibreOffice wrote it") << QStringLiteral("letterale.xlsx");
        QTest::newRow("parts in other folders") << QStringLiteral("altra_cartella.xlsx");
    }
    void theWorkbookIsFoundThroughItsRelationships()
    {
        QFETCH(QString, fixture);
        const QString path = sheetFixture(fixture);
        QCOMPARE(sheetNames(path), QStringList{QStringLiteral("Catalogo")});
        const QList<QStringList> expected{{QStringLiteral("Nome set"), QStringLiteral("Note")},
                                          {QStringLiteral("Faro_x0041_"), QStringLiteral("scritto _x005F_ a mano")},
                                          {QStringLiteral("Nave"), QStringLiteral("12,5")}};
        QCOMPARE(allRows(path), expected);
    }

    // Every character a card may hold, through the program's own .xlsx
    // export and back: the import writes the very bytes of the card. Line
    // breaks, which the import joins into one line, come back from the
    // sheet as they were.
    void theOwnExportReadsBackAsWritten()
    {
        QByteArray low;
        QByteArray high;
        for (int b = 1; b < 0x80; ++b)
            if (b != '\r' && b != '\n')
                low += char(b);
        for (int b = 0x80; b < 0x100; ++b)
            high += char(b);
        const QString lowText = QLatin1Char('<') + Windows1252::decode(low) + QLatin1Char('>');
        const QString highText = QLatin1Char('<') + Windows1252::decode(high) + QLatin1Char('>');
        const QString source = QStringLiteral("Catalogo_BLOKKO.pro");
        folder->writeCards(source, Schede::TSchedaSet,
                           {{{"NomeSet", QStringLiteral("=1+1")}, {"Tema", QStringLiteral("_x0041_ e _x005F_")},
                             {"MinifigureIncluse", lowText}, {"Note", highText}, {"Valore", QStringLiteral("0,00")},
                             {"InVendita", QStringLiteral("No")}}});
        const QString xlsx = folder->file(QStringLiteral("Catalogo.xlsx"));
        QCOMPARE(exportXlsx(CardStore(folder->file(source), Schede::TSchedaSet), xlsx), 1);
        const Preview p = preview(xlsx);
        const ImportReport report = importFile(xlsx, proposeMapping(Schede::TSchedaSet, p.headings),
                                               CardStore(folder->file(QStringLiteral("giro.pro")), Schede::TSchedaSet));
        QCOMPARE(report.imported, 1);
        QCOMPARE(report.cutCount, 0);
        QCOMPARE(report.replacedCount, 0);
        QCOMPARE(folder->read(QStringLiteral("giro.pro")), folder->read(source));

        const QString lines = QStringLiteral("=1+1\r\n=2+2\r\n_x000D_");
        folder->writeCards(source, Schede::TSchedaSet, {{{"NomeSet", QStringLiteral("Faro")}, {"Note", lines}}});
        QCOMPARE(exportXlsx(CardStore(folder->file(source), Schede::TSchedaSet), xlsx), 1);
        const QList<QStringList> rows = allRows(xlsx);
        QCOMPARE(rows.size(), 2);
        const qsizetype note = rows.at(0).indexOf(QStringLiteral("Note"));
        QVERIFY(note >= 0);
        QCOMPARE(rows.at(1).at(note), lines);
    }
};

VETRINORA_TEST_MAIN(TestSheets)
#include "test_sheets.moc"
