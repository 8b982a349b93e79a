#pragma once

/// Behaviour at the ends of a scrolling view. Desktop scroll areas stop at
/// the ends either way; the value is kept for the owners that set it.
enum class ScrollPhysics { Bouncing, Clamping };
