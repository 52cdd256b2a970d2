/*
 * Works strictly from left to right: digits collect in entry_, and an operation or equals folds
 * that number into value_ with the operation that was waiting. An empty entry_ means that no
 * number is being typed, so value_ is shown instead. An error blocks operations and equals until a
 * digit or clear resets everything.
 */
#include "shell/Calculation.h"

namespace shell {

namespace {

constexpr double largest = 1e12;  // what the display can hold

double parse(const std::u16string& digits) {
    double value = 0;
    for (char16_t c : digits) value = value * 10 + double(c - u'0');
    return value;
}

}  // namespace

void Calculation::digit(int value) {
    if (value < 0 || value > 9) return;
    if (error_) clear();
    // A lone zero is replaced, so 0 then 5 gives "5", not "05".
    if (entry_ == u"0") entry_.clear();
    if (entry_.size() >= maximumDigits) return;
    entry_.push_back(char16_t(u'0' + value));
}

void Calculation::operation(char16_t op) {
    if (error_) return;
    if (!entry_.empty()) {
        double operand = parse(entry_);
        entry_.clear();
        // For 2 + 3 × 4 the × first adds 3 to make 5, and equals then gives 20.
        if (pending_) apply(operand);
        else value_ = operand;
        // apply has already dropped the waiting operation; setting a new one would undo that.
        if (error_) return;
    }
    pending_ = op;
}

void Calculation::equals() {
    if (error_ || !pending_ || entry_.empty()) return;
    double operand = parse(entry_);
    entry_.clear();
    apply(operand);
    pending_ = 0;
}

void Calculation::clear() {
    value_ = 0;
    pending_ = 0;
    entry_.clear();
    error_ = false;
}

void Calculation::apply(double operand) {
    switch (pending_) {
        case u'+': value_ += operand; break;
        case u'-': value_ -= operand; break;
        case u'×': value_ *= operand; break;
        case u'÷':
            if (operand == 0) error_ = true;
            else value_ /= operand;
            break;
        default: value_ = operand; break;
    }
    if (value_ >= largest || value_ <= -largest) error_ = true;
    if (error_) {
        pending_ = 0;
        entry_.clear();
    }
}

std::u16string Calculation::display() const {
    if (error_) return u"Error";
    if (!entry_.empty()) return entry_;
    return format(value_);
}

std::u16string Calculation::pending() const {
    if (error_ || !pending_) return u"";
    return format(value_) + u" " + pending_;
}

std::u16string Calculation::format(double value) {
    bool negative = value < 0;
    // Rounds to whole millionths: 0.05 becomes 50000, is padded to "050000" and trimmed to "05".
    // For values below 1e12 the product is about 1e18 at most, which fits 64 bits.
    double scaled = (negative ? -value : value) * 1e6 + 0.5;
    auto millionths = static_cast<unsigned long long>(scaled);
    unsigned long long whole = millionths / 1000000, fraction = millionths % 1000000;
    std::u16string digits;
    do {
        digits.insert(digits.begin(), char16_t(u'0' + whole % 10));
        whole /= 10;
    } while (whole);
    if (fraction) {
        std::u16string decimals(6, u'0');
        for (int i = 5; i >= 0; --i, fraction /= 10) decimals[size_t(i)] = char16_t(u'0' + fraction % 10);
        while (decimals.back() == u'0') decimals.pop_back();
        digits += u"." + decimals;
    }
    // A tiny negative that rounds to zero shows "0", not "-0".
    if (negative && digits != u"0") digits.insert(digits.begin(), u'-');
    return digits;
}

}  // namespace shell
