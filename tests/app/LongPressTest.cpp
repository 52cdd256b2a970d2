// The capture keys through the device's key stream: when they are taken, what a short and a long
// press do, the volume keys, the auto-repeat and the tick counter's wrap.
#include <gtest/gtest.h>

#include "app/KeyCapture.h"
#include "app/AppCore.h"
#include "settings/KeySettings.h"
#include "tests/app/KeyPhone.h"
#include "tests/support/MessageRecorder.h"

namespace keys_test {
namespace {

using testing_support::MessageRecorder;

// What became of one press of a captured key.
struct Outcome {
    bool handedBack;  // injected as an ordinary press (down, then up)
    bool shellActed;  // the home screen's right soft key opened the contacts program
    bool volumeChanged;
    bool popupOpened;  // a popup was tracked (and has been left again with Back)
};

class CaptureKeys : public KeyPhone {
protected:
    // A quiet start at boot: the editor stays hidden, the home screen in front, and the keys are
    // taken 25 seconds later.
    void startCaptured() {
        ASSERT_NE(start(u"-startup"), 0u);
        wait(25000);
        ASSERT_EQ(GetForegroundWindow(), home());
    }
    Outcome pressFor(UINT virtualKey, uint32_t milliseconds) {
        size_t from = mark();
        press(virtualKey, milliseconds);
        std::string down = "inject " + std::to_string(virtualKey) + " 0 4";
        std::string up = "inject " + std::to_string(virtualKey) + " 0 2";
        bool injected = hasSince(from, down) && hasSince(from, up);
        Outcome outcome{injected, hasSince(from, "launch \"\\\\Windows\\\\contacts.exe\""), hasSince(from, "volume "),
                        hasSince(from, "popup ")};
        if (outcome.popupOpened) {
            // The keys stay released while the popup is open: leave it, and let the pause after
            // a popup over the home screen pass, so the keys are taken again.
            press(VK_TBACK);
            wait(300);
        }
        return outcome;
    }
    bool editorHolds(UINT virtualKey) {
        // The last registration of the key decides who holds it.
        std::string holder;
        for (const std::string& line : logLines()) {
            std::string tail = " 4096 " + std::to_string(virtualKey) + " ok";
            if (line.find("hotkey-register") == std::string::npos || line.find(tail) == std::string::npos) continue;
            holder = line;
        }
        return holder.find("\"Dialog\"") != std::string::npos;
    }
};

TEST_F(CaptureKeys, BootStartCapturesNothingForTwentyFiveSeconds) {
    settings({{u"Enabled", 1}, {u"Key", RightSoftKey}, {u"Delay", 500}});
    ASSERT_NE(start(u"-startup"), 0u);
    wait(24900);
    EXPECT_FALSE(logHas("hotkey-register \"Dialog\""));
    // Meanwhile a press is the shell's alone, however long.
    Outcome early = pressFor(RightSoftKey, 50);
    EXPECT_FALSE(early.handedBack);
    EXPECT_TRUE(early.shellActed);
    EXPECT_FALSE(logHas("hotkey-register \"Dialog\""));

    wait(100);  // 25 seconds after the start
    EXPECT_TRUE(logHas("hotkey-register \"Dialog\" 0 4096 113 ok"));
    EXPECT_TRUE(editorHolds(RightSoftKey));
}

struct PressCase {
    DWORD delay;
    uint32_t milliseconds;
    bool handedBack;
};

void PrintTo(const PressCase& c, std::ostream* os) {
    *os << "Delay " << c.delay << ", " << c.milliseconds << " ms";
}

class PressLength : public CaptureKeys, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressLength, AgainstTheDelay) {
    const PressCase& c = GetParam();
    settings({{u"Enabled", 1}, {u"Key", RightSoftKey}, {u"Delay", c.delay}});
    ASSERT_NE(start(u"-startup"), 0u);
    wait(25000);
    ASSERT_TRUE(editorHolds(RightSoftKey));
    Outcome outcome = pressFor(RightSoftKey, c.milliseconds);
    EXPECT_EQ(outcome.handedBack, c.handedBack);
    // The shell acts on the handed-back press, and only then.
    EXPECT_EQ(outcome.shellActed, c.handedBack);
    // A long press opens the right popup on release.
    EXPECT_EQ(outcome.popupOpened, !c.handedBack);
    // Either way the key is the launcher's again afterwards.
    EXPECT_TRUE(editorHolds(RightSoftKey));
    ASSERT_NE(keySettings(), nullptr);
    EXPECT_EQ(keySettings()->Enabled[Right], 1u);
}

INSTANTIATE_TEST_SUITE_P(Presses, PressLength,
                         ::testing::Values(PressCase{500, 300, true},  // short: what the key always did
                                           PressCase{500, 499, true},
                                           PressCase{500, 500, false},  // held for the delay: the popup
                                           PressCase{500, 600, false},
                                           PressCase{0, 100, false},  // no delay: every press opens it
                                           PressCase{0, 1, false}));

TEST_F(CaptureKeys, ShortPressDeliversTheKeyToTheShellAsItsOwn) {
    settings({{u"Enabled", 1}, {u"Key", RightSoftKey}, {u"Delay", 500}});
    startCaptured();
    MessageRecorder editorSees(editor(), {WM_HOTKEY});
    MessageRecorder traySees(tray(), {WM_HOTKEY});
    MessageRecorder homeSees(home(), {WM_KEYDOWN, WM_KEYUP});
    press(RightSoftKey, 300);
    EXPECT_TRUE(editorSees.matches({{WM_HOTKEY, 0, MAKELPARAM(0, RightSoftKey)},
                                    {WM_HOTKEY, 0, MAKELPARAM(MOD_KEYUP, RightSoftKey)}}));
    // The injected press reaches the shell's key window under its own id, press and release,
    // and the home screen gets its soft key.
    EXPECT_TRUE(traySees.matches({{WM_HOTKEY, 1, MAKELPARAM(0, RightSoftKey)},
                                  {WM_HOTKEY, 1, MAKELPARAM(MOD_KEYUP, RightSoftKey)}}));
    EXPECT_TRUE(homeSees.contains({{WM_KEYDOWN, RightSoftKey}, {WM_KEYUP, RightSoftKey}}));
}

TEST_F(CaptureKeys, LongPressReachesNeitherTheShellNorTheFocusWindow) {
    settings({{u"Enabled", 1}, {u"Key", RightSoftKey}, {u"Delay", 500}});
    startCaptured();
    MessageRecorder traySees(tray(), {WM_HOTKEY});
    MessageRecorder homeSees(home(), {WM_KEYDOWN, WM_KEYUP});
    press(RightSoftKey, 800);
    EXPECT_TRUE(traySees.matches({}));
    EXPECT_TRUE(homeSees.matches({}));
}

class ShellKeyCaptured : public CaptureKeys, public ::testing::WithParamInterface<UINT> {};

TEST_P(ShellKeyCaptured, OpensOnEveryPressWithoutItsOwnFunction) {
    UINT key = GetParam();
    settings({{u"Enabled", 1}, {u"Key", key}, {u"Delay", 500}});
    startCaptured();
    ASSERT_TRUE(editorHolds(key));
    size_t from = mark();
    Outcome outcome = pressFor(key, 50);
    EXPECT_TRUE(outcome.popupOpened);
    EXPECT_FALSE(outcome.handedBack);
    EXPECT_FALSE(outcome.volumeChanged);
    EXPECT_FALSE(hasSince(from, "record")) << dumpSince(from);
    EXPECT_TRUE(editorHolds(key));
}

INSTANTIATE_TEST_SUITE_P(VolumeAndRecord, ShellKeyCaptured, ::testing::Values(VolumeUp, VolumeDown, RecordKey));

TEST_F(CaptureKeys, AHeldKeysRepeatsCountOnce) {
    // Had a repeated press restarted the measurement, this hold would look like a short press.
    settings({{u"Enabled", 1}, {u"Key", RightSoftKey}, {u"Delay", 2000}});
    startCaptured();
    MessageRecorder editorSees(editor(), {WM_HOTKEY});
    Outcome outcome = pressFor(RightSoftKey, 3000);
    size_t presses = 0, releases = 0;
    for (const auto& m : editorSees.messages()) (LOWORD(m.lParam) & MOD_KEYUP ? releases : presses)++;
    EXPECT_GT(presses, 5u);  // the key repeated its press while held
    EXPECT_EQ(releases, 1u);
    EXPECT_FALSE(outcome.handedBack);
    EXPECT_FALSE(outcome.shellActed);
}

TEST_F(CaptureKeys, TheOtherCaptureKeyPressedDuringAPressIsIgnored) {
    settings({{u"Enabled", 1}, {u"Key", RightSoftKey}, {u"Enabled2", 1}, {u"Key2", LeftSoftKey}, {u"Delay", 500}});
    startCaptured();
    ASSERT_TRUE(editorHolds(RightSoftKey));
    ASSERT_TRUE(editorHolds(LeftSoftKey));
    size_t from = mark();
    down(RightSoftKey);
    wait(100);
    press(LeftSoftKey, 100);  // its release ends the press that began with the right key
    wait(100);
    up(RightSoftKey);  // no press recorded any more: ignored
    // The left key's release measured from the right key's press: 200 ms, a short press of the
    // key released, the left one.
    EXPECT_TRUE(hasSince(from, "inject 112 0 4")) << dumpSince(from);
    EXPECT_FALSE(hasSince(from, "inject 113")) << dumpSince(from);
}

// Devices started just before GetTickCount wraps.
class CaptureAcrossTheWrap : public CaptureKeys {
protected:
    void configure(platform::DeviceConfig& config) override { config.startTick = 0xFFFFFFFFu - 26999u; }
};

TEST_F(CaptureAcrossTheWrap, HeldTimeIsTheUnsignedDifference) {
    settings({{u"Enabled", 1}, {u"Key", RightSoftKey}, {u"Delay", 500}});
    startCaptured();
    wait(2000 - 300);
    ASSERT_GT(tick(), 0xFFFFF000u);
    // 600 ms from 300 ms before the wrap to 300 ms after it: a long press.
    Outcome across = pressFor(RightSoftKey, 600);
    ASSERT_LT(tick(), 1000u);
    EXPECT_FALSE(across.handedBack);
    EXPECT_FALSE(across.shellActed);
}

TEST_F(CaptureAcrossTheWrap, AShortPressAcrossTheWrapStaysShort) {
    settings({{u"Enabled", 1}, {u"Key", RightSoftKey}, {u"Delay", 500}});
    startCaptured();
    wait(2000 - 100);
    Outcome across = pressFor(RightSoftKey, 300);
    ASSERT_LT(tick(), 1000u);
    EXPECT_TRUE(across.handedBack);
    EXPECT_TRUE(across.shellActed);
}

TEST(HeldTime, DifferencesAreUnsigned32Bit) {
    struct Case {
        DWORD press, release, held;
    } cases[] = {
        {1000, 1600, 600},
        {0xFFFFFED4u, 300, 600},  // across the wrap
        {0xFFFFFFFFu, 0, 1},
        {5, 5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(heldTime(c.press, c.release), c.held) << c.press << " to " << c.release;
}

}  // namespace
}  // namespace keys_test
