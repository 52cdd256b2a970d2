// The calculator's arithmetic, apart from its window: a number being typed, the operation
// waiting for its second number, and the result so far. Results are shown to six decimals, with
// trailing zeros dropped; a division by zero or a result too large to show reads "Error" until
// the next digit or clear.
#pragma once

#include <string>

namespace shell {

class Calculation {
public:
    static constexpr size_t maximumDigits = 12;

    void digit(int value);  // 0 to 9
    // '+', '-', u'×' or u'÷': finishes the number typed so far; a second operation in a row
    // replaces the first.
    void operation(char16_t op);
    void equals();
    void clear();

    std::u16string display() const;  // the number typed, or the result
    std::u16string pending() const;  // "12 ×" while an operation waits, else empty

    static std::u16string format(double value);

private:
    void apply(double operand);

    double value_ = 0;
    char16_t pending_ = 0;
    std::u16string entry_;
    bool error_ = false;
};

}  // namespace shell
