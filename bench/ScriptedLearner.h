#pragma once
#include <QObject>
#include <QString>

// A learner who answers every dialog at the first turn of its event loop: the folder chooser
// with the data folder, any message box (the welcome box) with its default (Yes). Nothing in the
// program changes; the learner only acts on the dialogs the program shows.
class ScriptedLearner : public QObject {
public:
    explicit ScriptedLearner(QString dataFolder) : dataFolder_(std::move(dataFolder)) {}
    long long chooserShown = 0;
    long long folderChosen = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString dataFolder_;
};
