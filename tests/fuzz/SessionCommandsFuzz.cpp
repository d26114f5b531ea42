// libFuzzer target: the input is a user's session, a short sequence of commands given to the
// design window as the user gives them (tools in the plan view, menu commands, sheets, the
// growth stepper, Undo, Redo, Save and reopen), with every rule checked after every command
// (see tests/app/SessionFuzz.h). A rule broken for a cause not known aborts the run.
#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "SessionFuzz.h"
#include "app/ProgramServices.h"
#include "app/ZLKApplication.h"
#include "app/ZLKDocument.h"
#include "app/ZLKDocumentController.h"
#include "model/DocumentModel.h"
#include "platform/UserDefaults.h"

namespace {

struct Program {
  ZLKDocument* doc = nullptr;
  ZLKWindowController* window = nullptr;
  std::string folder;
};

// The coverage counters of the instrumented code, which the linker bounds (none where the
// build has no coverage).
extern "C" __attribute__((weak)) uint8_t __start___sancov_cntrs[];
extern "C" __attribute__((weak)) uint8_t __stop___sancov_cntrs[];

// The counters as they stood before a sampled check, put back after it: what the check reached
// steers nothing. A crash within it is still reported with its input.
std::vector<uint8_t> gCountersBefore;
void HideChecks(bool begin) {
  uint8_t* first = __start___sancov_cntrs;
  uint8_t* last = __stop___sancov_cntrs;
  if (!first || !last || last <= first) return;
  const auto size = static_cast<size_t>(last - first);
  if (begin) {
    gCountersBefore.assign(first, last);
  } else if (gCountersBefore.size() == size) {
    memcpy(first, gCountersBefore.data(), size);
  }
}

// The sessions and commands run, told when the process ends.
sessionfuzz::Tally gTally;
// The folder of this process's snapshots and saves, removed when it ends.
std::string gFolder;
void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(gFolder, ignored);
}
void TellTally() {
  fprintf(stderr, "sessions: %zu sequences, %zu commands, %zu of them changed the design\n", gTally.sessions,
          gTally.commands, gTally.changed);
}

Program& TheProgram() {
  static Program program = [] {
    Program p;
    // Drawn on the calling thread, without the 3D window's GL (the runner is offscreen).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    // The undo snapshots and the saves in memory where the system has a memory-backed folder.
    char shared[] = "/dev/shm/casa-session-fuzz-XXXXXX";
    char pattern[] = "/tmp/casa-session-fuzz-XXXXXX";
    if (mkdtemp(shared)) p.folder = shared;
    else if (mkdtemp(pattern)) p.folder = pattern;
    else abort();
    setenv("XDG_RUNTIME_DIR", p.folder.c_str(), 1);
    static int argc = 1;
    static char name[] = "fuzz_session_commands";
    static char* argv[] = {name, nullptr};
    auto* app = new ZLKApplication(argc, argv);
    app->setQuitOnLastWindowClosed(false);
    InstallProgramServices();
    static MemoryUserDefaults defaults;
    SetStandardUserDefaults(&defaults);
    p.doc = ZLKDocumentController::sharedDocumentController().makeUntitledDocument(/*display=*/false);
    if (!p.doc || p.doc->windowControllers().isEmpty()) abort();
    p.window = p.doc->windowControllers().value(0);
    atexit(TellTally);
    gFolder = p.folder;
    atexit(RemoveFolder);
    return p;
  }();
  return program;
}

// One runner for the process: the designs sessions start from are made once and kept.
sessionfuzz::Runner& TheRunner() {
  Program& program = TheProgram();
  static sessionfuzz::Runner runner(program.doc, program.window, program.folder, CASA_SESSION_DATA);
  return runner;
}

}  // namespace

// The suite's leak suppressions (tests/lsan.supp): what the system libraries under Qt keep
// for the life of the process (a font looked up on first use) is no leak of a run.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libdbus\nleak:libQt6\nleak:libGLX\nleak:libGL\nleak:swrast_dri\nleak:libLLVM\n"
         "leak:libX11\n";
}

// A session allocates and frees far more often than a reader's run, and taking the stack of each
// allocation and release cost it about a quarter of its time: only the innermost frame is kept
// (an error report still gives the whole stack of the faulting access, and the suite's replay of
// a kept input, with the default options, gives where its block was allocated and freed). Freed
// blocks wait in a quarantine of 1 MB rather than 256 before reuse: some ten thousand of a
// command's frees of points and records, which holds a use soon after the free; a block handed
// out again then still lies in the processor's caches (a new block's first touch was the
// allocator's costliest step, a tenth of a session's time with 4 MB, and runs took 9 % more
// commands a second with 1). ASAN_OPTIONS in the environment still decides what it names.
extern "C" const char* __asan_default_options() { return "malloc_context_size=1:quarantine_size_mb=1"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TheProgram();
  // One session of each design first: what Qt sets up on first use (fonts, the sheets'
  // widgets) stays for the process and is no leak of a run.
  sessionfuzz::Runner& runner = TheRunner();
  for (uint8_t design : {0, 1, 2}) {
    sessionfuzz::Setup setup;
    setup.design = design;
    runner.run(setup, {{sessionfuzz::Op::kRotate, 0, 0, 0}, {sessionfuzz::Op::kKeyEntry, 0, 0, 0}}, 0, nullptr);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TheProgram();
  sessionfuzz::Setup setup;
  std::vector<sessionfuzz::Command> commands;
  sessionfuzz::Decode(data, size, &setup, &commands);
  // One pair at most a run, on one input in four: the second byte's high bits choose it (the
  // suite's replay of the seeds decodes it so). The session's own Undo and Redo are checked on
  // every input.
  const int pair = size >= 2 && data[1] / 4 % 4 == 0 ? 1 + data[1] / 16 % 4 % 3 : 0;
  const uint8_t pairs = pair == 0 ? 0 : static_cast<uint8_t>(1 << (pair - 1));
  // The costly checks are drawn from a hash of the whole input, so that an input mutated from
  // one that ran them draws afresh (the seeds, kept sessions, all run them): every stored step
  // undone and redone at once on one input in eight, the steps of one command in four of it; the
  // plan and its panes drawn at a session's end on one input in three. The same input always
  // draws the same, and neither check steers the fuzzing (HideChecks).
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
  hash ^= hash >> 29;
  const bool undoEach = hash % 8 == 0;
  sessionfuzz::Runner& runner = TheRunner();
  runner.sampling.undoEachOneIn = 4;
  runner.sampling.undoEachPhase = hash / 8 % 4;
  runner.sampling.paint = hash / 32 % 3 == 0;
  runner.sampling.hideChecks = HideChecks;
  bool failed = false;
  for (const sessionfuzz::Fault& f : runner.run(setup, commands, pairs, &gTally, undoEach)) {
    if (sessionfuzz::IsKnown(f)) continue;
    fprintf(stderr, "%s after command %zu: %s\n", f.check.c_str(), f.command, f.text.c_str());
    failed = true;
  }
  if (failed) {
    fprintf(stderr, "design %d%s %s scale %d, pairs %d%s\n  %s\n", setup.design, setup.plain ? " plain" : "",
            setup.metric ? "metric" : "imperial", setup.scale, pairs,
            undoEach ? ", the steps of every fourth command undone and redone" : "",
            sessionfuzz::Describe(commands).c_str());
    // Measuring runs go on past a fault, keeping its input where they are told to.
    if (!getenv("CASA_SESSION_FUZZ_GO_ON")) abort();
    if (const char* folder = getenv("CASA_SESSION_FUZZ_KEEP")) {
      char name[40];
      snprintf(name, sizeof name, "/fault-%016llx", static_cast<unsigned long long>(hash));
      if (FILE* f = fopen((std::string(folder) + name).c_str(), "wb")) {
        fwrite(data, 1, size, f);
        fclose(f);
      }
    }
  }
  return 0;
}
