// Importing a folder tree (files in folders of 20) into a menu folder, and listing one folder of
// many files in the chooser (the rows, their pictures and the pattern), each at two or three
// sizes: the time per file should stay flat.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/ResidentProgram.h"
#include "bench/BenchPhone.h"
#include "dialogs/BrowseRequest.h"
#include "menu/MenuTree.h"
#include "platform/windows.h"
#include "resources/resource.h"

namespace fs = std::filesystem;

namespace {

constexpr int FilesPerFolder = 20;

testing_support::ProgramDevice::Options options() {
    testing_support::ProgramDevice::Options options;
    options.program = sim::Phone::programPath;
    options.resources = pomoResources();
    return options;
}

// `files` files in folders of FilesPerFolder under `top`, every third one a program.
void makeTree(const std::string& top, int files) {
    fs::remove_all(top);
    for (int i = 0; i < files; ++i) {
        std::string folder = top + "/folder" + std::to_string(i / FilesPerFolder);
        if (i % FilesPerFolder == 0) fs::create_directories(folder);
        const char* extension = i % 3 == 0 ? ".exe" : i % 3 == 1 ? ".lnk" : ".txt";
        std::ofstream(folder + "/file" + std::to_string(i) + extension) << "x";
    }
}

void BM_ImportTree(benchmark::State& state) {
    const int files = int(state.range(0));
    testing_support::ProgramDevice device(options());
    makeTree(device.hostPath(u"\\Bench"), files);
    device.run([&](HINSTANCE) {
        bench::MenuEditor editor(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT);
        for (auto _ : state) {
            state.PauseTiming();
            HTREEITEM root = editor.add(TVI_ROOT, new MenuItem(u"Pomodan", nullptr, nullptr, Folder), 3);
            state.ResumeTiming();
            editor.menus->importDirectory(u"\\Bench\\", root);
            state.PauseTiming();
            // Two thirds of the files are programs or shortcuts, plus one node per folder.
            UINT expected = UINT(1 + files / FilesPerFolder + (files - files / 3));
            if (TreeView_GetCount(editor.tree) != expected) state.SkipWithError("entries went missing");
            TreeView_DeleteItem(editor.tree, root);
            state.ResumeTiming();
        }
        return 0;
    });
    state.SetItemsProcessed(state.iterations() * files);
    state.counters["time_per_file"] =
        benchmark::Counter(double(state.iterations()) * files, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

class Program : public ResidentProgram {
public:
    explicit Program(HINSTANCE instance) : ResidentProgram(instance) {}
    ~Program() { publishResidentProgram(nullptr); }
};

// The chooser open on one folder of `files` files; each round picks the pattern again, which
// lists the folder anew.
void BM_ChooserListsFolder(benchmark::State& state) {
    const int files = int(state.range(0));
    testing_support::ProgramDevice device(options());
    const std::string folder = device.hostPath(u"\\Many");
    fs::create_directories(folder);
    for (int i = 0; i < files; ++i) std::ofstream(folder + "/file" + std::to_string(i) + ".exe") << "x";
    device.run([](HINSTANCE instance) {
        Program program(instance);
        publishResidentProgram(&program);
        WCHAR result[MAX_PATH] = {};
        BrowseRequest request;
        request.result = result;
        request.initialDirectory = u"\\Many";
        request.filters = u"*.exe\0";
        runBrowseDialog(request, nullptr);
        return 0;
    });
    HWND dialog = FindWindowW(u"Dialog", u"选择文件");
    if (!dialog) {
        state.SkipWithError("the chooser did not open");
        return;
    }
    HWND rows = GetDlgItem(dialog, 1008);
    for (auto _ : state) {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(1010, LBN_SELCHANGE), 0);
        device.device().waitIdle();
    }
    if (SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0) != files + 1) state.SkipWithError("rows went missing");
    PostMessageW(dialog, WM_COMMAND, IDM_CANCEL, 0);
    device.device().waitIdle();
    state.SetItemsProcessed(state.iterations() * files);
    state.counters["time_per_file"] =
        benchmark::Counter(double(state.iterations()) * files, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ImportTree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChooserListsFolder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
