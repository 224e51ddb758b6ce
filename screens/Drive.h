#pragma once
#include <QWidget>

#include "core/Startup.h"

class QtBoxes;

// The window that is never shown: the owner of the folder chooser.
class Drive : public QWidget, public BrowseOwner {
public:
    explicit Drive(QtBoxes& boxes);
    std::string GetBrowseFolder(const std::string& prompt) override;
    void unload() override;

private:
    QtBoxes& boxes_;
};
