#include "expression/evaluator.h"
#include "fuzz/fuzz_support.h"
#include "tests/expression/reference_evaluator.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The shipped evaluator against the reference, the evaluator as first written: the same text for
// every input. The reference rewrites its whole text at every step, so inputs longer than it
// answers quickly are passed over.
namespace {

constexpr std::size_t kLongestInput = 512;

} // namespace

// Layout as in evaluator_fuzz: one byte picks the angle unit; the rest is the expression, then
// after the first newline the previous answer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > kLongestInput) {
        return 0;
    }
    const auto unit = static_cast<vq::AngleUnit>(data[0] % 3);
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t newline = rest.find('\n');
    const std::string_view expression = rest.substr(0, newline);
    const std::string_view previousAnswer =
        newline == std::string_view::npos ? std::string_view{} : rest.substr(newline + 1);

    const std::string fast = vq::EvaluateExpression(expression, previousAnswer, unit);
    const std::string reference =
        vq::reference::EvaluateExpression(expression, previousAnswer, unit);
    if (fast != reference) {
        std::fprintf(stderr, "evaluator: \"%s\", reference: \"%s\"\n", fast.c_str(),
                     reference.c_str());
    }
    FUZZ_CHECK(fast == reference);
    return 0;
}
