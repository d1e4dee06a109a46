// Numeric expressions of resource scripts and of #if: numbers, parentheses,
// unary - ~ !, the C binary operators, and the script's NOT, which clears
// bits from what is combined with | ("WS_CHILD | NOT WS_VISIBLE").
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "script.h"

namespace rc {

// Reads an expression from tokens[pos] on, leaving pos after it. `base` is
// the value a leading NOT clears bits from (a control's default style).
std::optional<uint32_t> Evaluate(const std::vector<Token>& tokens, size_t& pos, Error& error, uint32_t base = 0);

// Names a token for an error message ("'WS_BOGUS'", "the end of the script").
std::string Describe(const std::vector<Token>& tokens, size_t pos);

}  // namespace rc
