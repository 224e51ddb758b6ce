// The leading number of any text: never a crash, only the overflow error, and a consumed count
// within the text.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "files/NumberForms.h"
#include "fuzz/FuzzSupport.h"
#include "platform/ProgramError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        std::size_t consumed = 0;
        double value = leadingNumber(text, &consumed);
        require(consumed <= size, "consumed stays within the text");
        require(std::isfinite(value), "a leading number is finite");
        if (consumed == 0) require(value == 0, "no number reads as 0");
        auto whole = parseWholeNumber(text);
        if (whole) require(*whole == value, "a whole number is its own leading number");
        // Every form writes something that reads back as the same number.
        double back = leadingNumber(plainNumber(value));
        require(std::fabs(back - value) <= std::fabs(value) * 1e-14, "the plain form reads back");
        require(leadingNumber(logNumber(value)) == back, "the log form reads back like the plain one");
    } catch (const ProgramError& e) {
        require(e.number() == 6, "only overflow is an error");
    }
    return 0;
}
