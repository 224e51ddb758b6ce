#pragma once
#include <QString>

#include "platform/Boxes.h"

class QWidget;

// Where the folder chooser opens: the folder Qt's file dialogs showed last (the chooser leaves the
// folder chosen there), or the learner's home folder when there is none (never the working folder
// of whatever started the program).
QString chooserStartFolder();

// Boxes as Qt dialogs. The owner, when set, is the parent of the folder chooser.
class QtBoxes : public Boxes {
public:
    BoxAnswer message(const std::string& text, const std::string& title, BoxButtons buttons, BoxIcon icon,
                      BoxDefault defaultButton) override;
    std::string input(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    std::string chooseFolder(const std::string& prompt) override;
    void setFolderOwner(QWidget* owner) { owner_ = owner; }

private:
    QWidget* owner_ = nullptr;
};
