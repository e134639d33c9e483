#include "core/transfer/CsvImport.h"

#include "core/app/Messages.h"
#include "core/app/Text.h"
#include "core/cards/Schede.h"
#include "core/cards/Windows1252.h"
#include "core/editing/Money.h"
#include "core/editing/WrittenAmount.h"
#include "core/transfer/SheetRows.h"
#include "core/transfer/ReadAhead.h"
#include "core/transfer/Transfer.h"

#include <QFileInfo>
#include <algorithm>
#include <deque>
#include <exception>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace Transfer {

namespace {

bool allEmpty(const QStringList &row)
{
    for (const QString &cell : row) {
        if (!Text::trimmed(cell).isEmpty())
            return false;
    }
    return true;
}

// Whether a cell of the row names a field of a set or MOC card.
bool namesFields(const QStringList &row)
{
    for (const QString &cell : row) {
        if (Text::trimmed(cell).isEmpty())
            continue;
        if (fieldForHeading(Schede::TSchedaSet, cell) >= 0 || fieldForHeading(Schede::TSchedaMOC, cell) >= 0)
            return true;
    }
    return false;
}

// Whether the row has text in a column that `mapping` imports (of the
// `width` columns under a heading).
bool holdsData(const QStringList &row, const Mapping &mapping, qsizetype width)
{
    for (qsizetype col = 0; col < row.size() && col < mapping.size() && col < width; ++col)
        if (mapping.at(col) >= 0 && !Text::trimmed(row.at(col)).isEmpty())
            return true;
    return false;
}

// The heading row of a source, and the rows read below it while it was
// looked for.
struct Heading {
    QStringList cells;  // empty cells at the end left out
    qint64 row = 0;     // its number, the first row of the file being 1
    bool namesFields = true;
    std::deque<QStringList> below;
};

// Reads the first rows of `source` and takes row `wanted` (from 1), or,
// with 0, the row found as kHeadingSearch says.
Heading findHeading(RowSource &source, qint64 wanted, Reading *reading)
{
    std::deque<QStringList> rows;
    QStringList row;
    const qint64 looked = std::max<qint64>(wanted, kHeadingSearch);
    while (qint64(rows.size()) < looked && source.next(row)) {
        rows.push_back(std::move(row));
        if (reading) {
            reading->check();
            if (source.size() > 0)
                reading->permille = int(std::min(source.position(), source.size()) * 500 / source.size());
        }
    }
    Heading h;
    qint64 at = -1;
    if (wanted > 0) {
        at = wanted - 1;
    } else {
        for (qint64 i = 0; i < qint64(rows.size()) && at < 0; ++i)
            if (namesFields(rows[size_t(i)]))
                at = i;
        if (at < 0) {
            h.namesFields = false;
            for (qint64 i = 0; i < qint64(rows.size()) && at < 0; ++i)
                if (!allEmpty(rows[size_t(i)]))
                    at = i;
        }
    }
    if (at < 0)
        throw Error(emptyFileMessage());
    if (at >= qint64(rows.size()))
        throw Error(headingOnlyMessage());
    if (allEmpty(rows[size_t(at)]))
        throw Error(Messages::emptyHeadingRow(QString::number(at + 1)));
    h.row = at + 1;
    h.cells = std::move(rows[size_t(at)]);
    while (!h.cells.isEmpty() && Text::trimmed(h.cells.last()).isEmpty())
        h.cells.removeLast();
    rows.erase(rows.begin(), rows.begin() + at + 1);
    h.below = std::move(rows);
    return h;
}

// The rows read below the heading row while it was looked for, then the
// rest of the source.
class RowsBelow : public RowSource {
public:
    RowsBelow(RowSource &source, std::deque<QStringList> read) : source_(source), read_(std::move(read)) {}
    bool next(QStringList &row) override
    {
        if (read_.empty())
            return source_.next(row);
        row = std::move(read_.front());
        read_.pop_front();
        return true;
    }
    qint64 position() const override { return source_.position(); }
    qint64 size() const override { return source_.size(); }
    QString encoding() const override { return source_.encoding(); }
    QChar separator() const override { return source_.separator(); }

private:
    RowSource &source_;
    std::deque<QStringList> read_;
};

// A cell's text as one line: each line break becomes a blank.
QString oneLine(const QString &cell)
{
    const QStringView kept = Text::trimmed(cell);
    const bool oneLineAlready = !kept.contains(u'\n') && !kept.contains(u'\r');
    // The usual cell, with nothing to trim and on one line, stays as it is.
    if (oneLineAlready && kept.size() == cell.size())
        return cell;
    QString text = kept.toString();
    if (!oneLineAlready) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return text;
}

// How often, in rows, an import tells its progress.
constexpr qint64 kProgressEvery = 512;

// The rows of a source read on a thread of its own, a batch at a time, in
// their order, every kProgressEvery-th one (counting the rows read before
// the reader, `before`) with the source's position and size after it, for a
// progress bar. A failure of the source comes after the rows read before it.
class RowReader {
public:
    RowReader(RowSource &source, qint64 before)
        : source_(source), number_(before),
          batches_([this](std::vector<Row> &batch) { return readBatch(batch); }, 8)
    {
    }

    bool next(QStringList &row, qint64 &position, qint64 &size)
    {
        if (taken_ == batch_.size()) {
            taken_ = 0;
            if (!batches_.next(batch_))
                return false;
        }
        Row &r = batch_[taken_++];
        // The caller's former row goes back with the batch, to be released
        // on the reading thread that allocated its cells.
        row.swap(r.cells);
        position = r.position;
        size = r.size;
        return true;
    }

private:
    struct Row {
        QStringList cells;
        qint64 position = 0;
        qint64 size = 0;
    };
    static constexpr size_t kBatch = 256;
    // A batch of wide rows is cut short, so that the rows read ahead take
    // little memory whatever the file.
    static constexpr qint64 kBatchWeight = 4 * 1024 * 1024;

    // On the reading thread. A batch cut short by a failure is handed out
    // first; the failure follows with the next call.
    // `batch` is one handed out before, given back with the rows the
    // caller is done with: they are released here, and its room reused.
    bool readBatch(std::vector<Row> &batch)
    {
        batch.clear();
        if (failure_)
            std::rethrow_exception(std::exchange(failure_, nullptr));
        batch.reserve(kBatch);
        try {
            qint64 weight = 0;
            while (!ended_ && batch.size() < kBatch && weight < kBatchWeight) {
                Row r;
                if (!source_.next(r.cells)) {
                    ended_ = true;
                    break;
                }
                weight += qint64(r.cells.size()) * qint64(sizeof(QString));
                for (const QString &cell : r.cells)
                    weight += cell.size() * 2;
                // Asking a file for its size costs a system call: only the
                // rows the progress bar is told about learn theirs.
                if (++number_ % kProgressEvery == 0) {
                    r.position = source_.position();
                    r.size = source_.size();
                }
                batch.push_back(std::move(r));
            }
        } catch (...) {
            if (batch.empty())
                throw;
            failure_ = std::current_exception();
        }
        return !batch.empty();
    }

    RowSource &source_;
    // The reading thread's own.
    qint64 number_;
    bool ended_ = false;
    std::exception_ptr failure_;
    // The caller's: the batch being handed out.
    std::vector<Row> batch_;
    size_t taken_ = 0;
    ReadAhead<std::vector<Row>> batches_; // last: its thread starts once the rest is ready
};

void note(QList<ImportReport::Cell> &list, qint64 &count, qint64 row, const QString &column,
          const QString &text)
{
    ++count;
    if (list.size() < ImportReport::kListed)
        list.append({row, column, text});
}

} // namespace

QString readAsWindows1252Message()
{
    return QStringLiteral("Il file non è scritto tutto in UTF-8: è stato letto per intero come "
                          "testo Windows-1252. Controllare nelle schede importate le lettere "
                          "accentate.");
}

QString headingOnlyMessage()
{
    return QStringLiteral("Attenzione: il file scelto contiene soltanto la riga di intestazione. "
                          "Non è stata importata nessuna scheda.");
}

void Reading::check() const
{
    if (cancelled.load(std::memory_order_relaxed))
        throw Cancelled{};
}

QString columnName(const QStringList &headings, qsizetype column)
{
    const QString heading = Text::trim(headings.value(column));
    if (!heading.isEmpty())
        return heading;
    // A, B ... Z, AA, AB ...
    QString letters;
    for (qsizetype n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + char16_t((n - 1) % 26)));
    return QStringLiteral("colonna ") + letters;
}

QString nothingMappedMessage()
{
    return QStringLiteral("Attenzione: nessuna colonna del file è associata a un campo della "
                          "scheda. Indicare almeno un campo da riempire.");
}

Mapping proposeMapping(const RecordLayout &layout, const QStringList &headings)
{
    Mapping mapping;
    QList<bool> taken(qsizetype(layout.fields.size()), false);
    for (const QString &h : headings) {
        const int field = fieldForHeading(layout, h);
        if (field >= 0 && !taken[field]) {
            taken[field] = true;
            mapping.append(field);
        } else {
            mapping.append(-1);
        }
    }
    return mapping;
}

Converted convert(const FieldDef &field, const QString &cell)
{
    Converted c;
    QString text = oneLine(cell);
    switch (field.role) {
    case FieldRole::Money:
        text = Money::fromWritten(text); // "€ 1.234,50" and the like, as the money field reads them
        c.unreadable = !Money::readable(text);
        c.text = Money::normalise(text);
        // An amount whose whole units do not fit the field cannot be stored:
        // cut, it would read as an amount ten or more times smaller.
        if (c.text.indexOf(QLatin1Char(',')) > field.capacity) {
            c.unreadable = true;
            c.text = Money::zero();
        }
        break;
    case FieldRole::ForSale: {
        const QString key = matchKey(text);
        static const QStringList yes{QStringLiteral("si"), QStringLiteral("yes"), QStringLiteral("true"),
                                     QStringLiteral("1"), QStringLiteral("x")};
        static const QStringList no{QString(), QStringLiteral("no"), QStringLiteral("false"),
                                    QStringLiteral("0")};
        if (yes.contains(key))
            c.text = yesText();
        else {
            c.unreadable = !no.contains(key);
            c.text = noText();
        }
        return c;
    }
    case FieldRole::Text:
    case FieldRole::Attachment:
        c.text = text;
        break;
    }
    if (c.text.size() > field.capacity) {
        c.cut = true;
        c.text = Text::trim(c.text.left(field.capacity));
    }
    QList<Windows1252::Replacement> replaced = Windows1252::replacements(c.text);
    if (!replaced.isEmpty() && Windows1252::encode(c.text).size() > field.capacity) {
        // A ligature is stored as the two or three letters it joins, so
        // the text stored can outgrow the field although the text read fits:
        // it is cut, on a whole character, and said to be.
        c.cut = true;
        do
            c.text.chop(1);
        while (Windows1252::encode(c.text).size() > field.capacity);
        c.text = Text::trim(c.text);
        replaced = Windows1252::replacements(c.text);
    }
    c.replaced = Windows1252::describe(replaced);
    return c;
}

static Preview previewAs(const QString &path, int rows, int sheet, qint64 headingRow, Reading *reading,
                         bool windows1252)
{
    std::unique_ptr<RowSource> source = openRows(path, sheet, windows1252);
    if (reading)
        reading->check();
    Preview p;
    if (source->encoding() == QLatin1String("ODS") || source->encoding() == QLatin1String("XLSX"))
        p.sheets = sheetNames(path);
    p.sheet = sheet;
    p.encoding = source->encoding();
    p.separator = source->separator();
    Heading heading = findHeading(*source, headingRow, reading);
    p.headings = heading.cells;
    p.headingRow = heading.row;
    p.headingNamesFields = heading.namesFields;
    RowsBelow below(*source, std::move(heading.below));
    QStringList row;
    qint64 number = heading.row;
    while (below.next(row)) {
        ++number;
        if (reading)
            reading->check();
        row.resize(p.headings.size());
        if (allEmpty(row))
            continue;
        if (p.rows.size() == rows) {
            p.moreRows = true;
            break;
        }
        p.rows.append(row);
        p.rowNumbers.append(number);
    }
    p.rowsLookedAt = number;
    if (p.rows.isEmpty())
        throw Error(headingOnlyMessage());
    return p;
}

PresentCards::PresentCards(const CardStore &store, Reading *reading)
{
    const RecordLayout &layout = store.layout();
    Record card(layout);
    const FieldDef *code = layout.field("CodiceSet") ? layout.field("CodiceSet") : layout.field("CodiceID");
    const FieldDef *name = layout.field("NomeSet") ? layout.field("NomeSet") : layout.field("NomeProgetto");
    if (!code || !name || !QFileInfo::exists(store.path()))
        return;
    try {
        std::atomic<qint64> read = 0;
        qint64 count = 0;
        const bool whole = store.scanParts(
            1,
            [&](int, const char *record, qint64 index) {
                keys_.insert(matchKey(Record::textAt(record, *code)) + QChar(0x1F)
                             + matchKey(Record::textAt(record, *name)));
                if (reading && count > 0 && index % 1024 == 0)
                    reading->permille = int(500 + index * 500 / count);
            },
            [](int) {}, [&](qint64 cards) { count = cards; }, reading ? &reading->cancelled : nullptr, &read);
        if (!whole)
            throw Cancelled{};
    } catch (const CardStore::Failure &e) {
        throw Error(QString::fromUtf8(e.what()));
    }
}

QString PresentCards::key(const RecordLayout &layout, const Record &card)
{
    const FieldDef *code = layout.field("CodiceSet") ? layout.field("CodiceSet") : layout.field("CodiceID");
    const FieldDef *name = layout.field("NomeSet") ? layout.field("NomeSet") : layout.field("NomeProgetto");
    if (!code || !name)
        return QString();
    return matchKey(card.text(*code)) + QChar(0x1F) + matchKey(card.text(*name));
}

bool PresentCards::contains(const Record &card) const
{
    return !keys_.isEmpty() && keys_.contains(key(card.layout(), card));
}

Record cardFromRow(const RecordLayout &layout, const Mapping &mapping, const QStringList &row)
{
    Record card(layout);
    card.setText(layout.money(), Money::zero());
    card.setText(layout.forSale(), noText());
    for (qsizetype col = 0; col < row.size() && col < mapping.size(); ++col) {
        if (mapping.at(col) >= 0) {
            const FieldDef &field = layout.fields[size_t(mapping.at(col))];
            card.setText(field, convert(field, row.at(col)).text);
        }
    }
    return card;
}

ImportReport importFile(const QString &path, const Mapping &mapping, const CardStore &store,
                        const std::function<bool(qint64, qint64)> &progress)
{
    return importFile(path, mapping, store, ImportOptions(), progress);
}

static ImportReport importAs(const QString &path, const Mapping &mapping, const CardStore &store,
                             const ImportOptions &options,
                             const std::function<bool(qint64, qint64)> &progress, bool windows1252)
{
    const RecordLayout &layout = store.layout();
    std::optional<PresentCards> present;
    if (options.skipPresent)
        present.emplace(store);
    std::unique_ptr<RowSource> source = openRows(path, options.sheet, windows1252);
    Heading heading = findHeading(*source, options.headingRow, nullptr);
    const QStringList &headings = heading.cells;
    // Each column's name in the report; the columns without a heading that
    // nothing fills, whose cells are left out.
    QStringList columns;
    QList<qsizetype> unheaded;
    for (qsizetype col = 0; col < headings.size(); ++col) {
        columns.append(columnName(headings, col));
        if (Text::trimmed(headings.at(col)).isEmpty() && mapping.value(col, -1) < 0)
            unheaded.append(col);
    }
    // A card left out as present is named in the report by its name, or
    // else by the first column imported (there is one: a row with nothing
    // to import never gets that far).
    const auto isName = [&](qsizetype col) {
        const QString field = layout.fields[size_t(mapping.at(col))].fieldName();
        return field == QLatin1String("NomeSet") || field == QLatin1String("NomeProgetto");
    };
    qsizetype namedBy = -1;
    for (qsizetype col = 0; col < mapping.size() && col < headings.size(); ++col)
        if (mapping.at(col) >= 0 && (namedBy < 0 || (isName(col) && !isName(namedBy))))
            namedBy = col;

    // What a new card holds before any cell is stored: as the editor
    // clears itself for a new card.
    Record blank(layout);
    blank.setText(layout.money(), Money::zero());
    blank.setText(layout.forSale(), noText());

    ImportReport report;
    report.readAsWindows1252 = windows1252;
    report.headingRow = heading.row;
    try {
        RowsBelow below(*source, std::move(heading.below));
        RowReader rows(below, heading.row);
        store.appendAll([&](const std::function<void(const Record &)> &put) {
            QStringList row;
            Record card(layout);
            qint64 number = report.headingRow;
            qint64 position = 0;
            qint64 size = 0;
            while (rows.next(row, position, size)) {
                ++number;
                if (progress && (number % kProgressEvery) == 0 && !progress(position, size))
                    throw Cancelled{};
                if (allEmpty(row)) {
                    ++report.blankRows;
                    continue;
                }
                // Into the card's own bytes: no new buffer for every row.
                std::copy_n(blank.bytes().constData(), blank.bytes().size(), card.bytes().data());
                if (const auto fixed = options.corrections.constFind(number); fixed != options.corrections.cend()) {
                    for (auto c = fixed->cbegin(); c != fixed->cend(); ++c) {
                        if (c.key() < 0 || c.key() >= headings.size())
                            continue;
                        if (c.key() >= row.size())
                            row.resize(c.key() + 1);
                        row[c.key()] = c.value();
                    }
                }
                if (!holdsData(row, mapping, headings.size())) {
                    for (qsizetype col = 0; col < row.size(); ++col) {
                        if (!Text::trimmed(row.at(col)).isEmpty()) {
                            note(report.withoutData, report.withoutDataCount, number, columnName(headings, col),
                                 row.at(col));
                            break;
                        }
                    }
                    continue;
                }
                for (const qsizetype col : unheaded)
                    if (col < row.size() && !Text::trimmed(row.at(col)).isEmpty())
                        note(report.unheaded, report.unheadedCount, number, columns.at(col), row.at(col));
                for (qsizetype col = headings.size(); col < row.size(); ++col)
                    if (!Text::trimmed(row.at(col)).isEmpty())
                        note(report.unheaded, report.unheadedCount, number, columnName(headings, col), row.at(col));
                for (qsizetype col = 0; col < row.size() && col < mapping.size() && col < headings.size(); ++col) {
                    const int f = mapping.at(col);
                    if (f < 0)
                        continue;
                    const FieldDef &field = layout.fields[size_t(f)];
                    const Converted c = convert(field, row.at(col));
                    if (c.cut)
                        note(report.cut, report.cutCount, number, columns.at(col), row.at(col));
                    if (c.unreadable)
                        note(report.unreadable, report.unreadableCount, number, columns.at(col), row.at(col));
                    if (!c.replaced.isEmpty())
                        note(report.replaced, report.replacedCount, number, columns.at(col), c.replaced);
                    card.setText(field, c.text);
                }
                if (present && present->contains(card)) {
                    note(report.present, report.skipped, number, columns.at(namedBy),
                         card.text(layout.fields[size_t(mapping.at(namedBy))]));
                    continue;
                }
                put(card);
                ++report.imported;
            }
            if (report.imported == 0 && report.skipped == 0 && report.withoutDataCount == 0)
                throw Error(headingOnlyMessage());
        });
    } catch (const CardStore::Failure &e) {
        throw Error(QString::fromUtf8(e.what()));
    }
    // The reading thread has ended with the last row: the source is the
    // caller's again.
    if (progress)
        progress(source->size(), source->size());
    return report;
}

Preview preview(const QString &path, int rows, int sheet, qint64 headingRow, Reading *reading)
{
    try {
        try {
            return previewAs(path, rows, sheet, headingRow, reading, false);
        } catch (const NotUtf8 &) {
            return previewAs(path, rows, sheet, headingRow, reading, true);
        }
    } catch (const std::bad_alloc &) {
        throw Error(Messages::importOutOfMemory());
    }
}

ImportReport importFile(const QString &path, const Mapping &mapping, const CardStore &store,
                        const ImportOptions &options,
                        const std::function<bool(qint64, qint64)> &progress)
{
    bool anything = false;
    for (const int f : mapping)
        anything = anything || f >= 0;
    if (!anything)
        throw Error(nothingMappedMessage());
    // A file that turns out not to be UTF-8 after its first block is read
    // again, whole, as Windows-1252: nothing of the first reading is kept.
    // Memory that runs out refuses the import as any failure does: the
    // file of cards is replaced only once the import is whole.
    try {
        try {
            return importAs(path, mapping, store, options, progress, false);
        } catch (const NotUtf8 &) {
            return importAs(path, mapping, store, options, progress, true);
        }
    } catch (const std::bad_alloc &) {
        throw Error(Messages::importOutOfMemory());
    }
}

QString reportText(const ImportReport &report)
{
    QString text = report.imported == 1 ? Messages::oneCardImported()
                                        : Messages::cardsImported(QString::number(report.imported));
    const auto list = [&](QString (*title)(const QString &), const QList<ImportReport::Cell> &cells,
                          qint64 count) {
        if (count == 0)
            return;
        text += QStringLiteral("\r\n\r\n") + title(QString::number(count));
        for (const ImportReport::Cell &c : cells)
            text += QStringLiteral("\r\n")
                    + Messages::reportCell(QString::number(c.row), c.column, Text::trim(c.text).left(60));
        if (count > cells.size())
            text += QStringLiteral("\r\n- e altre %1.").arg(count - cells.size());
    };
    if (report.readAsWindows1252)
        text += QStringLiteral("\r\n\r\n") + readAsWindows1252Message();
    if (report.headingRow > 1)
        text += QStringLiteral("\r\n\r\n")
                + Messages::rowsAboveHeading(QString::number(report.headingRow),
                                             QString::number(report.headingRow - 1));
    list(&Messages::skippedCards, report.present, report.skipped);
    list(&Messages::rowsWithoutData, report.withoutData, report.withoutDataCount);
    if (report.blankRows > 0)
        text += QStringLiteral("\r\n\r\n") + Messages::blankRows(QString::number(report.blankRows));
    list(&Messages::unheadedCells, report.unheaded, report.unheadedCount);
    list(&Messages::cutCells, report.cut, report.cutCount);
    list(&Messages::unreadableValues, report.unreadable, report.unreadableCount);
    list(&Messages::replacedInImport, report.replaced, report.replacedCount);
    return text;
}

} // namespace Transfer
