// The body of the stand-in child programs the dispatcher tests run in place
// of roam, fight, history and savegame. Each run appends its role and its
// arguments to "standin.log" in the game directory, then follows line N of
// "standin.plan" (N = the runs so far, this one included): "TICKS|CONTENT"
// waits TICKS clock ticks, then writes CONTENT as current\stat.dat (one
// line, CR LF). CONTENT "<empty>" writes an empty stat.dat, "<no main>"
// deletes current\main.dat, "<load>" writes a current\main.dat and "camp"
// as a save slot would bring them; "<fail>" stops with a fatal error and "<signal>"
// is ended by SIGTERM, both writing nothing, as a program that fails at
// start. Past the plan's end the stand-in writes "quit", so no test can loop
// for ever.
#pragma once
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "tudo/fatal.h"
#include "tudo/files.h"
#include "tudo/programs.h"
#include "tudo/video.h"

namespace standin {

inline const char* role = "";

inline int Body(int argc, char** argv) {
    {
        std::ofstream log(tudo::HostPath("standin.log"), std::ios::app);
        log << role;
        for (int i = 1; i < argc; ++i) log << " " << argv[i];
        log << "\n";
    }
    std::vector<std::string> runs, plan;
    std::string line;
    for (std::ifstream log(tudo::HostPath("standin.log")); std::getline(log, line);) runs.push_back(line);
    for (std::ifstream in(tudo::HostPath("standin.plan")); std::getline(in, line);) plan.push_back(line);
    std::string step = runs.size() <= plan.size() ? plan[runs.size() - 1] : "0|quit";
    size_t bar = step.find('|');
    tudo::DelayTicks(uint16_t(std::stoi(step.substr(0, bar))));
    std::string content = step.substr(bar + 1);
    if (content == "<fail>") tudo::Fatal(std::string("the stand-in for ") + role + " fails at start");
    if (content == "<signal>") std::raise(SIGTERM);
    if (content == "<load>") {
        tudo::MakeFolder("current");
        tudo::WriteFileText("current\\main.dat", "Ryahn  \r\n");
        content = "camp";
    }
    if (content == "<no main>") {
        tudo::DeleteFile("current\\main.dat");
    } else if (content == "<empty>") {
        tudo::WriteFileText("current\\stat.dat", "");
    } else {
        tudo::WriteFileText("current\\stat.dat", content + "\r\n");
    }
    return 0;
}

inline int Main(const char* name, int argc, char** argv) {
    role = name;
    return tudo::RunGameProgram(name, argc, argv, Body);
}

}  // namespace standin
