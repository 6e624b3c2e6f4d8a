#include "tudo/skipped_files.h"

#include <cerrno>
#include <cstdio>
#include <set>

#include "tudo/platform/machine.h"
#include "tudo/programs.h"

namespace tudo {

namespace {

// A sound that is missing is asked for at every click; once a run is
// enough to say it.
std::set<std::string> reported;
uint64_t reportedGeneration = 0;

}  // namespace

void ReportSkippedFile(const std::string& fileName, const std::string& problem, const std::string& outcome) {
    Trace("skip " + fileName + " (" + problem + ")");
    if (reportedGeneration != platform::MachineGeneration()) {
        reportedGeneration = platform::MachineGeneration();
        reported.clear();
    }
    if (!reported.insert(fileName).second) return;
    std::fprintf(stderr, "%s: %s %s; %s\n", program_invocation_short_name, fileName.c_str(), problem.c_str(),
                 outcome.c_str());
}

}  // namespace tudo
