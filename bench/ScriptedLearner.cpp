/*
 * Answers dialogs from an application-wide event filter by queueing the reply when a dialog's Show
 * event passes.
 */
#include "bench/ScriptedLearner.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "bench/Child.h"

bool ScriptedLearner::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show) return false;
    if (auto* chooser = qobject_cast<QFileDialog*>(watched)) {
        // Queued, because the Show event arrives while the dialog is still being shown; the answer
        // must wait for its event loop.
        QMetaObject::invokeMethod(
            this,
            [this, chooser] {
                if (chooserShown == 0) chooserShown = monotonicNanos();
                chooser->selectFile(dataFolder_);
                // Stamped before accepting, so the time the program takes after the choice is
                // counted in full.
                folderChosen = monotonicNanos();
                QMetaObject::invokeMethod(chooser, "accept");  // what its Choose button does
            },
            Qt::QueuedConnection);
    } else if (auto* box = qobject_cast<QMessageBox*>(watched)) {
        QMetaObject::invokeMethod(
            this,
            [box] {
                if (QAbstractButton* yes = box->defaultButton()) yes->click();
            },
            Qt::QueuedConnection);
    }
    return false;
}
