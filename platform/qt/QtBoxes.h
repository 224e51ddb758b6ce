#pragma once
#include "platform/Boxes.h"

class QWidget;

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
