// A libFuzzer entry point for one of the readers of the files a collector
// brings in: VETRINORA_FUZZ_KIND names it ("ods", "xlsx" or "csv"). The
// bytes are written to a file of that kind and read as an import reads it:
// the sheet names and every row. For the two spreadsheets, bytes that are no
// zip are the sheet's XML, zipped here with the parts a workbook needs, so
// that the fuzzer reaches the XML readers and not only the zip's checks. A
// refusal (Transfer::Error) is the reader's answer; anything else (a crash,
// a sanitizer's report, memory beyond the fuzzer's limit) is a fault.

#include "LinkedModules.h"
#include "core/transfer/FileFormats.h"
#include "core/transfer/Rows.h"
#include "core/transfer/SheetRows.h"
#include "core/transfer/Transfer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

QTemporaryDir *folder = nullptr;

bool sink(void *client, const char *bytes, qint64 size)
{
    return static_cast<QFile *>(client)->write(bytes, size) == size;
}

// Writes a zip of the named parts to `path`.
bool zip(const QString &path, const QList<QPair<QString, QByteArray>> &parts)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    std::unique_ptr<Transfer::ZipWriter> w = Transfer::fileFormats().writeZip(&sink, &out);
    if (!w)
        return false;
    for (const auto &[name, bytes] : parts)
        if (!w->add(name, bytes.size(), 0) || !w->write(bytes.constData(), bytes.size()))
            return false;
    return w->close();
}

bool writeInput(const QString &path, const QByteArray &bytes)
{
    const QByteArray kind = VETRINORA_FUZZ_KIND;
    if (kind == "csv" || bytes.startsWith("PK")) {
        QFile out(path);
        return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
    }
    if (kind == "ods")
        return zip(path, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                          {QStringLiteral("content.xml"), bytes}});
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
    // The fuzzed bytes are the sheet; its shared strings are the same bytes,
    // which a sheet's mutations sometimes make into a table of strings.
    return zip(path,
               {{QStringLiteral("_rels/.rels"), "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel
                                                     + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
                {QStringLiteral("xl/workbook.xml"),
                 "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + rel
                     + "\"><sheets><sheet name=\"Foglio\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
                {QStringLiteral("xl/_rels/workbook.xml.rels"),
                 "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel
                     + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + rel
                     + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
                {QStringLiteral("xl/sharedStrings.xml"), bytes},
                {QStringLiteral("xl/worksheets/sheet1.xml"), bytes}});
}

void readAll(const QString &path, bool windows1252)
{
    const std::unique_ptr<Transfer::RowSource> source = Transfer::openRows(path, 0, windows1252);
    if (source->separator().isNull())
        Transfer::sheetNames(path);
    QStringList row;
    while (source->next(row)) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    linkModulesIn();
    folder = new QTemporaryDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = folder->filePath(QStringLiteral("foglio.") + QString::fromLatin1(VETRINORA_FUZZ_KIND));
    if (!writeInput(path, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    try {
        try {
            readAll(path, false);
        } catch (const Transfer::NotUtf8 &) {
            readAll(path, true);
        }
    } catch (const Transfer::Error &) {
    }
    return 0;
}
