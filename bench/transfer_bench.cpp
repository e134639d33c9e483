// Moves of a large collection, in one run each:
// - CSV, .xlsx and .ods import of the same 100,000 cards, each against what
//   its work costs at the least, measured in the same run on the same file:
//   its parser alone over the file (libcsv over the CSV; libarchive
//   inflating the sheet and expat parsing it for the .xlsx; libarchive
//   inflating content.xml and QXmlStreamReader, the parser the .ods reader
//   uses, for the .ods) plus a plain write of the record file the import
//   yields (goal: at most 1.5 times). The runs of the three are interleaved
//   and their medians compared;
// - backup of a 100,000-card catalogue with 1,000 photos against `zip -1` of
//   the same files (goal: at most 1.5 times). The backup's time includes its
//   read-back check.
// Prints each figure with its goal, and FAIL where a goal is missed.
//   transfer_bench [runs] [csv|xlsx|ods]
// Naming one import times that one alone (for a profile), with no backup.
#include "LinkedModules.h"
#include "BenchCatalogue.h"

#include "core/cards/CardStore.h"
#include "core/transfer/Backup.h"
#include "core/transfer/CsvExport.h"
#include "core/transfer/CsvImport.h"
#include "core/transfer/FileFormats.h"
#include "core/transfer/XlsxExport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <archive.h>
#include <archive_entry.h>
#include <csv.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <expat.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double plainWrite(const QString &path, qint64 bytes)
{
    QElapsedTimer timer;
    timer.start();
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    QByteArray buffer(1 << 20, 'x');
    for (qint64 left = bytes; left > 0; left -= buffer.size())
        out.write(buffer.constData(), std::min<qint64>(left, buffer.size()));
    out.flush();
    // The import's atomic write syncs its file: so does the yardstick.
    ::fsync(out.handle());
    out.close();
    QFile::remove(path);
    return timer.nsecsElapsed() / 1e6;
}

void verdict(const char *what, double ratio, double goal)
{
    std::printf("%s ratio: %.2f (goal: at most %.1f)%s\n", what, ratio, goal, ratio > goal ? "  FAIL" : "");
}

constexpr size_t kBlock = 64 * 1024;

// libcsv alone over the file: every cell and row seen, nothing kept.
double csvAlone(const QString &path, qint64 &cells)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    csv_parser parser;
    csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
    csv_set_delim(&parser, ',');
    cells = 0;
    const auto onCell = [](void *, size_t, void *count) { ++*static_cast<qint64 *>(count); };
    std::vector<char> block(kBlock);
    // Past the byte-order mark, as the import reads it.
    file.read(block.data(), 3);
    for (qint64 n; (n = file.read(block.data(), qint64(block.size()))) > 0;)
        if (csv_parse(&parser, block.data(), size_t(n), onCell, nullptr, &cells) != size_t(n))
            qFatal("libcsv refused the CSV file");
    csv_fini(&parser, onCell, nullptr, &cells);
    csv_free(&parser);
    return timer.nsecsElapsed() / 1e6;
}

// Calls `feed(bytes, size)` with the inflated blocks of one entry of a zip.
template <typename Feed>
void inflateEntry(const QString &path, const char *entryName, Feed feed)
{
    archive *a = archive_read_new();
    archive_read_support_format_zip_seekable(a);
    archive_read_open_filename(a, QFile::encodeName(path).constData(), kBlock);
    archive_entry *e = nullptr;
    std::vector<char> block(kBlock);
    while (archive_read_next_header(a, &e) == ARCHIVE_OK) {
        if (std::strcmp(archive_entry_pathname(e), entryName) != 0)
            continue;
        for (la_ssize_t n; (n = archive_read_data(a, block.data(), block.size())) > 0;)
            feed(block.data(), qint64(n));
        break;
    }
    archive_read_free(a);
}

// libarchive inflating the worksheet and expat parsing it, every element
// seen, nothing kept.
double xlsxAlone(const QString &path, qint64 &elements)
{
    QElapsedTimer timer;
    timer.start();
    XML_Parser parser = XML_ParserCreate(nullptr);
    elements = 0;
    XML_SetUserData(parser, &elements);
    XML_SetElementHandler(
        parser, [](void *count, const XML_Char *, const XML_Char **) { ++*static_cast<qint64 *>(count); }, nullptr);
    XML_SetCharacterDataHandler(parser, [](void *, const XML_Char *, int) {});
    inflateEntry(path, "xl/worksheets/sheet1.xml",
                 [&](const char *bytes, qint64 size) { XML_Parse(parser, bytes, int(size), XML_FALSE); });
    XML_Parse(parser, nullptr, 0, XML_TRUE);
    XML_ParserFree(parser);
    return timer.nsecsElapsed() / 1e6;
}

// libarchive inflating content.xml and QXmlStreamReader reading every token.
double odsAlone(const QString &path, qint64 &elements)
{
    QElapsedTimer timer;
    timer.start();
    QXmlStreamReader xml;
    elements = 0;
    inflateEntry(path, "content.xml", [&](const char *bytes, qint64 size) {
        xml.addData(QByteArray(bytes, size));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement)
                ++elements;
    });
    return timer.nsecsElapsed() / 1e6;
}

QByteArray escaped(const QByteArray &text)
{
    QByteArray out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// An .ods of the rows of a CSV file (every cell a text cell, as a
// spreadsheet saves typed text), zipped with the formats module's writer.
void writeOds(const QString &csv, const QString &ods)
{
    struct Content {
        QByteArray xml;
        QByteArray cell;
    } content;
    content.xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<office:document-content "
                  "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                  "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                  "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.3\">"
                  "<office:body><office:spreadsheet><table:table table:name=\"Catalogo\">";
    QFile in(csv);
    in.open(QIODevice::ReadOnly);
    QByteArray bytes = in.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    csv_parser parser;
    csv_init(&parser, 0);
    csv_set_delim(&parser, ',');
    content.xml += "<table:table-row>";
    const auto onCell = [](void *cell, size_t length, void *self) {
        auto *c = static_cast<Content *>(self);
        c->xml += "<table:table-cell office:value-type=\"string\"><text:p>";
        c->xml += escaped(QByteArray(static_cast<const char *>(cell), qsizetype(length)));
        c->xml += "</text:p></table:table-cell>";
    };
    const auto onRow = [](int, void *self) { static_cast<Content *>(self)->xml += "</table:table-row><table:table-row>"; };
    csv_parse(&parser, bytes.constData(), size_t(bytes.size()), onCell, onRow, &content);
    csv_fini(&parser, onCell, onRow, &content);
    csv_free(&parser);
    content.xml += "</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>";

    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    const QByteArray mimetype = "application/vnd.oasis.opendocument.spreadsheet";
    QFile out(ods);
    out.open(QIODevice::WriteOnly);
    const auto sink = [](void *file, const char *data, qint64 size) {
        return static_cast<QFile *>(file)->write(data, size) == size;
    };
    std::unique_ptr<Transfer::ZipWriter> zip = Transfer::fileFormats().writeZip(sink, &out);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const auto &[name, data] : {std::pair{"mimetype", &mimetype}, std::pair{"META-INF/manifest.xml", &manifest},
                                     std::pair{"content.xml", static_cast<const QByteArray *>(&content.xml)}}) {
        if (!zip->add(QString::fromLatin1(name), data->size(), now) || !zip->write(data->constData(), data->size()))
            qFatal("the .ods could not be written");
    }
    if (!zip->close())
        qFatal("the .ods could not be written");
}

struct Import {
    const char *name;
    QString file;
    double (*alone)(const QString &, qint64 &);
    std::vector<double> importMs, aloneMs, plainMs;
    std::vector<double> importCpuMs, importFaults;
    qint64 imported = 0;
    qint64 recordBytes = 0;
    qint64 parsed = 0;
    // The .xlsx export writes dates as date cells, which come back in the
    // program's own form: only the CSV and the .ods give the source's bytes.
    bool givesSource;
    bool sameAsSource = true;
};

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    BenchProgram program(argc, argv, 100000);
    linkModulesIn();
    const QString folder = program.folder.path() + QLatin1Char('/');
    const QString records = folder + QStringLiteral("Catalogo_BLOKKO.pro");
    const CardStore catalogue(records, Schede::TSchedaSet);
    QFile source(records);
    source.open(QIODevice::ReadOnly);
    const QByteArray sourceBytes = source.readAll();
    source.close();

    // The same cards as CSV, .xlsx and .ods.
    const QString csv = folder + QStringLiteral("catalogo.csv");
    const QString xlsx = folder + QStringLiteral("catalogo.xlsx");
    const QString ods = folder + QStringLiteral("catalogo.ods");
    QElapsedTimer timer;
    timer.start();
    Transfer::exportCsv(catalogue, csv);
    const double exportMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    Transfer::exportXlsx(catalogue, xlsx);
    const double xlsxExportMs = timer.nsecsElapsed() / 1e6;
    writeOds(csv, ods);

    std::vector<Import> imports{{"CSV", csv, &csvAlone, {}, {}, {}, {}, {}, 0, 0, 0, true},
                                {".xlsx", xlsx, &xlsxAlone, {}, {}, {}, {}, {}, 0, 0, 0, false},
                                {".ods", ods, &odsAlone, {}, {}, {}, {}, {}, 0, 0, 0, true}};
    if (!only.isEmpty())
        std::erase_if(imports, [&](const Import &i) { return QString::fromLatin1(i.name).remove(QLatin1Char('.')).compare(only, Qt::CaseInsensitive) != 0; });
    const QString imported = folder + QStringLiteral("importato.pro");
    const long peakBefore = peakKilobytes();
    for (int run = 0; run < runs; ++run) {
        for (Import &i : imports) {
            QFile::remove(imported);
            rusage before{};
            getrusage(RUSAGE_SELF, &before);
            timer.restart();
            const Transfer::Preview preview = Transfer::preview(i.file);
            const Transfer::ImportReport report = Transfer::importFile(
                i.file, Transfer::proposeMapping(Schede::TSchedaSet, preview.headings),
                CardStore(imported, Schede::TSchedaSet));
            i.importMs.push_back(timer.nsecsElapsed() / 1e6);
            rusage after{};
            getrusage(RUSAGE_SELF, &after);
            const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
            i.importCpuMs.push_back(ms(after.ru_utime) - ms(before.ru_utime) + ms(after.ru_stime) - ms(before.ru_stime));
            i.importFaults.push_back(double(after.ru_minflt - before.ru_minflt));
            i.imported = report.imported;
            QFile result(imported);
            result.open(QIODevice::ReadOnly);
            i.recordBytes = result.size();
            // The .xlsx holds numbers where the cards hold texts ("49,90"
            // comes back as "49,90" all the same): every import gives the
            // source's bytes back.
            const QByteArray got = result.readAll();
            if (i.givesSource && i.sameAsSource && got != sourceBytes) {
                i.sameAsSource = false;
                qsizetype at = 0;
                while (at < got.size() && at < sourceBytes.size() && got[at] == sourceBytes[at])
                    ++at;
                const int size = Schede::TSchedaSet.size;
                std::printf("%s import: card %lld differs from the source at byte %lld\n", i.name,
                            static_cast<long long>(at / size + 1), static_cast<long long>(at % size));
            }
            result.close();
            QFile::remove(imported);
            i.aloneMs.push_back(i.alone(i.file, i.parsed));
            i.plainMs.push_back(plainWrite(folder + QStringLiteral("plain.out"), i.recordBytes));
        }
    }
    const long peakAfter = peakKilobytes();

    std::printf("== imports of 100,000 cards, %d runs each, interleaved (medians) ==\n", runs);
    std::printf("CSV export (for reference):   %8.1f ms, %lld bytes\n", exportMs,
                static_cast<long long>(QFileInfo(csv).size()));
    std::printf(".xlsx export (for reference): %8.1f ms, %lld bytes\n", xlsxExportMs,
                static_cast<long long>(QFileInfo(xlsx).size()));
    std::printf(".ods written by the benchmark: %lld bytes\n", static_cast<long long>(QFileInfo(ods).size()));
    std::printf("peak memory before / after the imports: %ld / %ld kB\n", peakBefore, peakAfter);
    for (const Import &i : imports) {
        const double importMs = median(i.importMs), aloneMs = median(i.aloneMs), plainMs = median(i.plainMs);
        std::printf("== %s import ==\n", i.name);
        std::printf("%lld cards, record file %lld bytes (the same bytes as the source: %s)\n",
                    static_cast<long long>(i.imported), static_cast<long long>(i.recordBytes),
                    !i.givesSource ? "not asked, dates come back as dates" : i.sameAsSource ? "yes" : "NO");
        std::printf("import:                     %8.1f ms (processor time of all its threads %.1f ms, %.0f page faults)\n",
                    importMs, median(i.importCpuMs), median(i.importFaults));
        std::printf("each run:                  ");
        for (size_t r = 0; r < i.importMs.size(); ++r)
            std::printf(" %.0f ms (%.0f ms, %.0f faults)", i.importMs[r], i.importCpuMs[r], i.importFaults[r]);
        std::printf("\n");
        std::printf("parser alone:               %8.1f ms (%lld items)\n", aloneMs, static_cast<long long>(i.parsed));
        std::printf("plain write of the file:    %8.1f ms\n", plainMs);
        verdict((std::string(i.name) + " import vs parser alone + plain write").c_str(), importMs / (aloneMs + plainMs), 1.5);
    }
    QFile::remove(csv);
    QFile::remove(xlsx);
    QFile::remove(ods);
    if (!only.isEmpty())
        return 0;

    // Backup: 1,000 photos of about 100 kB beside the catalogue.
    QImage photo(640, 480, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, int(random.bounded(64))));
    photo.save(folder + QStringLiteral("foto.jpg"), "JPG", 90);
    QFile photoFile(folder + QStringLiteral("foto.jpg"));
    photoFile.open(QIODevice::ReadOnly);
    const QByteArray jpeg = photoFile.readAll();
    photoFile.remove();
    QDir().mkpath(folder + QStringLiteral("Schedario"));
    for (int i = 1; i <= 1000; ++i) {
        QFile f(folder + QStringLiteral("Schedario/BLOKKO_%1.jpg").arg(i));
        f.open(QIODevice::WriteOnly);
        f.write(jpeg);
    }
    QTemporaryDir out;
    timer.restart();
    const QString zip = Transfer::writeBackup(folder, out.path(), QDateTime::currentDateTime());
    const double backupMs = timer.nsecsElapsed() / 1e6;
    const qint64 backupBytes = QFileInfo(zip).size();
    QFile::remove(zip);

    const QString zipTool = QStandardPaths::findExecutable(QStringLiteral("zip"));
    std::printf("== backup ==\n");
    std::printf("100,000 cards (%lld bytes) and 1,000 photos of %lld bytes\n",
                static_cast<long long>(QFileInfo(records).size()), static_cast<long long>(jpeg.size()));
    std::printf("backup, written and checked: %8.1f ms, %lld bytes\n", backupMs, static_cast<long long>(backupBytes));
    if (zipTool.isEmpty()) {
        std::printf("zip is not installed: no comparison\n");
        return 0;
    }
    QProcess z;
    z.setWorkingDirectory(folder);
    timer.restart();
    z.start(zipTool, {QStringLiteral("-1"), QStringLiteral("-q"), QStringLiteral("-r"),
                      out.filePath(QStringLiteral("zip1.zip")), QStringLiteral("Catalogo_BLOKKO.pro"),
                      QStringLiteral("Schedario")});
    z.waitForFinished(-1);
    const double zipMs = timer.nsecsElapsed() / 1e6;
    std::printf("zip -1 of the same files:    %8.1f ms, %lld bytes\n", zipMs,
                static_cast<long long>(QFileInfo(out.filePath(QStringLiteral("zip1.zip"))).size()));
    verdict("backup", backupMs / zipMs, 1.5);
    return 0;
}
