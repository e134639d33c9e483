#pragma once
// Small pictures of the cards' photos, kept where the desktop keeps them
// (the shared thumbnail cache of freedesktop.org): PNG files under
// $XDG_CACHE_HOME/thumbnails/normal (at most 128 pixels a side) and large
// (256), named after the MD5 of the photo's file:// URI and carrying that
// URI and the photo's modification time, so that the file manager and this
// program use each other's thumbnails and a changed photo is thumbnailed
// anew. A thumbnail belongs to its photo only while the photo's time and
// size are those it records: Thumb::MTime in whole seconds and Thumb::Size
// as the rules name them, and the time's part below the second in a key of
// this program's own (X-Vetrinora::MTime-Nanoseconds), checked when present.
// Two photos written within one second can still have the same time and
// size: whoever renames or rewrites photos says so through FileChanges,
// which drops their thumbnails here and in every queue's memory. A photo
// that cannot be read leaves a failure entry under
// fail/vetrinora-<version>/ and is not tried again until it changes.
//
// ThumbnailQueue makes them on worker threads, the most wanted first, and
// keeps a small number of them in memory.

#include <QCache>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include "core/platform/System.h"

#include <deque>

namespace Thumbnails {

enum class Size { Normal = 128, Large = 256 };
inline int pixels(Size size) { return int(size); }

// $XDG_CACHE_HOME/thumbnails ($HOME/.cache/thumbnails when it is not set),
// without a trailing separator.
QString folder();
// The folder of one size ("…/thumbnails/normal") and of this program's
// failure entries ("…/thumbnails/fail/vetrinora-1.0").
QString sizeFolder(Size size);
QString failFolder();
// The photo's absolute file:// URI, percent-encoded.
QString uri(const QString &photo);
// Where the thumbnail of a photo and its failure entry lie.
QString cachePath(const QString &photo, Size size);
QString failPath(const QString &photo);
// The photo's modification time and size; `seconds` is -1 when there is
// no file.
using Stamp = platform::FileStamp;
Stamp stamp(const QString &photo);

// A thumbnail of the cache that belongs to the photo as it is now (its URI,
// modification time and size match), or a null image.
QImage cached(const QString &photo, Size size, const Stamp &stamp);
// Whether the photo, as it is now, already failed.
bool failedBefore(const QString &photo, const Stamp &stamp);
// The photo decoded at thumbnail size (never enlarged), or a null image
// when it cannot be read.
QImage decode(const QString &photo, Size size);
// Writes a thumbnail or a failure entry into the cache, in one step and
// readable by the user alone; false when the cache refuses it.
bool store(const QString &photo, const Stamp &stamp, const QImage &thumbnail, Size size);
bool storeFailure(const QString &photo, const Stamp &stamp);
// Removes the thumbnails of both sizes and the failure entries of these
// photos from the cache.
void forget(const QStringList &photos);

struct Result {
    enum State { Missing, Cached, Made, Failed } state = Missing;
    QImage image; // null unless Cached or Made
    Stamp stamp;  // the photo's when it was read
};
// The thumbnail of a photo: from the cache, or decoded and (with `save`)
// stored; a photo that cannot be read gets its failure entry.
Result thumbnail(const QString &photo, Size size, bool save = true);

} // namespace Thumbnails

class ThumbnailQueue : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailQueue(Thumbnails::Size size, QObject *parent = nullptr);
    // Waits for the pictures being made; what is still waiting is dropped.
    ~ThumbnailQueue() override;

    Thumbnails::Size size() const { return size_; }
    // Another size from now on: what memory holds and what waits is dropped.
    void setSize(Thumbnails::Size size);

    enum class State { Waiting, Ready, NoPhoto, Failed };
    struct Found {
        State state = State::Waiting;
        QImage image; // when Ready
    };
    // What memory holds for the photo as it is on disk now; never waits.
    Found find(const QString &photo);
    // Replaces what waits to be made with these photos, the first made
    // first; photos held in memory or being made are left out.
    void want(const QStringList &photos);
    // The most memory the kept thumbnails may take.
    void setMemoryLimit(qint64 bytes);
    qint64 memoryLimit() const { return qint64(memory_.maxCost()) * 1024; }
    // How many photos wait or are being made.
    int busy() const;
    // These photos changed: what memory holds of them, and what is being
    // made of them as they were, is dropped (FileChanges calls it).
    void forget(const QStringList &photos);

signals:
    // A photo's thumbnail (or its failure) is now in memory.
    void ready(const QString &photo);

private:
    struct Kept {
        State state;
        QImage image;
        Thumbnails::Stamp stamp; // the photo's, as the thumbnail was made
    };
    // A thumbnail made, or failed, from a photo as it was when its making
    // began (`begun`, a count of forget() calls).
    struct Made {
        QString photo;
        Thumbnails::Size size = Thumbnails::Size::Normal;
        quint64 begun = 0;
        Thumbnails::Result result;
    };
    void work();
    void deliver(const Made &made);
    // Whether the photo changed since `begun`; under the mutex.
    bool changedSince(const QString &photo, quint64 begun) const;

    Thumbnails::Size size_;
    QCache<QString, Kept> memory_; // by photo, cost in kilobytes
    QThreadPool pool_;
    mutable QMutex mutex_;
    std::deque<QString> waiting_;          // photos to make, most wanted first
    QHash<QString, bool> inProgress_;      // photos being made or waiting
    std::deque<Made> unsaved_;             // made, to be written
    quint64 changes_ = 0;                  // forget() calls so far
    QHash<QString, quint64> changedAt_;    // photo to the forget() that named it last
    int workers_ = 0;
    bool stopping_ = false;
};
