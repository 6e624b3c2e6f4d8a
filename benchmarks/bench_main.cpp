// ./bench's measuring program: `bench_morvane SOURCE BUILD` runs every
// measurement and prints the table; `pictures` and `present` are the parts
// it runs as programs of their own (see bench_programs.h).
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "benchmarks/bench_common.h"
#include "benchmarks/bench_programs.h"
#include "benchmarks/bench_sessions.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// Lowest and highest sample as text, printed beside a median to show the spread. The empty case
// must return first, since minmax_element would give end iterators that cannot be read.
std::string Range(const std::vector<double>& v, int decimals) {
    if (v.empty()) return "";
    auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return Fixed(*lo, decimals) + "–" + Fixed(*hi, decimals);
}

// "NAME VALUE..." lines of a part run as a program of its own.
std::multimap<std::string, std::vector<std::string>> RunPart(const Paths& paths, const std::string& part,
                                                             const std::string& workDir,
                                                             const std::vector<std::pair<std::string, std::string>>& env) {
    std::string output = paths.work + "/" + part + ".txt";
    std::error_code ec;
    // Start appends to its output file, so lines left by an earlier run would otherwise be counted
    // as figures of this one.
    fs::remove(output, ec);
    // The part runs this same program under another first argument. Its errors land in the same
    // file as its figures, which is why the message below can show them.
    int status = Wait(Start({paths.build + "/bin/bench_morvane", part}, env, workDir, output));
    if (status != 0) Die("bench_morvane " + part + " failed (status " + std::to_string(status) + "):\n" + ReadText(output));
    std::multimap<std::string, std::vector<std::string>> lines;
    std::istringstream in(ReadText(output));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string name, word;
        std::vector<std::string> words;
        l >> name;
        while (l >> word) words.push_back(word);
        // A multimap because a part may print one name several times, such as a `present` line for
        // each run. Lines with the same name keep the order in which they were printed.
        lines.insert({name, words});
    }
    return lines;
}

// Starts `path` as the game starts a child (fork, parent-death signal,
// execv) and returns the nanoseconds until its main (bench_child writes
// the time on its output) or, with `untilExit`, until it has ended.
double ChildStartNs(const std::string& path, bool untilExit, int& objects) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) Die("no pipe");
    // Taken before fork, so the cost of the fork is part of the figure.
    int64_t t0 = NowNs();
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that died between fork and prctl would send no signal any more. The changed
        // parent pid reveals that, and the child ends itself.
        if (getppid() != parent) _exit(125);
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        execv(path.c_str(), argv);
        _exit(127);
    }
    // The parent must give up its own write end, or the read loop below would never see the end of
    // the pipe and would wait forever.
    close(pipeFds[1]);
    std::string text;
    char buf[128];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    close(pipeFds[0]);
    Wait(pid);
    // Read after Wait, so with `untilExit` the figure covers the child's whole life including its
    // reaping.
    int64_t end = NowNs();
    if (untilExit) return double(end - t0);
    long long mainNs = 0;
    std::istringstream in(text);
    if (!(in >> mainNs >> objects)) Die(path + " wrote no time");
    return double(mainNs - t0);
}

void PrintHeader(const Paths& paths) {
    std::printf("Morvane ./bench: Release build in %s; medians of the runs (the spread after them).\n",
                paths.build.c_str());
    std::printf("Window-mode figures run under Xvfb (DISPLAY=%s) with SDL's software renderer\n"
                "(SDL_RENDER_DRIVER=software, SDL_FRAMEBUFFER_ACCELERATION=0: no OpenGL at all) and SDL's disk\n"
                "sound driver writing to /dev/null: the worst case.\n",
                std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "?");
    std::printf("CPU use is the whole session's (every program of it, all threads) from /proc/PID/task/*/schedstat\n"
                "over fixed 1 s wall intervals; times from CLOCK_MONOTONIC.\n\n");
    // The column widths are those of PrintRow's format; change both together or the headings no
    // longer stand over their columns.
    std::printf("%-58s %14s   %-22s %-4s %s\n", "what", "median", "goal", "", "runs, reference");
    std::fflush(stdout);
}

// Runs the parts one after another, gathers their samples, and only then prints the rows. The rows
// draw on several parts at once: the present median, for instance, also goes into the row from
// roam to fight.
int RunAll(const std::string& source, const std::string& build) {
    Paths paths;
    // Made absolute because Start changes to another working folder before it runs a program,
    // where a relative path would point elsewhere.
    paths.source = fs::absolute(source).string();
    paths.build = fs::absolute(build).string();
    paths.work = paths.build + "/bench-work";
    fs::create_directories(paths.work);
    paths.soundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    // Checked before anything is measured, so a missing font stops the bench at once and not after
    // the long runs. Its size is needed again for the memory rows.
    if (!fs::exists(paths.soundFont)) Die("the small SoundFont " + paths.soundFont + " is missing (timgm6mb-soundfont)");
    PrintHeader(paths);
    const int64_t started = NowNs();

    // Presenting frames, under the same window settings as the sessions.
    std::vector<std::pair<std::string, std::string>> windowEnv = {
        {"SDL_RENDER_DRIVER", "software"}, {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
        {"SDL_AUDIODRIVER", "disk"},       {"SDL_DISKAUDIOFILE", "/dev/null"},
        {"MORVANE_VIDEO", ""},           {"MORVANE_MACHINE_FD", ""},  {"MORVANE_SCRIPT", ""},
        {"MORVANE_TRACE", ""},           {"BLASTER", ""}};
    std::string presentDir = paths.work + "/present";
    fs::create_directories(presentDir);
    std::vector<double> present;
    // The variables given with an empty value above are taken out of the child's environment, so
    // settings of the calling shell do not reach the measurement; BLASTER stays, set to nothing.
    // Each run of the part adds one sample.
    for (const auto& [name, words] : RunPart(paths, "present", presentDir, windowEnv))
        if (name == "present") present.push_back(std::stod(words.at(0)));

    // Pictures, headless in a copy of the game directory.
    std::string picturesDir = paths.work + "/pictures-game";
    // The pictures part writes its own test files into gif and ani, so it works in a copy and the
    // built game folder stays as it was.
    CopyFolder(paths.build + "/game", picturesDir);
    auto pictures = RunPart(paths, "pictures", picturesDir,
                            {{"MORVANE_VIDEO", "headless"}, {"MORVANE_MACHINE_FD", ""}, {"MORVANE_SCRIPT", ""},
                             {"MORVANE_TRACE", ""}, {"BLASTER", ""}});

    // Child start, against `true` started the same way.
    std::vector<double> childMs, trueMs;
    int objects = 0, ignored = 0;
    // The two programs take turns, so a change in the machine's load touches both series alike.
    // With 21 samples, an odd number, the median is one that was really measured.
    for (int i = 0; i < 21; ++i) {
        childMs.push_back(ChildStartNs(paths.build + "/bin/bench_child", false, objects) / 1e6);
        trueMs.push_back(ChildStartNs("/bin/true", true, ignored) / 1e6);
    }

    // The sessions.
    std::map<std::string, long> peaks;
    // Fills `peaks` with the highest memory use of each program over the headless runs; the window
    // sessions are merged in below.
    std::vector<double> speed = HeadlessSpeed(paths, 5, peaks);
    // Five sessions, the last two with music. With five samples at each idle screen, the music-off
    // rows rest on 15 samples and the battle music row on 10.
    SessionFigures s = WindowSessions(paths, 5, 2);
    // Keeps the larger peak of the two modes. A name not seen before starts at 0, so its window
    // figure is taken as it is. The main program's window peak is not in this map but in
    // peakMainWindowKb.
    for (const auto& [name, kb] : s.peakKb) peaks[name] = std::max(peaks[name], kb);

    const double presentMs = Median(present);
    std::printf("\n");
    // Shared by the four idle rows. Each sample covers about one second, so the number of samples
    // is printed as seconds. The goal is a strict limit: exactly 0.5 % is not met.
    auto idleRow = [](const std::string& what, const std::vector<double>& v, double goal) {
        double m = Median(v);
        PrintRow({what, Fixed(m, 2) + " %", "under " + Fixed(goal, 1) + " % of a core", m < goal,
                  std::to_string(v.size()) + " s: " + Range(v, 2) + " %"});
    };
    idleRow("idle in the town, music off, whole session", s.townIdle, 0.5);
    idleRow("idle in the title's menu, music off", s.menuIdle, 0.5);
    idleRow("idle in the battle command box, music off", s.battleIdle, 0.5);
    idleRow("battle command box, battle music playing (TimGM6mb)", s.battleMusic, 3.0);
    // The share is taken of one retrace period at 70 Hz, 1000 / 70 = 14.3 ms: a median of 0.143 ms
    // prints as 1.0 %.
    PrintRow({"presenting one frame, window mode 960x720", Fixed(presentMs, 3) + " ms",
              "under 0.3 ms", presentMs < 0.3,
              Fixed(presentMs / (1000.0 / 70) * 100, 1) + " % of a 14.3 ms frame; runs " + Range(present, 3) +
                  " ms"});
    for (const auto& [name, words] : pictures) {
        if (name != "memcpy") continue;
        double us = std::stod(words.at(0));
        // Bytes per nanosecond equal GB per second. A frame has 960 * 720 * 4 = 2764800 bytes, so
        // 276.5 µs gives 10.0 GB/s and is shown as 0.277 ms.
        std::printf("%-58s %11s ms   (reference: %.1f GB/s)\n", "  reference: memcpy of one 960x720 32-bit frame",
                    Fixed(us / 1000, 3).c_str(), 960.0 * 720 * 4 / (us * 1e3));
    }
    for (const auto& [name, words] : pictures) {
        if (name != "gif") continue;
        // The words of a gif line are the kind of picture, the number of files, our time and
        // giflib's. The ratio is above 1 when ours is faster: 100 µs against 130 µs gives 1.30,
        // which just meets the goal.
        double ours = std::stod(words.at(2)), theirs = std::stod(words.at(3));
        double ratio = theirs / ours;
        PrintRow({"ShowGif vs giflib, " + words.at(0) + " pictures (giflib time / ours)", Fixed(ratio, 2),
                  "at least 1.3", ratio >= 1.3,
                  words.at(1) + " files; ours " + Fixed(ours, 1) + " µs, giflib " + Fixed(theirs, 1) + " µs a picture"});
    }
    for (const auto& [name, words] : pictures) {
        if (name != "flc") continue;
        double fps = std::stod(words.at(0));
        PrintRow({"PlayFlc, full-frame changes, pacing off (headless)", Fixed(fps, 0) + " frames/s", "over 10000",
                  fps > 10000, "a file of 120 frames of noise, 5 runs of 300 ms"});
    }
    {
        // The sessions time up to the moment the frame is published in the shared machine, not
        // until it is visible. The median cost of one present is added to estimate that last step,
        // and the sum is held against the goal.
        double published = Median(s.roamToFightMs);
        double shown = published + presentMs;
        PrintRow({"roam ends -> fight's first frame on screen, window mode", Fixed(shown, 1) + " ms", "under 10 ms",
                  shown < 10,
                  "published " + Fixed(published, 1) + " ms (" + Range(s.roamToFightMs, 1) +
                      ", " + std::to_string(s.roamToFightMs.size()) + " battles) + one present"});
    }
    {
        double m = Median(childMs);
        PrintRow({"start of a child program to its main", Fixed(m, 2) + " ms", "under 3 ms", m < 3,
                  std::to_string(objects) + " shared objects; reference: `true` start to end " +
                      Fixed(Median(trueMs), 2) + " ms"});
    }
    {
        // Each sample is game time over wall time. The replay covers 2400000 ms of game, so a run
        // of 4800 ms gives 500x, the slowest that still meets the goal.
        double m = Median(speed);
        PrintRow({"headless machine time / wall time (replay, 40 min of game)", Fixed(m, 0) + "x",
                  "at least 500x", m >= 500, "runs " + Range(speed, 0)});
    }
    const double fontMiB = double(fs::file_size(paths.soundFont)) / 1048576.0;
    for (const auto& [name, kb] : peaks) {
        double mib = double(kb) / 1024.0;
        PrintRow({"peak memory: " + name, Fixed(mib, 1) + " MiB", "under 32 MiB", mib < 32, ""});
    }
    // Left at 0 when no session reported a peak for main, and then there is no row. The font's
    // file size stands for its share of the memory: with a font of 6 MiB, a peak of 36 MiB counts
    // as 30.
    if (s.peakMainWindowKb > 0) {
        double mib = double(s.peakMainWindowKb) / 1024.0;
        PrintRow({"peak memory: main, window mode, beside the SoundFont", Fixed(mib - fontMiB, 1) + " MiB",
                  "under 32 MiB", mib - fontMiB < 32, Fixed(mib, 1) + " MiB in all, less the SoundFont's"});
    }
    std::printf("%-58s %10s MiB   (the SoundFont, counted once on its own: TimGM6mb.sf2's size)\n",
                "  the small SoundFont", Fixed(fontMiB, 1).c_str());
    std::printf("\n./bench took %.0f s.\n", double(NowNs() - started) / 1e9);
    return 0;
}

}  // namespace
}  // namespace bench

namespace fs = std::filesystem;

// The named parts must be tried before the argument count: `files 500` also has argc 3 and would
// otherwise be taken for a source and a build folder. The status returned matters to RunPart,
// which gives up on anything but 0.
int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "pictures") == 0) return bench::PicturesMain(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "present") == 0) return bench::PresentMain(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "files") == 0) return bench::FilesMain(argc, argv);
    // Needs exactly its three folders; with another count it falls through to the check below. It
    // makes the work folder itself, since RunAll, which otherwise does so, is not run here.
    if (argc == 5 && std::strcmp(argv[1], "profile-plan") == 0) {
        bench::Paths paths;
        paths.source = fs::absolute(argv[2]).string();
        paths.build = fs::absolute(argv[3]).string();
        paths.work = paths.build + "/bench-work";
        fs::create_directories(paths.work);
        bench::WriteProfilePlan(paths, fs::absolute(argv[4]).string());
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_morvane SOURCE_DIR BUILD_DIR (./bench runs it)\n"
                             "       bench_morvane profile-plan SOURCE_DIR BUILD_DIR FOLDER (tools/profile)\n");
        return 2;
    }
    return bench::RunAll(argv[1], argv[2]);
}
