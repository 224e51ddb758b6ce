#pragma once
#include <memory>
#include <vector>

#include "drill/UnitStart.h"

class QWidget;

#include "core/Startup.h"

class Module1;
class Form1;
class Form2;
class Form3;
class Fluency;
class Summary;
class Maintenance;

// The program's windows. Each is loaded (created) at its first use and kept until the end.
class Screens : public FirstScreen {
public:
    explicit Screens(Module1& m);
    ~Screens() override;

    Form1& form1();
    Form2& form2();
    Form3& form3();
    Fluency& fluency();
    Summary& summary();  // loading it runs its first screenrefresh
    Maintenance& maintenance();

    bool isLoaded(const QWidget* window) const;
    bool form1Loaded() const { return form1_ != nullptr; }
    bool form2Loaded() const { return form2_ != nullptr; }
    bool summaryLoaded() const { return summary_ != nullptr; }
    bool maintenanceLoaded() const { return maintenance_ != nullptr; }
    bool form3Loaded() const { return form3_ != nullptr; }
    bool fluencyLoaded() const { return fluency_ != nullptr; }

    // The unit start's windows, the loading notice and the drill window, loaded and made ready to
    // show. Runs by itself once the practice screen has first painted, while the learner chooses
    // a unit: the first unit start of a process then waits for what every later one does.
    void prepareUnitStart();

    // A click on the practice screen's unit button `index`: the unit start, and the practice
    // screen gone once the run has started.
    void startUnit(int index, const RunStart& standIn);
    // The loading notice on the screen at once, as the unit start's first sight; and gone.
    void showNotice();
    void hideNotice();
    // A run that did not start: back on the practice screen.
    void practiceAgain();
    // A run that has ended: from the drill window to the summary, refreshed.
    void summaryAfterRun();
    // Drill Errors on the summary: error practice over those rows of the unit just drilled, the
    // loading notice up while the unit is read; the summary gone, for the drill window or, when
    // no run starts, the practice screen.
    void drillErrors(const std::vector<int>& rows);

    // Select New Module, from the practice or the summary screen: the module screen filled again
    // and shown, the screen it came from and the summary hidden, every file closed. Each step runs
    // with its errors ignored.
    void selectNewModule(QWidget& from);

    // Exit: unload the windows, most recently loaded first; the first unload ends the program.
    [[noreturn]] void endProgram();

    // Start-up's view of the module selection screen.
    void load() override;
    void Init() override;
    void show() override;

private:
    Module1& m_;
    std::unique_ptr<Form1> form1_;
    std::unique_ptr<Form2> form2_;
    std::unique_ptr<Form3> form3_;
    std::unique_ptr<Fluency> fluency_;
    std::unique_ptr<Summary> summary_;
    std::unique_ptr<Maintenance> maintenance_;
};
