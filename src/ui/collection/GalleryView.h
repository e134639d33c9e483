#pragma once
// The collection window's gallery: the cards of the collection model as
// their first photos, each with its name and, once the totals are read, its
// value. It shows the same rows as the table, in the same order and through
// the same filter, and is given the table's selection. Thumbnails are made
// on worker threads, those on screen first; until one arrives its card shows
// the placeholder picture.
//
// The pictures are zoomed from 64 to 256 pixels a side (Ctrl and the wheel,
// Ctrl + and Ctrl - anywhere in the window while the gallery shows, or the
// slider of its zoom bar): up to 128 device pixels from the desktop's
// "normal" thumbnails, above from its "large" ones.

#include "core/collection/Thumbnails.h"

#include <QHash>
#include <QImage>
#include <QListView>
#include <QPointer>

class CollectionModel;
class QSlider;

class GalleryView : public QListView {
    Q_OBJECT
public:
    explicit GalleryView(CollectionModel *model, QWidget *parent = nullptr);

    CollectionModel *collection() const { return model_; }
    ThumbnailQueue *thumbnails() const { return queue_; }
    // The photo a shown row stands for: the first photo of its card.
    QString photoOf(int row) const;
    // The rows on screen now, in reading order.
    QList<int> visibleRows() const;
    // The side of a picture, in the window's pixels: at first, and the
    // least, the most and the step of the zoom.
    static constexpr int kPicture = 128;
    static constexpr int kLeastPicture = 64;
    static constexpr int kMostPicture = 256;
    static constexpr int kPictureStep = 32;
    int picture() const { return picture_; }
    // Zooms to `side` pixels, brought within the least and the most and to
    // a whole step (any number: a setting read back is not trusted).
    void setPicture(int side);
    // The label and the slider of the zoom, laid out by the window beside
    // the gallery; shown and hidden with it.
    QWidget *zoomBar() const { return zoomBar_; }
    QSlider *zoomSlider() const { return sldMiniature_; }
    // The placeholder drawn for a card without a thumbnail.
    QImage placeholder(bool archive) const;

    void setVisible(bool visible) override;

signals:
    // Enter or a double click on a card.
    void openRequested();
    void pictureChanged(int side);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Asks for the thumbnails on screen and the next screen's, in that order.
    void requestVisible();
    void scheduleRequest();
    void followColumns();
    QList<int> rowsWithin(int from, int to) const;

    // The thumbnails' size for the pictures' side on this screen.
    Thumbnails::Size thumbnailSize() const;

    CollectionModel *model_;
    ThumbnailQueue *queue_;
    QPointer<QWidget> zoomBar_;
    QSlider *sldMiniature_;
    int picture_ = kPicture;
    int wheel_ = 0; // eighths of a degree turned with Ctrl, not yet a step
    QHash<QString, int> onScreen_; // photo to row, as last asked
    bool requestPending_ = false;
};
