// The chart and the content check on the same folders: the lists the chart finds an error in are
// the lists the check refuses for what the list holds, with the same first error. Both read by
// the drill program's readers.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "chart/logic/Content.h"
#include "platform/PosixDisk.h"
#include "tests/support/CheckFixtures.h"
#include "tests/support/TestName.h"
#include "tools/content/ContentCheck.h"

namespace {

bool isList(const std::string& file) {
    for (const char* end : {"/modules.txt", "/units.txt", "/units.enc"})
        if (file.size() >= std::string(end).size() &&
            file.compare(file.size() - std::string(end).size(), std::string::npos, end) == 0)
            return true;
    return false;
}

// A list the unit start refuses for a unit's name: the chart reads no unit by its name, so the
// list is sound to it.
bool isUnitNameError(const CheckProblem& p) {
    return p.what.find("The unit name ") != std::string::npos ||
           p.what.find("The file name that the module and unit names make") != std::string::npos;
}

class ContentAgreesWithCheck : public ::testing::TestWithParam<CheckFixture> {};

TEST_P(ContentAgreesWithCheck, TheChartFindsTheFirstErrorOfEachListTheCheckRefuses) {
    const CheckFixture& f = GetParam();
    TempFolder dir;
    const std::string folder = dir / "content";
    writeFixture(f, folder);
    PosixDisk disk;
    const CheckReport report = checkContent(disk, "VTR", folder);
    const chart::ContentInfo content = chart::readContent(disk, folder, "VTR");
    if (report.ends) {
        // The program ends at its start, before any unit list; the chart reads on where there is
        // a module list to read.
        EXPECT_EQ(content.problem.empty(), pathExists(folder + "/modules.txt")) << content.problem;
        return;
    }
    std::map<std::string, std::string> checked;  // each list the check refuses: its first error
    for (const CheckProblem& p : report.problems)
        if (p.severity == Severity::Error && isList(p.refused) && !isUnitNameError(p) && !checked.count(p.refused))
            checked[p.refused] = p.what;
    std::map<std::string, std::string> charted;
    for (const ProgramError& e : content.listErrors) charted.emplace(e.file(), e.description());
    ASSERT_EQ(charted.size(), checked.size()) << ::testing::PrintToString(charted);
    for (const auto& [file, what] : charted) {
        ASSERT_TRUE(checked.count(file)) << file;
        // The check tells a module without its folder before it looks for the list.
        if (checked[file].rfind("The module folder ", 0) == 0) continue;
        // The check puts an error of a whole list where its module's name stands, the list named.
        EXPECT_NE(checked[file].find(what), std::string::npos) << checked[file] << " / " << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContentAgreesWithCheck, ::testing::ValuesIn(checkFixtures()),
                         [](const ::testing::TestParamInfo<CheckFixture>& kind) {
                             return testNameOf(kind.param.name);
                         });

}  // namespace
