#pragma once
#include <string>
#include <vector>

namespace chart::testing {

// What a generated learner's row must show.
struct ExpectedRow {
    std::string folder;  // below the class folder
    std::string module, unit;
    std::size_t runs = 0;
    bool decisionDue = false;
    bool aimMet = false;
};

// Writes a class folder of learners' data folders, two classes deep ("4a/Learner 01/data"), each
// learner in one of five ways: steady growth above the line of progress, the last three days
// below it, flat practice without an aim date, the aim met, or two units. Every sixth learner's
// log is only enciphered (record.enc). Learners are "Learner 01" and on, or the names given. The
// rows the class view must give, in its order.
std::vector<ExpectedRow> writeClassFolder(const std::string& folder, int learners, const std::string& key,
                                          const std::vector<std::string>& names = {});

}  // namespace chart::testing
