#pragma once
#include <string>

#include "screens/ProgramWindow.h"

class Screens;
class QListWidget;

// The maintenance screen: lists the removal lists of the data folder and deletes the one the
// learner selects.
class Maintenance : public ProgramWindow {
public:
    // The first load points the file list at the removal lists and fills it.
    Maintenance(Module1& m, Screens& screens);

    // Reads the file list anew from the folder.
    void refreshList();

private:
    void Command1_Click();  // Delete
    void Command2_Click();  // Exit

    // Fills the list from the folder; throws when the folder cannot be listed.
    void fillList();
    // Fills the list; a folder that cannot be listed leaves it empty, with a box when asked.
    bool listOrReport(bool report);
    // The name selected in the list, empty when nothing is selected.
    std::string selectedName() const;

    Screens& screens_;
    QListWidget* File1_ = nullptr;
    std::string folder_;
    std::string pattern_;
    // The first opening refreshes right after the first load; one failure gets one box.
    bool failureShownAtLoad_ = false;
};
