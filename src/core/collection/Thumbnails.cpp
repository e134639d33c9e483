#include "core/collection/Thumbnails.h"

#include "core/collection/FileChanges.h"

#include "core/platform/AtomicFile.h"
#include "core/platform/System.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <QUrl>

#ifndef VETRINORA_VERSION
#define VETRINORA_VERSION "1.0"
#endif

namespace Thumbnails {

namespace {

const QString kUri = QStringLiteral("Thumb::URI");
const QString kMTime = QStringLiteral("Thumb::MTime");
const QString kSize = QStringLiteral("Thumb::Size");
// The rules keep whole seconds; the rest of the time is this program's own key.
const QString kNanoseconds = QStringLiteral("X-Vetrinora::MTime-Nanoseconds");

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kOwnerFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Creates the folders of the cache that are missing, each readable by the
// user alone.
bool makeFolders(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path && !makeFolders(parent))
        return false;
    if (!QDir().mkdir(path) && !QFileInfo(path).isDir())
        return false;
    QFile::setPermissions(path, kOwnerFolder);
    return true;
}

bool writePng(const QString &path, QImage image, const QString &photo, const Stamp &stamp)
{
    image.setText(kUri, uri(photo));
    image.setText(kMTime, QString::number(stamp.seconds));
    image.setText(kSize, QString::number(stamp.size));
    image.setText(kNanoseconds, QString::number(stamp.nanoseconds));
    image.setText(QStringLiteral("Software"), QStringLiteral("Vetrinora " VETRINORA_VERSION));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return false;
    if (!makeFolders(QFileInfo(path).absolutePath()))
        return false;
    // A cache entry is made again when lost: it need not wait for the disk,
    // but a reader never sees half of it.
    platform::AtomicFile file(path);
    file.setDurable(false);
    if (!file.open())
        return false;
    QFile::setPermissions(file.temporaryPath(), kOwnerOnly);
    if (!file.write(bytes) || !file.commit())
        return false;
    QFile::setPermissions(path, kOwnerOnly);
    return true;
}

// The PNG at `path` when it names this photo as it is now: its URI and
// time, and its size and the time's nanoseconds where the entry gives them
// (another program's thumbnail may not).
QImage readEntry(const QString &path, const QString &photo, const Stamp &stamp)
{
    if (stamp.seconds < 0)
        return {};
    QImageReader reader(path, "png");
    QImage image = reader.read();
    if (image.isNull() || image.text(kUri) != uri(photo) || image.text(kMTime) != QString::number(stamp.seconds))
        return {};
    const QString size = image.text(kSize);
    if (!size.isEmpty() && size != QString::number(stamp.size))
        return {};
    const QString nanoseconds = image.text(kNanoseconds);
    if (!nanoseconds.isEmpty() && nanoseconds != QString::number(stamp.nanoseconds))
        return {};
    return image;
}

} // namespace

QString folder()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return QDir::cleanPath(cache + QStringLiteral("/thumbnails"));
}

QString sizeFolder(Size size)
{
    return folder() + (size == Size::Large ? QStringLiteral("/large") : QStringLiteral("/normal"));
}

QString failFolder() { return folder() + QStringLiteral("/fail/vetrinora-" VETRINORA_VERSION); }

QString uri(const QString &photo)
{
    return QUrl::fromLocalFile(QDir::cleanPath(QFileInfo(photo).absoluteFilePath()))
        .toString(QUrl::FullyEncoded);
}

namespace {
QString entryName(const QString &photo)
{
    return QString::fromLatin1(QCryptographicHash::hash(uri(photo).toUtf8(), QCryptographicHash::Md5).toHex())
           + QStringLiteral(".png");
}
} // namespace

QString cachePath(const QString &photo, Size size) { return sizeFolder(size) + QLatin1Char('/') + entryName(photo); }

QString failPath(const QString &photo) { return failFolder() + QLatin1Char('/') + entryName(photo); }

Stamp stamp(const QString &photo) { return platform::fileStamp(photo); }

QImage cached(const QString &photo, Size size, const Stamp &stamp)
{
    QImage image = readEntry(cachePath(photo, size), photo, stamp);
    const int n = pixels(size);
    // Another program's thumbnail larger than the size it is filed under.
    if (!image.isNull() && (image.width() > n || image.height() > n))
        image = image.scaled(n, n, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool failedBefore(const QString &photo, const Stamp &stamp)
{
    const QString path = failPath(photo);
    return QFileInfo::exists(path) && !readEntry(path, photo, stamp).isNull();
}

QImage decode(const QString &photo, Size size)
{
    QImageReader reader(photo);
    reader.setAutoTransform(true);
    const int n = pixels(size);
    const QSize full = reader.size();
    // JPEG decodes straight at a fraction of its size: far quicker than
    // decoding it whole and scaling down.
    if (full.isValid() && (full.width() > n || full.height() > n)) {
        QSize fit = full.scaled(n, n, Qt::KeepAspectRatio);
        reader.setScaledSize(fit.expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.width() > n || image.height() > n)
        image = image.scaled(n, n, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool store(const QString &photo, const Stamp &stamp, const QImage &thumbnail, Size size)
{
    return writePng(cachePath(photo, size), thumbnail, photo, stamp);
}

bool storeFailure(const QString &photo, const Stamp &stamp)
{
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    return writePng(failPath(photo), mark, photo, stamp);
}

void forget(const QStringList &photos)
{
    for (const QString &photo : photos)
        for (const QString &path : {cachePath(photo, Size::Normal), cachePath(photo, Size::Large), failPath(photo)})
            QFile::remove(path);
}

Result thumbnail(const QString &photo, Size size, bool save)
{
    Result result;
    result.stamp = stamp(photo);
    if (result.stamp.seconds < 0)
        return result;
    result.image = cached(photo, size, result.stamp);
    if (!result.image.isNull()) {
        result.state = Result::Cached;
        return result;
    }
    if (failedBefore(photo, result.stamp)) {
        result.state = Result::Failed;
        return result;
    }
    result.image = decode(photo, size);
    if (result.image.isNull()) {
        result.state = Result::Failed;
        if (save)
            storeFailure(photo, result.stamp);
        return result;
    }
    result.state = Result::Made;
    if (save)
        store(photo, result.stamp, result.image, size);
    return result;
}

} // namespace Thumbnails

namespace {
// Made thumbnails wait to be written while there is decoding to do, but
// never more than this many.
constexpr std::size_t kUnsavedMost = 256;
} // namespace

ThumbnailQueue::ThumbnailQueue(Thumbnails::Size size, QObject *parent) : QObject(parent), size_(size)
{
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    setMemoryLimit(16 << 20);
    connect(&FileChanges::instance(), &FileChanges::changed, this, &ThumbnailQueue::forget);
}

ThumbnailQueue::~ThumbnailQueue()
{
    {
        QMutexLocker lock(&mutex_);
        stopping_ = true;
        waiting_.clear();
    }
    // What was made is still written.
    pool_.waitForDone();
}

void ThumbnailQueue::setMemoryLimit(qint64 bytes) { memory_.setMaxCost(qsizetype(std::max<qint64>(bytes / 1024, 1))); }

void ThumbnailQueue::setSize(Thumbnails::Size size)
{
    if (size == size_)
        return;
    {
        QMutexLocker lock(&mutex_);
        size_ = size;
        // Not started: asked for again at the new size. Being made: dropped
        // as it arrives (deliver() compares the sizes).
        for (const QString &photo : waiting_)
            inProgress_.remove(photo);
        waiting_.clear();
    }
    memory_.clear();
}

ThumbnailQueue::Found ThumbnailQueue::find(const QString &photo)
{
    const Thumbnails::Stamp now = Thumbnails::stamp(photo);
    if (now.seconds < 0)
        return {State::NoPhoto, {}};
    if (const Kept *kept = memory_.object(photo); kept && kept->stamp == now)
        return {kept->state, kept->image};
    return {};
}

int ThumbnailQueue::busy() const
{
    QMutexLocker lock(&mutex_);
    return int(inProgress_.size());
}

bool ThumbnailQueue::changedSince(const QString &photo, quint64 begun) const
{
    const auto at = changedAt_.constFind(photo);
    return at != changedAt_.constEnd() && *at > begun;
}

void ThumbnailQueue::forget(const QStringList &photos)
{
    {
        QMutexLocker lock(&mutex_);
        ++changes_;
        for (const QString &photo : photos)
            changedAt_.insert(photo, changes_);
        std::erase_if(unsaved_, [&](const Made &made) { return changedSince(made.photo, made.begun); });
    }
    // A worker writes a thumbnail only while it holds the mutex and the
    // photo has not changed since its making began; one written just before
    // the change was noted above goes now.
    Thumbnails::forget(photos);
    for (const QString &photo : photos) {
        memory_.remove(photo);
        emit ready(photo);
    }
}

void ThumbnailQueue::want(const QStringList &photos)
{
    QMutexLocker lock(&mutex_);
    // What was wanted before and not started is wanted no more.
    for (const QString &photo : waiting_)
        inProgress_.remove(photo);
    waiting_.clear();
    for (const QString &photo : photos) {
        if (inProgress_.contains(photo))
            continue;
        inProgress_.insert(photo, false);
        waiting_.push_back(photo);
    }
    while (workers_ < pool_.maxThreadCount() && workers_ < int(waiting_.size())) {
        ++workers_;
        pool_.start([this] { work(); });
    }
}

void ThumbnailQueue::work()
{
    for (;;) {
        Made made;
        bool save = false;
        {
            QMutexLocker lock(&mutex_);
            const bool make = !waiting_.empty() && (unsaved_.size() < kUnsavedMost || unsaved_.empty());
            if (make) {
                made.photo = waiting_.front();
                waiting_.pop_front();
                inProgress_[made.photo] = true;
                made.size = size_;
                made.begun = changes_;
            } else if (!unsaved_.empty()) {
                made = std::move(unsaved_.front());
                unsaved_.pop_front();
                save = true;
            } else {
                --workers_;
                return;
            }
        }
        if (save) {
            // Written only if the photo is still the one it was made from;
            // the mutex keeps forget() waiting until the file is in place.
            QMutexLocker lock(&mutex_);
            if (changedSince(made.photo, made.begun))
                continue;
            if (made.result.state == Thumbnails::Result::Made)
                Thumbnails::store(made.photo, made.result.stamp, made.result.image, made.size);
            else
                Thumbnails::storeFailure(made.photo, made.result.stamp);
            continue;
        }
        // Shown first, written when nothing waits to be shown.
        made.result = Thumbnails::thumbnail(made.photo, made.size, false);
        if (made.result.state == Thumbnails::Result::Made || made.result.state == Thumbnails::Result::Failed) {
            QMutexLocker lock(&mutex_);
            unsaved_.push_back(made);
        }
        QMetaObject::invokeMethod(this, [this, made] { deliver(made); }, Qt::QueuedConnection);
    }
}

void ThumbnailQueue::deliver(const Made &made)
{
    bool current = false;
    {
        QMutexLocker lock(&mutex_);
        inProgress_.remove(made.photo);
        current = made.size == size_ && !changedSince(made.photo, made.begun);
        // Once no worker runs, nothing under way is older than the changes noted.
        if (workers_ == 0 && inProgress_.isEmpty() && unsaved_.empty())
            changedAt_.clear();
    }
    if (current && made.result.stamp.seconds >= 0) {
        auto *kept = new Kept{State::Failed, {}, made.result.stamp};
        if (made.result.state == Thumbnails::Result::Made || made.result.state == Thumbnails::Result::Cached)
            kept->state = State::Ready, kept->image = made.result.image;
        memory_.insert(made.photo, kept, qsizetype(made.result.image.sizeInBytes() / 1024 + 1));
    }
    // Also when dropped: the card is drawn again and asks anew.
    emit ready(made.photo);
}
