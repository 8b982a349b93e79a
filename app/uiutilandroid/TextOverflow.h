#pragma once

/// How text that does not fit ends.
enum class TextOverflow { Clip, Ellipsis, Fade, Visible };
