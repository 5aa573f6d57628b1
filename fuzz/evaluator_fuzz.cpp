#include "app/number_text.h"
#include "expression/evaluator.h"
#include "fuzz/evaluator_input.h"
#include "fuzz/fuzz_support.h"

#include <cstdint>
#include <string>
#include <string_view>

// Any bytes as expression and previous answer, in each angle unit: the result is always a
// failure text, a number the strict conversion reads, or a fraction of two integers.
namespace {

bool isInteger(std::string_view text)
{
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool isResultText(const std::string& result)
{
    if (result == "Error" || result == "Syntax error") {
        return true;
    }
    if (const std::size_t slash = result.find('/'); slash != std::string::npos) {
        const std::string_view text(result);
        return isInteger(text.substr(0, slash)) && isInteger(text.substr(slash + 1));
    }
    return vq::strictToDouble(result).has_value() &&
           vq::numberToText(*vq::strictToDouble(result)) == result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const SlowInputGuard guard;
    const EvaluatorInput input = readEvaluatorInput(data, size);
    const std::string result =
        vq::EvaluateExpression(input.expression, input.previousAnswer, input.unit);
    FUZZ_CHECK(isResultText(result));
    return 0;
}
