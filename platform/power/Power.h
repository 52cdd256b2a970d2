// The device's power: the backlight's state, whether the device has been switched off, and a
// restart that programs asked for. The compositor reads the backlight to dim the screen; the
// host side (the scenario runner) reads the other two and acts on them.
#pragma once

#include <atomic>
#include <functional>

namespace platform {

class Power {
public:
    // The backlight's power state, 0 (D0, full) to 4 (D4, off).
    int backlight() const { return backlight_.load(); }
    void setBacklight(int state) { backlight_.store(state); }
    // The screen is dark while the backlight is at D3 or D4.
    bool screenDimmed() const { return backlight() >= 3; }

    bool poweredOff() const { return poweredOff_.load(); }
    void powerOff() { poweredOff_.store(true); }

    bool rebootRequested() const { return rebootRequested_.load(); }
    void requestReboot() { rebootRequested_.store(true); }

    // Told when what the screen shows changes with the power (the device wires the window system).
    void setChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }
    void changed() {
        if (changed_) changed_();
    }

private:
    std::function<void()> changed_;
    std::atomic<int> backlight_{0};
    std::atomic<bool> poweredOff_{false};
    std::atomic<bool> rebootRequested_{false};
};

// The running device's backlight state (0 when no device runs).
int backlightState();

}  // namespace platform
