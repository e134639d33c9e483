#include "ui/transfer/BackgroundReading.h"

#include "core/app/Messages.h"
#include "core/transfer/Transfer.h"

#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <new>

namespace {

// How long a reading runs before its progress dialog shows.
constexpr int kDialogDelayMs = 400;

// While the reading runs, the window that waits for it takes no input but
// Esc, which cancels the reading; the progress dialog takes its own.
class InputGuard : public QObject {
public:
    InputGuard(QWidget *window, QProgressDialog &dialog) : window_(window), dialog_(dialog)
    {
        qApp->installEventFilter(this);
    }
    ~InputGuard() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QObject *owner = watched;
        while (owner && !owner->isWidgetType())
            owner = owner->parent();
        if (!owner)
            return false;
        QWidget *window = static_cast<QWidget *>(owner)->window();
        if (window == &dialog_ || (window_ && window != window_))
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            // cancel() alone hides the dialog without saying so: the
            // reading would go on. The signal is what the button sends.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                emit dialog_.canceled();
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> window_;
    QProgressDialog &dialog_;
};

} // namespace

bool readInBackground(QWidget *parent, const QString &label,
                      const std::function<void(Transfer::Reading &)> &work)
{
    Transfer::Reading reading;
    std::exception_ptr failure;
    QProgressDialog dialog(label, QStringLiteral("Annulla"), 0, 1000, parent);
    dialog.setObjectName(QStringLiteral("dlgLettura"));
    dialog.setWindowTitle(QStringLiteral(" Vetrinora"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(kDialogDelayMs);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setValue(0);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] { reading.cancelled = true; });

    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([&] {
        try {
            work(reading);
        } catch (const Transfer::Cancelled &) {
            reading.cancelled = true;
        } catch (const std::bad_alloc &) {
            failure = std::make_exception_ptr(Transfer::Error(Messages::importOutOfMemory()));
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    {
        const InputGuard guard(parent ? parent->window() : nullptr, dialog);
        QTimer progress;
        QObject::connect(&progress, &QTimer::timeout, &dialog, [&] {
            if (dialog.wasCanceled())
                reading.cancelled = true;
            if (!reading.cancelled)
                dialog.setValue(reading.permille);
        });
        progress.start(50);
        if (!watcher.isFinished())
            loop.exec();
        watcher.waitForFinished();
    }
    if (failure)
        std::rethrow_exception(failure);
    return !reading.cancelled;
}
