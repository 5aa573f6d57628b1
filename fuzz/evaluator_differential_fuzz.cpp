#include "expression/evaluator.h"
#include "fuzz/evaluator_input.h"
#include "fuzz/fuzz_support.h"
#include "tests/expression/reference_evaluator.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The shipped evaluator against the reference, the evaluator as first written with its mends: the
// same text for every input. And the reference without the mends gives the same text wherever no
// mend applies. The reference rewrites its whole text at every step, so inputs longer than it
// answers quickly are passed over.
namespace {

constexpr std::size_t kLongestInput = 512;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > kLongestInput) {
        return 0;
    }
    const EvaluatorInput input = readEvaluatorInput(data, size);
    const std::string fast =
        vq::EvaluateExpression(input.expression, input.previousAnswer, input.unit);
    vq::reference::Mends applied;
    const std::string reference = vq::reference::EvaluateExpression(
        input.expression, input.previousAnswer, input.unit, vq::reference::allMends(), &applied);
    if (fast != reference) {
        std::fprintf(stderr, "evaluator: \"%s\", reference: \"%s\"\n", fast.c_str(),
                     reference.c_str());
    }
    FUZZ_CHECK(fast == reference);
    if (applied.none()) {
        const std::string plain = vq::reference::EvaluateExpression(
            input.expression, input.previousAnswer, input.unit, vq::reference::Mends());
        if (plain != reference) {
            std::fprintf(stderr, "plain rewriting: \"%s\", mended: \"%s\"\n", plain.c_str(),
                         reference.c_str());
        }
        FUZZ_CHECK(plain == reference);
    }
    return 0;
}
