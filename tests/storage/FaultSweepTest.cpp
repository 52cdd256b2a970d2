// Every step of a save, failed or cut off by a power cut, and every open and read of a load,
// failed: the phone boots again and the menu (or the registry) is the old one or the new one,
// whole. Each sweep prints the points it tried and what was lost; lost must be 0.
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryValue.h"
#include "tests/storage/StorageFixture.h"

namespace fault_sweep_test {

using namespace storage_testing;
using Effect = FileFaults::Effect;

namespace {

struct Point {
    FileStep step;
    unsigned nth;
    Effect effect;
};

const char* stepName(FileStep step) {
    switch (step) {
        case FileStep::Open: return "open";
        case FileStep::Read: return "read";
        case FileStep::Write: return "write";
        case FileStep::Sync: return "sync";
        case FileStep::Rename: return "rename";
        case FileStep::Close: return "close";
        default: return "other";
    }
}

std::string describe(const Point& p) {
    return std::string(p.effect == Effect::PowerCut ? "power cut at " : "failed ") + stepName(p.step) + " " +
           std::to_string(p.nth);
}

class FaultSweep : public StorageTest {
protected:
    void prepare() override { ASSERT_TRUE(writeFile(MenuPath, asString(userMenu()))); }

    // The points of what `act` does to files named with `part`, counted once without a fault.
    std::vector<Point> pointsOf(const std::string& part, std::initializer_list<FileStep> steps,
                                std::initializer_list<Effect> effects, const std::function<void()>& act) {
        faults().arm(fault(FileStep::Open, 0, Effect::Fail, EIO, false, part));
        act();
        std::vector<Point> points;
        for (FileStep step : steps)
            for (unsigned n = 1; n <= faults().seen(step); ++n)
                for (Effect effect : effects) points.push_back({step, n, effect});
        faults().disarm();
        return points;
    }

    void note(const char* what, size_t tried, size_t lost) {
        std::cout << "[ NOTE     ] " << what << ": " << tried << " points tried, " << lost << " lost" << std::endl;
        RecordProperty(std::string(what) + " points", int(tried));
        RecordProperty(std::string(what) + " lost", int(lost));
    }

    void freshMenu() {
        restart();
        for (const char16_t* leftover : {u".damaged", u".new"})
            std::filesystem::remove(host(std::u16string(MenuPath) + leftover));
        ASSERT_TRUE(writeFile(MenuPath, asString(userMenu())));
    }
};

}  // namespace

TEST_F(FaultSweep, EveryStepOfAMenuSaveLeavesTheOldOrTheNewMenu) {
    const std::string before = asString(userMenu()), after = asString(withSeparators(userMenu(), 1));
    EXPECT_TRUE(startEditor().empty());
    std::vector<Point> points =
        pointsOf("default.menu", {FileStep::Open, FileStep::Write, FileStep::Sync, FileStep::Rename, FileStep::Close},
                 {Effect::Fail, Effect::PowerCut}, [&] { addSeparator(); });
    ASSERT_EQ(menuFile(), after);
    size_t lost = 0;
    for (const Point& p : points) {
        SCOPED_TRACE(describe(p));
        freshMenu();
        EXPECT_TRUE(startEditor().empty());
        faults().arm(fault(p.step, p.nth, p.effect));
        addSeparator();
        EXPECT_TRUE(faults().struck());
        restart();  // after a cut nothing more reached the storage, the shutdown's writes included
        std::vector<std::string> told = startEditor();
        std::optional<std::string> now = menuFile();
        bool whole = (now == before && rightEntries() == 10) || (now == after && rightEntries() == 11);
        EXPECT_TRUE(whole) << (now ? std::to_string(now->size()) + " bytes" : "no file");
        EXPECT_TRUE(told.empty()) << told.front();
        lost += !whole;
    }
    note("menu save", points.size(), lost);
    EXPECT_EQ(lost, 0u);
    EXPECT_GE(points.size(), 12u) << "open, write, sync, close, rename, the folder's sync; failed and cut";
}

TEST_F(FaultSweep, EveryStepOfARegistrySaveLeavesTheOldOrTheNewRegistry) {
    const std::u16string key = u"Software\\Pomodan\\Sweep";
    auto set = [&](const char16_t* text) {
        device().registry().setValue(HKEY_CURRENT_USER, key, u"Value", platform::RegistryValue::text(text));
    };
    set(u"old");
    std::vector<Point> points =
        pointsOf("registry.reg", {FileStep::Open, FileStep::Write, FileStep::Sync, FileStep::Rename, FileStep::Close},
                 {Effect::Fail, Effect::PowerCut}, [&] { set(u"new"); });
    const std::string copy = folder() + "/check.reg";
    size_t lost = 0;
    for (const Point& p : points) {
        SCOPED_TRACE(describe(p));
        restart();
        set(u"old");
        faults().arm(fault(p.step, p.nth, p.effect, EIO, false, "registry.reg"));
        set(u"new");
        EXPECT_TRUE(faults().struck());
        // The file as the fault left it, before the shutdown saves again.
        std::filesystem::copy_file(folder() + "/registry.reg", copy, std::filesystem::copy_options::overwrite_existing);
        platform::Registry file;
        std::string error;
        bool whole = file.open(copy, &error);
        auto value = whole ? file.value(HKEY_CURRENT_USER, key, u"Value") : std::nullopt;
        whole = whole && value && (value->asText() == u"old" || value->asText() == u"new");
        restart();
        auto booted = registryText(HKEY_CURRENT_USER, key, u"Value");
        whole = whole && booted && (*booted == u"old" || *booted == u"new");
        EXPECT_TRUE(whole) << error;
        lost += !whole;
    }
    note("registry save", points.size(), lost);
    EXPECT_EQ(lost, 0u);
    EXPECT_GE(points.size(), 12u);
}

// A failed open or read while the menu loads, then an edit: the menu as it was on the storage
// is still there whole, as the menu file or as the copy kept beside it.
TEST_F(FaultSweep, AFailedOpenOrReadAtLoadLosesNoMenu) {
    const std::string before = asString(userMenu());
    std::vector<Point> points =
        pointsOf("default.menu", {FileStep::Open, FileStep::Read}, {Effect::Fail}, [&] { startEditor(); });
    size_t lost = 0;
    for (const Point& p : points) {
        SCOPED_TRACE(describe(p));
        freshMenu();
        faults().arm(fault(p.step, p.nth, p.effect));
        startEditor();
        EXPECT_TRUE(faults().struck());
        faults().disarm();
        addSeparator();
        restart();
        bool kept = menuFile() == before || menuFile(u".damaged") == before;
        EXPECT_TRUE(kept);
        lost += !kept;
    }
    note("menu load", points.size(), lost);
    EXPECT_EQ(lost, 0u);
    EXPECT_GE(points.size(), 3u) << "an open, the read of the file and the read that finds its end";
}

// The registry is read whole at boot: a failed open or read refuses the boot and leaves the file.
TEST_F(FaultSweep, AFailedOpenOrReadOfTheRegistryAtBootLosesNothing) {
    const std::string registry = folder() + "/registry.reg";
    device().registry().setValue(HKEY_CURRENT_USER, u"Software\\Pomodan\\Sweep", u"Value",
                                 platform::RegistryValue::text(u"kept"));
    device().shutdown();
    std::ifstream in(registry, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), {});
    size_t tried = 0, lost = 0, unreported = 0;
    // ENOENT too: an open that says the file is not there, of a file that is, must not make the
    // phone boot as new and save an empty registry over the user's settings.
    for (int hostError : {ENOENT, EIO, ENOSPC, EMFILE}) {
        for (FileStep step : {FileStep::Open, FileStep::Read}) {
            SCOPED_TRACE(std::string(stepName(step)) + " " + std::strerror(hostError));
            faults().arm(fault(step, 1, Effect::Fail, hostError, false, "registry.reg"));
            std::string error;
            bool booted = device().boot(&error);
            EXPECT_FALSE(booted);
            bool said = !booted && error.find("registry.reg") != std::string::npos &&
                        error.find(std::strerror(hostError)) != std::string::npos;
            EXPECT_TRUE(said) << error;
            if (booted) device().shutdown();
            faults().disarm();
            std::ifstream again(registry, std::ios::binary);
            bool kept = std::string((std::istreambuf_iterator<char>(again)), {}) == before;
            EXPECT_TRUE(kept);
            ++tried, lost += !kept, unreported += !said;
        }
    }
    std::string error;
    ASSERT_TRUE(device().boot(&error)) << error;
    EXPECT_EQ(registryText(HKEY_CURRENT_USER, u"Software\\Pomodan\\Sweep", u"Value"), u"kept");
    note("registry load", tried, lost);
    std::cout << "[ NOTE     ] registry load: " << unreported << " unreported" << std::endl;
    EXPECT_EQ(lost, 0u);
    EXPECT_EQ(unreported, 0u);
}

}  // namespace fault_sweep_test
