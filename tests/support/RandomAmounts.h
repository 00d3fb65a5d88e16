#pragma once
#include <algorithm>
#include <random>
#include <string>

// A decimal text of 1 to maxDigits random digits, 0 to maxDecimals of them after the point (fewer
// when there are fewer digits), negative half of the time: the amounts a person might type.
inline std::string RandomAmountText(std::mt19937_64& random, int maxDigits, int maxDecimals)
{
    const int digits = 1 + static_cast<int>(random() % static_cast<unsigned>(maxDigits));
    const int decimals = static_cast<int>(random() % static_cast<unsigned>(maxDecimals + 1));
    std::string text;
    for (int d = 0; d < digits; ++d)
        text += static_cast<char>('0' + random() % 10);
    if (decimals > 0)
        text.insert(text.size() - static_cast<size_t>(std::min(decimals, digits)), ".");
    if (random() % 2)
        text.insert(0, "-");
    return text;
}
