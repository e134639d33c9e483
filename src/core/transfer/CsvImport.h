#pragma once
// Cards in from a CSV file or the program's own spreadsheet export. Every
// cell is stored as the card editor would store what was typed into its
// field: trimmed, line breaks as blanks, cut to the field's capacity, the
// amount normalised as the money field does, the for-sale flag read from
// "Sì", "si", "yes", "true", "1", "x" (yes) or "No", "no", "false", "0" or an
// empty cell (no). The cards are appended in one step: a failure or a cancel
// half-way leaves the record file as it was.

#include "core/cards/CardStore.h"
#include "core/transfer/Rows.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

namespace Transfer {

// For each column of the file, the index of the layout field it fills, or -1.
using Mapping = QList<int>;

// The mapping proposed from the heading row: each heading that names a field
// by its caption or field name (case and accents aside) fills it; a field is
// filled by its first column only.
Mapping proposeMapping(const RecordLayout &layout, const QStringList &headings);

// One cell made ready for its field.
struct Converted {
    QString text;           // what is stored
    bool cut = false;       // longer than the field: the end is lost
    bool unreadable = false; // an amount or a yes/no that could not be read
    QString replaced;       // characters stored as others: "ő → o, Ω → ?"
};
Converted convert(const FieldDef &field, const QString &cell);

// A reading done on a thread of its own for a window that waits for it:
// the window sets `cancelled`, and reads how far the reading has come.
struct Reading {
    std::atomic<bool> cancelled = false;
    std::atomic<int> permille = 0; // thousandths of the whole reading
    // Throws Transfer::Cancelled once the window has cancelled the reading.
    void check() const;
};

// The heading row is looked for among the first rows of a file: the first
// row one of whose cells names a field of a set or MOC card (as
// proposeMapping reads it). Titles, notes and blank lines above it are
// skipped. When none of these rows names a field, the first row with a cell
// is taken. Its empty cells at the end are left out: a column without a
// heading is not imported.
inline constexpr int kHeadingSearch = 50;

// The first rows of a file, for the preview.
struct Preview {
    QStringList headings;
    QList<QStringList> rows;  // each as wide as the headings
    QString encoding;
    QChar separator;
    bool moreRows = false;
    QList<qint64> rowNumbers; // each row's number in the file, its first row being 1
    QStringList sheets;       // a spreadsheet's sheets (empty for a CSV file)
    int sheet = 0;            // the sheet shown
    qint64 headingRow = 1;    // the heading row's number in the file
    bool headingNamesFields = true; // false: no row looked at names a field
    qint64 rowsLookedAt = 0;  // rows of the file read for the preview
};
// `headingRow`: the row of the headings (1 the first row of the file), or 0
// to find it. `reading`, when given, is checked between rows (Cancelled)
// and told how far the reading has come. Throws Transfer::Error for an
// empty file, a file with nothing below its heading row or a file that is
// no CSV.
Preview preview(const QString &path, int rows = 20, int sheet = 0, qint64 headingRow = 0,
                Reading *reading = nullptr);

// The cards of a catalogue by their identity: set code and name for sets,
// code ID and project name for MOCs (case, accents and blanks aside).
class PresentCards {
public:
    // `reading`, when given, is checked between batches of cards (Cancelled)
    // and told how far the reading has come.
    explicit PresentCards(const CardStore &store, Reading *reading = nullptr);
    bool contains(const Record &card) const;
    static QString key(const RecordLayout &layout, const Record &card);

private:
    QSet<QString> keys_;
};

// The card a row of the file gives under `mapping`, as the import stores it.
Record cardFromRow(const RecordLayout &layout, const Mapping &mapping, const QStringList &row);

struct ImportOptions {
    int sheet = 0;            // the sheet of a spreadsheet
    qint64 headingRow = 0;    // the row of the headings, 0 to find it as the preview does
    bool skipPresent = false; // leave out the cards already in the catalogue
    // Cells corrected in the preview: file row number -> column -> text.
    QHash<qint64, QHash<int, QString>> corrections;
};

struct ImportReport {
    qint64 imported = 0;
    struct Cell {
        qint64 row;     // the row of the file, the heading row being 1
        QString column; // its heading
        QString text;   // the cell as read
    };
    QList<Cell> cut;        // cells cut to their field's capacity
    QList<Cell> unreadable; // amounts and yes/no cells that could not be read
    QList<Cell> replaced;   // cells with characters stored as others, the text
                            // being the list of replacements
    qint64 cutCount = 0;
    qint64 unreadableCount = 0;
    qint64 replacedCount = 0;
    bool readAsWindows1252 = false; // taken for UTF-8 at first, it was not
    qint64 skipped = 0; // cards already in the catalogue, left out
    QList<Cell> present; // their rows, with the card's name
    qint64 headingRow = 1; // the rows above it are not imported
    qint64 blankRows = 0;  // rows below the headings without a single cell
    // Rows with cells only in columns not imported: their first such cell.
    QList<Cell> withoutData;
    qint64 withoutDataCount = 0;
    // Cells in columns without a heading ("colonna H"), not imported.
    QList<Cell> unheaded;
    qint64 unheadedCount = 0;
    static constexpr int kListed = 200; // cells kept in each list
};

// Appends every row of the file after the heading row to `store`. Rows whose
// cells are all empty are skipped, and so are rows with nothing in the
// columns imported; cells in columns without a heading are left out. Every
// row not imported, and every cell left out, is counted in the report. Throws Transfer::Error (nothing appended)
// for bad input or a failing record file, Transfer::Cancelled when
// `progress` (bytes read, file size) returns false. The file is read on a
// thread of its own while the rows read before are converted and written;
// `progress` is called on the caller's thread.
ImportReport importFile(const QString &path, const Mapping &mapping, const CardStore &store,
                        const std::function<bool(qint64, qint64)> &progress = {});
ImportReport importFile(const QString &path, const Mapping &mapping, const CardStore &store,
                        const ImportOptions &options,
                        const std::function<bool(qint64, qint64)> &progress = {});

// The report shown at the end of an import.
QString reportText(const ImportReport &report);

QString headingOnlyMessage();
QString readAsWindows1252Message();
QString nothingMappedMessage();

// A column as the report names it: its heading, or "colonna H" (the letter
// a spreadsheet gives it) for a column without one.
QString columnName(const QStringList &headings, qsizetype column);

} // namespace Transfer
