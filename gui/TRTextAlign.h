// How the painter places a text in its rectangle.
#pragma once

// Applies only to a single line: a wrapped block always starts at the top.
enum class TRVerticalAlign : int { Bottom = 0, Center = 1, Top = 2 };
enum class TRHorizontalAlign : int { Left = 0, Center = 1, Right = 2 };
enum class TRTextWrap { SingleLine, WordBreak };
// Whether a text too long for its rectangle ends in "..." or runs on past its edge.
enum class TREllipsis { None, End };
