#pragma once
// A reading of a file the user brings (the first rows of a spreadsheet, the
// cards already in a catalogue) done on a thread of the pool while the
// window that asked for it goes on drawing itself: a large sheet takes
// seconds to open. Once the reading lasts more than a moment a progress
// dialog ("dlgLettura") shows how far it has come, with "Annulla"; until
// then the waiting window takes no input, so nothing is started twice.

#include "core/transfer/CsvImport.h"

#include <QString>
#include <functional>

class QWidget;

// Runs `work` and returns true once it has ended, false when the user
// cancelled it (Annulla, Esc or the dialog's close button): the work is
// told through its Reading and stops at its next check, and this returns
// only once it has stopped. What `work` throws, other than
// Transfer::Cancelled, is thrown again here.
bool readInBackground(QWidget *parent, const QString &label,
                      const std::function<void(Transfer::Reading &)> &work);
